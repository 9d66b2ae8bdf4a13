#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite there (by hand, not in CI: it is
# several times slower than the normal build). A sanitizer report fails its test;
# the reports found are listed at the end. Usage: [JOBS=n] scripts/sanitize.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}  # builds and test runs at once
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" -DORV_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$jobs"

# Leaks are checked too; Qt's own caches that live until exit are not ours to report.
# Strict string checks are left off: the X keyboard library copies names with strndup
# from buffers that end without a NUL, which is correct but reported under them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/sanitize-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest -j"$jobs" --timeout 900 --output-on-failure "$@") \
  >"$BUILD_DIR/sanitize.log" 2>&1 || status=$?
tail -n 40 "$BUILD_DIR/sanitize.log"
echo "Sanitizer reports (the whole output is in $BUILD_DIR/sanitize.log):"
grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:|^ *#[0-9]+ .* in .*/(app|common|controls|datalib|platform|tools|tests)/" \
  "$BUILD_DIR/sanitize.log" | sort | uniq -c | sort -rn | head -n 60 || echo "  none"
exit $status
