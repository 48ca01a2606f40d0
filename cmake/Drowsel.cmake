# Shared build helpers: warning flags, sanitizers, library/test/benchmark declarations.

add_library(drowsel_options INTERFACE)
target_compile_options(drowsel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(DROWSEL_WERROR)
  target_compile_options(drowsel_options INTERFACE -Werror)
endif()
if(DROWSEL_SANITIZE)
  target_compile_options(drowsel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(drowsel_options INTERFACE -fsanitize=address,undefined)
elseif(DROWSEL_TSAN)
  target_compile_options(drowsel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(drowsel_options INTERFACE -fsanitize=thread)
endif()
if(DROWSEL_FUZZ)
  # clang 14 cannot compile our coroutines with coverage and the function-type check together.
  target_compile_options(drowsel_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                         -fno-omit-frame-pointer)
  target_link_options(drowsel_options INTERFACE -fsanitize=address,undefined)
endif()
if(CMAKE_UNITY_BUILD)
  # A unity batch includes several sources, so a test fixture in one file's anonymous namespace is seen as coming
  # from another file; that is fine here, each batch is still one translation unit.
  target_compile_options(drowsel_options INTERFACE -Wno-subobject-linkage)
endif()
# SDL's pkg-config flags define these for whoever uses SDL; defining them everywhere keeps every translation
# unit's macros the same, so the tests' shared precompiled header fits all of them.
target_compile_definitions(drowsel_options INTERFACE _REENTRANT _DEFAULT_SOURCE _XOPEN_SOURCE=600)
# A target whose macros still differ just parses the headers itself.
target_compile_options(drowsel_options INTERFACE -Wno-error=invalid-pch)
target_compile_definitions(drowsel_options INTERFACE
  DROWSEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  $<$<CONFIG:Debug>:DROWSEL_DEBUG_BUILD=1>)

# One precompiled header shared by every library: the standard and glm headers nearly every file parses.
# (The JSON library stays out: few files need it.) A target whose flags differ just parses them itself.
if(DROWSEL_LIBRARY_PCH)
  add_library(drowsel_library_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/PchAnchor.cpp)
  target_link_libraries(drowsel_library_pch PRIVATE drowsel_options)
  target_precompile_headers(drowsel_library_pch PRIVATE
    <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
endif()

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

# A library shows others only the headers at the top of its folder: its public include directory (in the build
# tree) holds one forwarding header per top-level header, and its private one forwards every header of its own,
# detail/ included. So "engine/di/Container.h" resolves for whoever links engine.di, while another library's
# #include "engine/di/detail/..." does not resolve at all. A library's headers reach their own detail/ headers by
# a path relative to themselves, which needs no include directory. Nested libraries keep their own headers.
function(drowsel_header_faces name)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(faces ${PROJECT_BINARY_DIR}/include/${name})
  set(wanted "")
  foreach(header ${headers})
    get_filename_component(dir ${header} DIRECTORY)
    set(nested FALSE)
    while(dir)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        set(nested TRUE)
      endif()
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    if(nested)
      continue()
    endif()
    set(kinds private)
    if(NOT header MATCHES "/")
      list(APPEND kinds public)
    endif()
    foreach(kind ${kinds})
      set(face ${faces}/${kind}/${rel}/${header})
      list(APPEND wanted ${face})
      file(CONFIGURE OUTPUT ${face} CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n" @ONLY)
    endforeach()
  endforeach()
  # A header that moved or went away must stop resolving.
  file(GLOB_RECURSE existing LIST_DIRECTORIES false ${faces}/*)
  foreach(face ${existing})
    if(NOT face IN_LIST wanted)
      file(REMOVE ${face})
    endif()
  endforeach()
endfunction()

# drowsel_library(NAME SOURCES ... DEPS ...): a static library whose public headers sit at the folder's top,
# included as <folder-relative path from the layer root>, e.g. #include "engine/di/Container.h".
function(drowsel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  drowsel_header_faces(${name})
  set(faces ${PROJECT_BINARY_DIR}/include/${name})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${faces}/public PRIVATE ${faces}/private)
    target_link_libraries(${name} PUBLIC drowsel_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(TARGET drowsel_library_pch)
      target_precompile_headers(${name} REUSE_FROM drowsel_library_pch)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${faces}/public)
    target_link_libraries(${name} INTERFACE drowsel_options ${ARG_DEPS})
  endif()
endfunction()

# Tests and benchmarks may look inside what they exercise, detail/ included: they see the whole source tree.
add_library(drowsel_whitebox INTERFACE)
target_include_directories(drowsel_whitebox INTERFACE ${PROJECT_SOURCE_DIR})

# drowsel_test(NAME SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(drowsel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE drowsel_options drowsel_whitebox ${ARG_DEPS} drowsel_test_support GTest::gmock GTest::gtest_main)
  if(TARGET drowsel_test_pch AND DROWSEL_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM drowsel_test_pch)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "DROWSEL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()

# drowsel_bench(NAME SOURCES ... DEPS ...): one Google Benchmark executable (run by scripts/bench).
function(drowsel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE drowsel_options drowsel_whitebox ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
