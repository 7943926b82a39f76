# One layer = one folder = one static library.
#
#   kov_layer(NAME DEPS lib... [TEST_DEPS lib...])
#
# Sources: every *.cpp in the folder except *_main.cpp, which are programs
# (built by kov_program). Tests: every *.cpp in tests/ makes one GoogleTest
# executable NAME_tests; every *.cpp in tests/programs/ is a small test-only
# program linked against the layer (used by the end-to-end tests).
# Includes are written from the project root: #include "window/window.h".
# With -DKOV_FUZZ=ON every tests/fuzz/*_fuzz.cpp becomes a libFuzzer target of
# the same name linked against the layer (kov_fuzz_target below).
function(kov_layer name)
  cmake_parse_arguments(L "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()

  if(KOV_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_link_libraries(${name}_tests PRIVATE ${name} ${L_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
      target_compile_definitions(${name}_tests PRIVATE
        KOV_BINARY_DIR="${PROJECT_BINARY_DIR}" KOV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8")
    endif()
    file(GLOB progs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/programs/*.cpp)
    foreach(p ${progs})
      get_filename_component(pn ${p} NAME_WE)
      add_executable(${pn} ${p})
      target_link_libraries(${pn} PRIVATE ${name} ${L_TEST_DEPS})
      set_target_properties(${pn} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test-programs)
      set_property(GLOBAL APPEND PROPERTY KOV_TEST_PROGRAMS ${pn})
    endforeach()
  endif()

  if(KOV_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
    foreach(f ${fuzzers})
      get_filename_component(fn ${f} NAME_WE)
      kov_fuzz_target(${fn} ${f} LIBS ${name})
    endforeach()
  endif()
endfunction()

# kov_program(NAME SOURCE DEPS lib...): an installed program, output in the build root.
function(kov_program name source)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# kov_fuzz_target(NAME SOURCE LIBS lib...): a libFuzzer target, built only with
# -DKOV_FUZZ=ON and a clang that has libFuzzer (configure the fuzz build with
# -DKOV_SANITIZE=ON too, so the libraries are instrumented alike). Output in
# the build's fuzz/ folder; the normal build never sees it.
function(kov_fuzz_target name source)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(NOT KOV_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  if(NOT DEFINED KOV_HAVE_LIBFUZZER)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
    check_cxx_source_compiles(
      "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }"
      KOV_HAVE_LIBFUZZER)
    unset(CMAKE_REQUIRED_FLAGS)
  endif()
  if(NOT KOV_HAVE_LIBFUZZER)
    return()
  endif()
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY KOV_FUZZ_TARGETS ${name})
endfunction()
