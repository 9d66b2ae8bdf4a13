#!/usr/bin/env bash
# Configures and builds everything into ./build with Ninja and ccache.
# ORV_WERROR=ON (set by .ci/run) fails the build on any compiler warning, -Wshadow included.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# Let ccache hit across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DORV_WERROR="${ORV_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD_DIR" -j"${ORV_BUILD_JOBS:-$(nproc)}" ${ORV_BUILD_KEEP_GOING:+-- -k 0}
