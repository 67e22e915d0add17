#!/usr/bin/env bash
# Configures a build folder for one of the commands, stating every option that command relies on:
# a folder keeps whatever its last configure said, so the run command and the tests share "build" in
# either order only when neither leaves anything to what the other cached.
#
#   scripts/configure.sh run|test|bench|asan|tsan|fuzz <folder>
#
# The run command and the normal test build compile the programs alike (the same flags, no debug
# information), so that switching between them adds or drops the tests and benchmarks and rebuilds
# nothing else. CMake's own messages go to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: $0 run|test|bench|asan|tsan|fuzz <folder>" >&2
  exit 2
fi
kind=$1 dir=$2

# The test builds carry no debug information: it costs a quarter of the compile time and much of the
# link time, and a failing test is rebuilt with it when it needs a debugger.
# The sanitizer builds take -O1: faster to compile than -O2, and their programs still fast enough.
optimise=(-O2)
case "$kind" in
  asan | tsan) optimise=(-O1) ;;
esac
flags="${optimise[*]} -DNDEBUG"
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags")

case "$kind" in
  run) options=(-DVEMO_TESTS=OFF -DVEMO_BENCH=OFF -DVEMO_SANITIZE=OFF -DVEMO_TSAN=OFF -DVEMO_FUZZ=OFF) ;;
  # The test command builds what its tests run and no benchmark; "bench" adds the benchmarks.
  test) options=(-DVEMO_TESTS=ON -DVEMO_BENCH=OFF -DVEMO_SANITIZE=OFF -DVEMO_TSAN=OFF -DVEMO_FUZZ=OFF) ;;
  bench) options=(-DVEMO_TESTS=ON -DVEMO_BENCH=ON -DVEMO_SANITIZE=OFF -DVEMO_TSAN=OFF -DVEMO_FUZZ=OFF) ;;
  # The tests and the fuzz targets in one build: clang, whose coverage the fuzz targets need, builds
  # the sanitizer build once for both.
  asan)
    export CC=clang CXX=clang++
    options=(-DVEMO_TESTS=ON -DVEMO_BENCH=OFF -DVEMO_SANITIZE=ON -DVEMO_TSAN=OFF -DVEMO_FUZZ=ON)
    ;;
  tsan) options=(-DVEMO_TESTS=ON -DVEMO_BENCH=OFF -DVEMO_SANITIZE=OFF -DVEMO_TSAN=ON -DVEMO_FUZZ=OFF) ;;
  # Only the fuzz targets and what they link: the programs gain nothing from a coverage build.
  fuzz)
    export CC=clang CXX=clang++
    options=(-DVEMO_TESTS=OFF -DVEMO_BENCH=OFF -DVEMO_SANITIZE=OFF -DVEMO_TSAN=OFF -DVEMO_FUZZ=ON)
    ;;
  *)
    echo "$0: unknown build kind '$kind'" >&2
    exit 2
    ;;
esac

exec cmake -S . -B "$dir" "${common[@]}" "${options[@]}"
