# One layer = one folder = one static library.
#
#   kov_layer(NAME DEPS lib... [TEST_DEPS lib...])
#
# Sources: every *.cpp in the folder except *_main.cpp, which are programs
# (built by kov_program). Tests: every *.cpp in tests/ makes one GoogleTest
# executable NAME_tests; every *.cpp in tests/programs/ is a small test-only
# program linked against the layer (used by the end-to-end tests).
# Includes are written from the project root: #include "window/window.h".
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
endfunction()

# kov_program(NAME SOURCE DEPS lib...): an installed program, output in the build root.
function(kov_program name source)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
