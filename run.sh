#!/usr/bin/env bash
# Installs what is needed, builds and starts Orv8 (arguments are passed on:
# a pilot file, a pilot name or a data folder).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [[ -x "${BUILD_DIR:-build}/bin/Orv8" ]]; then
  exec "${BUILD_DIR:-build}/bin/Orv8" "$@"
else
  echo "Orv8 is not built yet: the main program has not landed."
fi
