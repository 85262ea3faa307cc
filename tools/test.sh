#!/bin/sh
# Builds the suite and runs every test. Pass a build folder to use another one (for example a
# sanitizer build made by .ci/run); arguments after it go to ctest.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
[ $# -gt 0 ] && shift
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
