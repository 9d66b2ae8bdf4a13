#!/usr/bin/env bash
# Installs what is needed, builds and starts Orv8. With an argument (a pilot file,
# a pilot name or a data folder) it starts on that; without one on a sample
# operator of ten pilots and two years, written once into build/sample-data.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [[ $# -eq 0 ]]; then
  sample="$BUILD_DIR/sample-data"
  if [[ ! -d "$sample" ]]; then
    # Written beside the build first and moved into place, so a failed run leaves no half folder.
    rm -rf "$sample.partial"
    "$BUILD_DIR/bin/orv-sample" --data "$sample.partial" --pilots 10 --years 2 --end "$(date +%F)"
    mv "$sample.partial" "$sample"
  fi
  set -- "$(cd "$sample" && pwd)"
fi
exec "$BUILD_DIR/bin/Orv8" "$@"
