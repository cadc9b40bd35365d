# Build helpers shared by every target: warnings, the preset's sanitizers and the include root.

add_library(kax_options INTERFACE)
target_compile_options(kax_options INTERFACE -Wall -Wextra)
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

# kax_add_test(NAME SOURCES files... [DEPS targets...] [LABELS labels...])
# Every case runs headless with a fixed environment (tests/support/TestMain.cpp) and a timeout; fixtures are found through
# the absolute paths compiled in, never through the working directory.
function(kax_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE kax_options ${ARG_DEPS} kax_test_main)
  target_compile_definitions(${name} PRIVATE
    KAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KAX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    KAX_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

include(GoogleTest)
