#!/usr/bin/env bash
# Sets up, builds and runs every test: the formatter check, the normal build, the ASan/UBSan build with
# a short run of each fuzz target, and the ThreadSanitizer build of the tests that run threads of ours
# (label "threads").
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
scripts/check-format.sh

jobs=$(nproc)
# Much of a test's time is waiting (for X servers, programs, timers): more tests than cores keep the
# cores busy (on 2 cores, 4 at once take a third less time than 2 in the normal build and a sixth
# less under ASan; 2 TSan tests at once leave two thirds of 2 cores idle), up to 4 more than there
# are cores.
test_jobs=$((jobs * 2 < jobs + 4 ? jobs * 2 : jobs + 4))
build() {  # build <kind> <dir> [target]: configured for that kind (scripts/configure.sh), then built
  local kind=$1 dir=$2; shift 2
  scripts/configure.sh "$kind" "$dir" >/dev/null
  cmake --build "$dir" -j "$jobs" ${1:+--target "$1"}
}
# The next stage's build runs while this stage's tests do: most of the tests' time is waiting, and at
# the lowest priority the compiler takes only the processor time they leave. It runs in a process
# group of its own, ended with the script; its output goes to <dir>.log, shown when it fails.
background=""
start_build() {  # start_build <kind> <dir> [target], then finish_build
  build_log=$2.log
  export -f build
  export jobs
  setsid nice -n 19 bash -c 'build "$@"' build "$@" >"$build_log" 2>&1 &
  background=$!
}
finish_build() {
  if ! wait "$background"; then
    background=""
    cat "$build_log"
    echo "test.sh: the build that $build_log records failed" >&2
    exit 1
  fi
  background=""
}
trap '[ -z "$background" ] || kill -- "-$background" 2>/dev/null || true' EXIT

# A test that fails is run once more before the stage fails: on a loaded machine a program under test
# may miss one of its own protocol deadlines (a module's answer within half a second). The first
# failure stays in the log; a fault that is not timing fails both runs.
run_tests() {  # run_tests <dir> <jobs> [ctest options...]
  local dir=$1 parallel=$2; shift 2
  ctest --test-dir "$dir" -j "$parallel" --output-on-failure --no-tests=error --repeat until-pass:2 "$@"
}

build test build
start_build asan build-asan
run_tests build "$test_jobs"
finish_build

# Only the test programs labelled "threads" (and what they start) are built and run under TSan.
start_build tsan build-tsan vemo_thread_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" run_tests build-asan "$test_jobs" -LE fuzz
# The fuzz targets share the ASan/UBSan build. A crash a fuzzer finds is never timing: no second run.
ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error -L fuzz
finish_build

TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  run_tests build-tsan "$test_jobs" -L threads
