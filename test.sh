#!/usr/bin/env bash
# Sets up, builds and runs every test: the formatter check, the normal build, the ASan/UBSan build, the
# ThreadSanitizer build of the tests that run threads of ours (label "threads") and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
scripts/check-format.sh

jobs=$(nproc)
# The test builds carry no debug information: it costs a quarter of the compile time and much of the
# link time, and a failing test is rebuilt with it when it needs a debugger.
no_debug_info=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
build() {  # build <dir> <cmake options...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVEMO_BENCH=ON "${no_debug_info[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
run_tests() {  # run_tests <dir> [ctest options...]
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error "$@"
}

build build
run_tests build

build build-asan -DVEMO_SANITIZE=ON -DVEMO_BENCH=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" run_tests build-asan

# Only the test programs labelled "threads" (and what they start) are built and run under TSan.
cmake -S . -B build-tsan -G Ninja -DVEMO_TSAN=ON -DVEMO_BENCH=OFF "${no_debug_info[@]}" >/dev/null
cmake --build build-tsan -j "$jobs" --target vemo_thread_tests
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  run_tests build-tsan -L threads

# Only the fuzz targets and what they link: the programs gain nothing from a coverage build.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVEMO_FUZZ=ON -DVEMO_TESTS=OFF -DVEMO_BENCH=OFF \
  "${no_debug_info[@]}" >/dev/null
cmake --build build-fuzz -j "$jobs" --target vemo_fuzz_targets
if ctest --test-dir build-fuzz -N | grep -q 'Total Tests: [1-9]'; then
  run_tests build-fuzz -L fuzz
fi
