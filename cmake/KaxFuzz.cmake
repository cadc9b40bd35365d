# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# libFuzzer targets. They are built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in the asan preset, whatever compiler the preset uses, from the sources they exercise; only when
# clang and its fuzzer runtime really link a program here (checked once at configure time).
#   kax_add_fuzz_target(NAME FUZZER file.cpp SOURCES project-relative files... [FLAGS ...]
#                       [MAX_LEN bytes] [SEEDS folders...])
# Each gets a test (label fuzz) that runs it for KAX_FUZZ_SECONDS over its seeds, and a target
# NAME-long that runs it for KAX_FUZZ_LONG_SECONDS; `fuzz` runs all of those side by side.

set(KAX_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs as a test")
set(KAX_FUZZ_LONG_SECONDS 300 CACHE STRING "Seconds each fuzz target runs for the fuzz target")

set(KAX_FUZZ_AVAILABLE OFF)
if(KAX_SANITIZE STREQUAL "address")
  find_program(KAX_CLANGXX NAMES clang++-14 clang++)
  if(KAX_CLANGXX AND NOT DEFINED KAX_FUZZ_LINKS)
    set(check ${CMAKE_BINARY_DIR}/fuzz-check)
    file(WRITE ${check}/check.cpp
         "#include <cstddef>\n#include <cstdint>\n"
         "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${KAX_CLANGXX} -fsanitize=fuzzer,address,undefined check.cpp -o check
                    WORKING_DIRECTORY ${check} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
      set(KAX_FUZZ_LINKS ON CACHE INTERNAL "clang links libFuzzer programs")
    else()
      set(KAX_FUZZ_LINKS OFF CACHE INTERNAL "clang links libFuzzer programs")
    endif()
  endif()
  if(KAX_FUZZ_LINKS)
    set(KAX_FUZZ_AVAILABLE ON)
  else()
    message(STATUS "No clang that links libFuzzer programs: the fuzz targets are left out")
  endif()
endif()

if(KAX_FUZZ_AVAILABLE AND NOT TARGET fuzz)
  add_custom_target(fuzz COMMENT "Fuzz targets ran for ${KAX_FUZZ_LONG_SECONDS} s each")
endif()

# GCC's UndefinedBehaviorSanitizer checks what clang 14's does not (a zero passed to __builtin_clz,
# say): under GCC the asan preset also builds each target with its own compiler and sanitizers into
# NAME-replay, and a test (label fuzz) replays the seeds and what the fuzzer kept through it, after
# the fuzzer's own run when there is one.
set(KAX_FUZZ_REPLAY OFF)
if(KAX_SANITIZE STREQUAL "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KAX_FUZZ_REPLAY ON)
endif()

function(kax_add_fuzz_replay name)
  cmake_parse_arguments(ARG "" "FUZZER;MAX_LEN" "SOURCES;FLAGS;SEEDS" ${ARGN})
  set(sources ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FUZZER} ${CMAKE_CURRENT_SOURCE_DIR}/ReplayMain.cpp)
  foreach(source ${ARG_SOURCES})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
  endforeach()
  add_executable(${name}-replay ${sources})
  target_link_libraries(${name}-replay PRIVATE kax_options ${ARG_FLAGS})
  set_target_properties(${name}-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name}-replay COMMAND ${name}-replay ${ARG_SEEDS} ${CMAKE_BINARY_DIR}/test-tmp/${name}-corpus)
  set_tests_properties(${name}-replay PROPERTIES TIMEOUT 300 LABELS fuzz)
  if(KAX_FUZZ_AVAILABLE)
    set_tests_properties(${name}-replay PROPERTIES DEPENDS ${name})
  endif()
endfunction()

function(kax_add_fuzz_target name)
  if(KAX_FUZZ_REPLAY)
    kax_add_fuzz_replay(${name} ${ARGN})
  endif()
  if(NOT KAX_FUZZ_AVAILABLE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FUZZER;MAX_LEN" "SOURCES;FLAGS;SEEDS" ${ARGN})
  set(sources ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FUZZER})
  set(headers "")
  foreach(source ${ARG_SOURCES})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
    get_filename_component(folder ${PROJECT_SOURCE_DIR}/${source} DIRECTORY)
    file(GLOB folder_headers CONFIGURE_DEPENDS ${folder}/*.h)
    list(APPEND headers ${folder_headers})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(binary ${CMAKE_BINARY_DIR}/tests/${name})
  add_custom_command(OUTPUT ${binary}
    COMMAND ${KAX_CLANGXX} -std=c++20 -O1 -g -Wall -Wextra -Werror -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR} ${sources} ${ARG_FLAGS} -o ${binary}
    DEPENDS ${sources} ${headers}
    COMMENT "Building the fuzz target ${name} with clang")
  add_custom_target(${name} ALL DEPENDS ${binary})

  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  # New inputs go to a corpus folder in the build tree; the seeds in the source tree stay as they are.
  set(run ${CMAKE_COMMAND} -DFUZZER=${binary} -DCORPUS=${CMAKE_BINARY_DIR}/test-tmp/${name}-corpus
      "-DSEEDS=${ARG_SEEDS}" -DMAX_LEN=${ARG_MAX_LEN} -DARTIFACTS=${CMAKE_BINARY_DIR}/test-tmp/${name}-)
  add_test(NAME ${name} COMMAND ${run} -DSECONDS=${KAX_FUZZ_SECONDS} -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  math(EXPR timeout "${KAX_FUZZ_SECONDS} * 3 + 60")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS fuzz)
  add_custom_target(${name}-long
    COMMAND ${run} -DSECONDS=${KAX_FUZZ_LONG_SECONDS} -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake
    DEPENDS ${binary} VERBATIM)
  add_dependencies(fuzz ${name}-long)
endfunction()
