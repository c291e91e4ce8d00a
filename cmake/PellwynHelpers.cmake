# Shared build helpers. Every folder globs its own sources so that work in one
# folder never needs an edit of another folder's list.

# pellwyn_folder_library(NAME [UNITY] [DEPS ...]): a static library of every .cpp
# in the current folder (not recursive), or an interface library while it has
# no sources yet. UNITY: its sources compile in batches (pellwyn_unity).
function(pellwyn_folder_library name)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_UNITY)
      pellwyn_unity(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# pellwyn_unity(TARGET): TARGET's sources compile in batches of
# PELLWYN_UNITY_BATCH, each batch one translation unit, so that the headers
# are parsed and their inline code compiled once a batch instead of once a
# file. A name local to one source file is therefore unique within its target.
function(pellwyn_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELLWYN_UNITY_BATCH})
endfunction()

# pellwyn_test_flags(TARGET): what every test file compiles with. Test files are
# mostly GoogleTest's macros: compiling them without optimisation saves a
# quarter of their build time under the sanitizers; the code they exercise keeps
# the tree's own flags in its libraries. The precompiled header they share
# (pellwyn_test_headers) carries no time of its making, and ccache is told that
# a file compiled with it uses no date or time macros and takes its defines from
# its own command line: without these ccache would compile every test file anew.
function(pellwyn_test_flags target)
  target_link_libraries(${target} PRIVATE GTest::gtest)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  if(PELLWYN_LIBFUZZER)
    # No fuzzer runs the test files: their coverage hooks would only cost a
    # quarter of their compile time.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  if(CCACHE_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  endif()
endfunction()

# The headers that nearly every test file includes (GoogleTest and the
# standard library's strings, containers and streams), parsed once into a
# precompiled header that every test program shares: the test files' compile
# time falls by two fifths. The header is made with the test files' flags
# beside tests/common/precompiled.cpp.
function(pellwyn_test_headers)
  add_library(pellwyn_test_headers OBJECT ${PROJECT_SOURCE_DIR}/tests/common/precompiled.cpp)
  pellwyn_test_flags(pellwyn_test_headers)
  target_precompile_headers(pellwyn_test_headers PRIVATE
    <gtest/gtest.h> <algorithm> <cstdint> <cstring> <filesystem> <fstream> <functional> <iterator> <map>
    <memory> <set> <sstream> <string> <utility> <vector>)
endfunction()

# pellwyn_test_folder(NAME DIR DEPS ... [COSTS SUITE=SECONDS ...]): one
# GoogleTest program of every .cpp in tests/DIR, registered with CTest. Tests
# find their fixtures under PELLWYN_SOURCE_DIR and may write below
# PELLWYN_TEST_TMP, each process in a folder of its own (testTmp() in
# tests/common/test_scratch.h); the fixtures shared by several areas are in tests/common.
# COSTS names the suites that run long, with their seconds on a quiet machine:
# CTest starts them first, so that on few processors they do not start last
# and run on alone after the rest (a fresh tree has no timings of its own).
function(pellwyn_test_folder name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;COSTS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  pellwyn_test_flags(${name})
  pellwyn_unity(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main Threads::Threads)
  target_precompile_headers(${name} REUSE_FROM pellwyn_test_headers)
  target_compile_definitions(${name} PRIVATE
    PELLWYN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PELLWYN_BINARY_DIR="${PROJECT_BINARY_DIR}"
    PELLWYN_TEST_TMP="${PROJECT_BINARY_DIR}/test-tmp/${name}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  pellwyn_test_suites(${name} COSTS ${ARG_COSTS})
endfunction()

# pellwyn_test_suites(TARGET [COSTS SUITE=SECONDS ...]): registers a GoogleTest program with CTest, one
# test a suite (a parameterised suite: a test), listed once the program is
# built (cmake/PellwynTestSuites.cmake). Parameterised tests are named by their
# name generators (tests/common/param_name.h), not by a print of the parameter.
function(pellwyn_test_suites name)
  cmake_parse_arguments(ARG "" "" "COSTS" ${ARGN})
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  string(REPLACE ";" "|" costs "${ARG_COSTS}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DNAME=${name} -DOUTPUT=${listed} "-DCOSTS=${costs}"
            -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -DTMP=${PROJECT_BINARY_DIR}/test-tmp/${name}
            -P ${PROJECT_SOURCE_DIR}/cmake/PellwynTestSuites.cmake
    BYPRODUCTS ${listed} VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${listed})
endfunction()

# pellwyn_fuzz_target(NAME SOURCE DEPS ... [INCLUDES ...] [DEFINITIONS ...]):
# a program that runs every file of fuzz/corpus/NAME (and fixed changes of
# each) through the target's entry point, registered as a test so the seeds are
# checked in CI; with PELLWYN_LIBFUZZER also a libFuzzer program of the same
# compiled entry point. INCLUDES and DEFINITIONS are the entry point's own.
function(pellwyn_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES;DEFINITIONS" ${ARGN})
  set(target fuzz_${name})
  # The entry point compiles once; the corpus runner and the libFuzzer program
  # both link it.
  add_library(${target}_entry OBJECT ${source})
  target_link_libraries(${target}_entry PUBLIC ${ARG_DEPS})
  target_include_directories(${target}_entry PRIVATE ${ARG_INCLUDES})
  target_compile_definitions(${target}_entry PRIVATE ${ARG_DEFINITIONS})
  if(PELLWYN_LIBFUZZER)
    add_executable(${target} $<TARGET_OBJECTS:${target}_entry>)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endif()
  if(PELLWYN_TESTS)
    set(driver ${target})
    if(PELLWYN_LIBFUZZER)
      set(driver ${target}_corpus)
    endif()
    add_executable(${driver} $<TARGET_OBJECTS:${target}_entry>)
    target_link_libraries(${driver} PRIVATE ${ARG_DEPS} fuzz_corpus_driver)
    add_test(NAME fuzz_corpus_${name} COMMAND ${driver} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
endfunction()

# pellwyn_add_subfolders(): add_subdirectory for every direct subfolder that has
# a CMakeLists.txt, in name order, so each area keeps its own build file.
macro(pellwyn_add_subfolders)
  file(GLOB _subfolder_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _subfolder_lists)
  foreach(_list ${_subfolder_lists})
    get_filename_component(_dir ${_list} DIRECTORY)
    add_subdirectory(${_dir})
  endforeach()
endmacro()
