# The build's options. The commands (run.sh, test.sh through scripts/configure.sh) state each of them,
# since a build folder keeps whatever its last configure said.
option(VEMO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VEMO_TSAN "Build with ThreadSanitizer (for the tests labelled threads)" OFF)
option(VEMO_FUZZ "Build libFuzzer targets (needs clang)" OFF)
option(VEMO_TESTS "Build the tests" ON)
option(VEMO_BENCH "Build the benchmarks" ON)
# Compiling a target's files in batches parses the shared headers (GoogleTest's above all) once per
# batch instead of once per file: about a third of the build's time.
option(VEMO_UNITY "Compile each target's files in batches" ON)
