#!/usr/bin/env bash
# Installs what is needed, builds and starts Orv8. With an argument (a pilot file,
# a pilot name or a data folder) it starts on that; without one on a sample
# operator of ten pilots and two years, written once into build/sample-data. A
# name that is no file or folder of the current folder, nor a pilot there, is
# looked for in the sample folder: `./run.sh "Alice Abbott"` opens that pilot.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
sample="$BUILD_DIR/sample-data"

write_sample() {
  if [[ ! -d "$sample" ]]; then
    # Written beside the build first and moved into place, so a failed run leaves no half folder.
    rm -rf "$sample.partial"
    "$BUILD_DIR/bin/orv-sample" --data "$sample.partial" --pilots 10 --years 2 --end "$(date +%F)"
    mv "$sample.partial" "$sample"
  fi
}

# True when the folder holds the pilot's day file "<name>.60D", in any letter case.
has_pilot() {
  local folder=$1 name=$2 file base
  [[ -d "$folder" ]] || return 1
  for file in "$folder"/*; do
    base=${file##*/}
    [[ "${base,,}" == "${name,,}.60d" ]] && return 0
  done
  return 1
}

if [[ $# -eq 0 ]]; then
  write_sample
  set -- "$(cd "$sample" && pwd)"
else
  # Orv8 reads its arguments as one text, as they were typed.
  argument="$*"
  [[ "$argument" == /* ]] && path=$argument || path="$caller/$argument"
  if [[ ! -e "$path" ]] && ! has_pilot "$(dirname "$path")" "$(basename "$path")"; then
    write_sample
    path="$(cd "$sample" && pwd)/$argument"
  fi
  set -- "$path"
fi
exec "$BUILD_DIR/bin/Orv8" "$@"
