#!/usr/bin/env bash
# Fails when a C++ line changed since BASE (default: the previous commit) is not laid
# out as .clang-format says, and prints the difference. Lines nobody touched are left
# alone: the tree is reformatted only in one commit of its own (.git-blame-ignore-revs).
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
command -v git-clang-format >/dev/null || { echo "git-clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
# Newer git-clang-format exits 1 when it finds a difference; 2 and above is a failure of its own.
out=$(git clang-format --diff --extensions cpp,h "$base" --) || (($? == 1))
if [[ $out == diff* ]]; then
  printf '%s\n' "$out"
  echo "Changed lines differ from .clang-format: run 'git clang-format $base' and commit the result." >&2
  exit 1
fi
echo "format: the lines changed since $base follow .clang-format"
