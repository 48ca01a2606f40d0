# Shared build helpers: warning flags, sanitizers, library/test/benchmark declarations.

add_library(drowsel_options INTERFACE)
target_compile_options(drowsel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(DROWSEL_WERROR)
  target_compile_options(drowsel_options INTERFACE -Werror)
endif()
if(DROWSEL_SANITIZE)
  target_compile_options(drowsel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(drowsel_options INTERFACE -fsanitize=address,undefined)
endif()
if(DROWSEL_FUZZ)
  # clang 14 cannot compile our coroutines with coverage and the function-type check together.
  target_compile_options(drowsel_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                         -fno-omit-frame-pointer)
  target_link_options(drowsel_options INTERFACE -fsanitize=address,undefined)
endif()
# SDL's pkg-config flags define these for whoever uses SDL; defining them everywhere keeps every translation
# unit's macros the same, so the tests' shared precompiled header fits all of them.
target_compile_definitions(drowsel_options INTERFACE _REENTRANT _DEFAULT_SOURCE _XOPEN_SOURCE=600)
# A target whose macros still differ just parses the headers itself.
target_compile_options(drowsel_options INTERFACE -Wno-error=invalid-pch)
target_compile_definitions(drowsel_options INTERFACE
  DROWSEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  $<$<CONFIG:Debug>:DROWSEL_DEBUG_BUILD=1>)

# Adds every immediate subfolder of DIR that carries its own CMakeLists.txt.
function(drowsel_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# drowsel_library(NAME SOURCES ... DEPS ...): a static library whose public headers sit at the folder's top,
# included as <folder-relative path from the layer root>, e.g. #include "engine/di/Container.h".
function(drowsel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC drowsel_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE drowsel_options ${ARG_DEPS})
  endif()
endfunction()

# drowsel_test(NAME SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(drowsel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE drowsel_options ${ARG_DEPS} drowsel_test_support GTest::gmock GTest::gtest_main)
  if(TARGET drowsel_test_pch AND DROWSEL_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM drowsel_test_pch)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "DROWSEL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()

# drowsel_bench(NAME SOURCES ... DEPS ...): one Google Benchmark executable (run by scripts/bench).
function(drowsel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE drowsel_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
