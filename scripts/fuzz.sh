#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each for a bounded time
# (default 60 seconds, all targets at once). Usage: scripts/fuzz.sh [seconds] [target ...]
# Every run starts from the checked-in corpus (tests/fuzz/corpus/<kind>/) and adds
# what it finds to build-fuzz/corpus/<kind>/; a crash, leak or hang lands in
# build-fuzz/findings/<kind>/ with the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${JOBS:-$(nproc)}  # builds and test runs at once
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" -DORV_LIBFUZZER=ON -DORV_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" --target orv_fuzz_targets -j"$jobs"

kinds=("$@")
if ((${#kinds[@]} == 0)); then
  for dir in tests/fuzz/corpus/*/; do kinds+=("$(basename "$dir")"); done
fi
export QT_QPA_PLATFORM=offscreen TZ=Australia/Brisbane LC_ALL=C.UTF-8
pids=()
for kind in "${kinds[@]}"; do
  mkdir -p "$BUILD_DIR/corpus/$kind" "$BUILD_DIR/findings/$kind"
  "$BUILD_DIR/bin/fuzz_${kind//-/_}" "$BUILD_DIR/corpus/$kind" "tests/fuzz/corpus/$kind" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/findings/$kind/" >"$BUILD_DIR/findings/$kind.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!kinds[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${kinds[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD_DIR/findings/${kinds[$i]}.log" | grep -o '[0-9]*$') inputs, nothing found"
  else
    failed=1
    echo "${kinds[$i]}: FOUND A FAULT, see $BUILD_DIR/findings/${kinds[$i]}.log and $BUILD_DIR/findings/${kinds[$i]}/"
  fi
done
exit $failed
