#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the C++ files changed since BASE (default: the
# previous commit), with the compile commands of BUILD_DIR. A changed header is checked
# through the source file beside it. Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
base=${2:-HEAD~1}
db="$build/compile_commands.json"
[[ -f $db ]] || { echo "$db is missing: configure with scripts/build.sh first" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "clang-tidy is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
mapfile -t sources < <(
  git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | sed 's/\.h$/.cpp/' | sort -u |
    while read -r f; do [[ -f $f ]] && grep -qF "\"$PWD/$f\"" "$db" && echo "$f"; done
)
if ((${#sources[@]} == 0)); then
  echo "tidy: no compiled source changed since $base"
  exit 0
fi
echo "tidy: ${#sources[@]} file(s) changed since $base"
printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "${ORV_TIDY_JOBS:-4}" clang-tidy -p "$build" --quiet
