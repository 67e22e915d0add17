#!/usr/bin/env bash
# Sets up, builds and runs every test: the formatter check, the normal build, the ASan/UBSan build, the
# ThreadSanitizer build of the tests that run threads of ours (label "threads") and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
scripts/check-format.sh

jobs=$(nproc)
# Most test time is waiting (for X servers, programs, timers): more tests than cores keep the cores
# busy (on 2 cores, 4 at once take a third less time than 2), up to 4 more than there are cores.
test_jobs=$((jobs * 2 < jobs + 4 ? jobs * 2 : jobs + 4))
build() {  # build <kind> <dir> [target]: configured for that kind (scripts/configure.sh), then built
  local kind=$1 dir=$2; shift 2
  scripts/configure.sh "$kind" "$dir" >/dev/null
  cmake --build "$dir" -j "$jobs" ${1:+--target "$1"}
}
run_tests() {  # run_tests <dir> [ctest options...]
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$test_jobs" --output-on-failure --no-tests=error "$@"
}

build test build
run_tests build

build asan build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" run_tests build-asan

# Only the test programs labelled "threads" (and what they start) are built and run under TSan.
build tsan build-tsan vemo_thread_tests
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  run_tests build-tsan -L threads

# Only the fuzz targets and what they link.
build fuzz build-fuzz vemo_fuzz_targets
if ctest --test-dir build-fuzz -N | grep -q 'Total Tests: [1-9]'; then
  run_tests build-fuzz -L fuzz
fi
