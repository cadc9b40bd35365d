# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Build helpers shared by every target: warnings, the preset's sanitizers and the include root.

add_library(kax_options INTERFACE)
target_compile_options(kax_options INTERFACE -Wall -Wextra $<$<BOOL:${KAX_WARNINGS_AS_ERRORS}>:-Werror>)
target_include_directories(kax_options INTERFACE ${PROJECT_SOURCE_DIR})
if(KAX_SANITIZE STREQUAL "address")
  target_compile_options(kax_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(kax_options INTERFACE -fsanitize=address,undefined)
elseif(KAX_SANITIZE STREQUAL "thread")
  target_compile_options(kax_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kax_options INTERFACE -fsanitize=thread)
elseif(NOT KAX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KAX_SANITIZE must be address, thread or empty")
endif()

# kax_add_library(NAME SOURCES files... [DEPS targets...])
function(kax_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kax_options ${ARG_DEPS})
endfunction()

# kax_add_executable(NAME SOURCES files... [DEPS targets...]): lands in bin/.
function(kax_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kax_options ${ARG_DEPS})
endfunction()

# Where tests and their support code find fixtures and scratch space: absolute paths compiled in,
# never the working directory.
function(kax_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    KAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KAX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    KAX_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# kax_add_test_support(NAME SOURCES files... [DEPS targets...]): code several test suites share.
function(kax_add_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  kax_add_library(${name} SOURCES ${ARG_SOURCES} DEPS GTest::gtest GTest::gmock ${ARG_DEPS})
  kax_test_definitions(${name})
endfunction()

# kax_add_test(NAME SOURCES files... [DEPS targets...] [LABELS labels...] [SERIAL])
# Every case runs headless with a fixed environment (tests/support/TestMain.cpp) and a timeout;
# SERIAL cases run alone, for those that keep to the wall clock.
function(kax_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE kax_options ${ARG_DEPS} kax_test_main)
  kax_test_definitions(${name})
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

if(KAX_BUILD_TESTS)
  include(GoogleTest)
endif()
