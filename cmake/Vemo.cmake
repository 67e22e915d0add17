# Build conventions shared by every module.
include_guard(GLOBAL)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

add_compile_options(-Wall -Wextra)
# lld links the two hundred programs of a test build in about half the time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VEMO_HAS_LLD)
if(VEMO_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
set(CMAKE_UNITY_BUILD ${VEMO_UNITY})
if(VEMO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes a source file included into a batch for a header, and a type of its own that holds one
  # from its unnamed namespace for a type that headers would share.
  add_compile_options(-Wno-subobject-linkage)
endif()
if(VEMO_TSAN)
  if(VEMO_SANITIZE OR VEMO_FUZZ)
    message(FATAL_ERROR "VEMO_TSAN cannot be combined with VEMO_SANITIZE or VEMO_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(VEMO_SANITIZE OR VEMO_FUZZ)
  # With VEMO_FUZZ everything is also instrumented for coverage (clang only); only the fuzz targets link
  # the libFuzzer driver, so that the tests and the fuzz targets can share one build.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(VEMO_FUZZ)
    # What -fsanitize=fuzzer-no-link instruments, less its table of every edge's address: the fuzzer
    # steers by the counters alone, and that table cost every process of the tests a quarter of a
    # million relocations at its start and the leak checker as many words to scan at its end.
    add_compile_options(-fsanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# Libraries and programs land side by side so that programs find the libraries at run time.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

enable_testing()
if(VEMO_FUZZ)
  add_custom_target(vemo_fuzz_targets)
endif()
# Benchmarks that drive a screen use the tests' fixtures (tests/support), which stand on GoogleTest.
if(VEMO_TESTS OR VEMO_BENCH)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VEMO_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Every test program labelled "threads" (it runs threads of ours: the ThreadSanitizer build builds and
# runs these only).
if(VEMO_TESTS AND NOT TARGET vemo_thread_tests)
  add_custom_target(vemo_thread_tests)
endif()

# vemo_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest program per call; its cases are discovered when ctest runs, not at build time.
function(vemo_test name)
  if(NOT VEMO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # A test's own code (mostly GoogleTest's macros) gains nothing from optimising but compile time (a
  # half of it under the sanitizers); the code under test keeps the build's flags.
  target_compile_options(${name} PRIVATE -O0)
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(vemo_thread_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # Labels go on after discovery: passed through its PROPERTIES, a list of them keeps only the first.
  if(ARG_LABELS)
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_file}"
         "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
  endif()
endfunction()

# vemo_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program (never run by ctest).
function(vemo_bench name)
  if(NOT VEMO_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# vemo_fuzz(<name> SOURCES ... [LIBS ...]): a libFuzzer target, built only with -DVEMO_FUZZ=ON under clang.
# The fuzz build registers each target with ctest for a short run (label "fuzz"); the target
# vemo_fuzz_targets builds them all and only what they link.
function(vemo_fuzz name)
  if(NOT VEMO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  add_dependencies(vemo_fuzz_targets ${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=10 -rss_limit_mb=2048)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
