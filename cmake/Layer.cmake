# One layer = one folder = one static library.
#
#   kov_layer(NAME [DEPS lib...] [PRIVATE_DEPS lib...] [TEST_DEPS lib...])
#
# Sources: every *.cpp in the folder except *_main.cpp, which are programs
# (built by kov_program). Tests: every *.cpp in tests/ makes one GoogleTest
# executable NAME_tests; every *.cpp in tests/programs/ is a small test-only
# program linked against the layer (used by the end-to-end tests).
# DEPS are the layers below (and what their headers need); PRIVATE_DEPS are
# used by the layer's own sources only, so the layers above cannot reach them.
#
# Includes are written from the project root: #include "window/window.h".
# A layer does not see the whole root, though: its include path is a folder
# holding one link to the layer's own folder (kov_layer_include_dir), and it
# sees the folders of the layers below only through DEPS. An include of a
# layer above, or of another program's stack, does not compile.
# scripts/check_includes.py (a test) checks what the compiler cannot: curses
# outside pc/, internal headers outside their layer, "../" escapes.
#
# With -DKOV_FUZZ=ON every tests/fuzz/*_fuzz.cpp becomes a libFuzzer target of
# the same name linked against the layer (kov_fuzz_target below).

# The include folder that exposes only FOLDER: <build>/layer-include/FOLDER,
# holding the link FOLDER -> <source>/FOLDER.
function(kov_layer_include_dir folder out)
  set(dir ${PROJECT_BINARY_DIR}/layer-include/${folder})
  if(NOT EXISTS ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Every GoogleTest executable of the suite goes through here: the shared
# precompiled GoogleTest header, one ctest per test case, and one more ctest
# that runs the whole binary once in shuffled order (NAME.shuffled), so that
# a test depending on what an earlier one left behind shows up. The seed
# varies from run to run and GoogleTest prints it; rerun a failure with
# --gtest_shuffle --gtest_random_seed=SEED.
function(kov_test_executable name)
  add_executable(${name} ${ARGN})
  kov_test_settings(${name})
  kov_test_sanitize(${name})
  target_precompile_headers(${name} REUSE_FROM kov_test_pch)
  # One compilation for all of a binary's test files: the GoogleTest macros'
  # code generation, not parsing, is most of a test file's compile time, and
  # one unit halves it. Names at file scope (anonymous namespaces included)
  # must therefore differ between the test files of one binary.
  if(KOV_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # A fixture in one file's anonymous namespace is harmless in one unit.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8")
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
  # A high cost starts these long runs first, beside the many short ones.
  set_tests_properties(${name}.shuffled PROPERTIES
    ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8" COST 1000)
endfunction()

# What every piece of test code is compiled with. The precompiled header is
# reused only where these match, so they are set in this one place.
function(kov_test_settings target)
  kov_layer_include_dir(testing testing_include)
  target_include_directories(${target} PRIVATE ${testing_include})
  target_compile_definitions(${target} PRIVATE
    KOV_BINARY_DIR="${PROJECT_BINARY_DIR}" KOV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# GoogleTest files are compiled with AddressSanitizer but without
# UndefinedBehaviorSanitizer: its checks of the assertion macros' expansions
# cost a quarter of the tests' compile time and slow the long property tests,
# while the layers under test (and the programs) keep both sanitizers.
function(kov_test_sanitize target)
  if(KOV_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# The donor of the precompiled GoogleTest header that every test executable
# reuses: built once instead of costing each test file a full parse.
function(kov_test_pch_donor)
  set(src ${PROJECT_BINARY_DIR}/kov_test_pch.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Compiles the shared precompiled GoogleTest header.\n")
  endif()
  add_library(kov_test_pch OBJECT ${src})
  kov_test_settings(kov_test_pch)
  kov_test_sanitize(kov_test_pch)
  target_link_libraries(kov_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(kov_test_pch PRIVATE <gtest/gtest.h>)
endfunction()

function(kov_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  kov_layer_include_dir(${folder} include_dir)
  set_property(GLOBAL APPEND PROPERTY KOV_LAYER_LIBS ${name})
  set_property(GLOBAL PROPERTY KOV_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY KOV_LAYER_DEPS_${name} ${L_DEPS})
  set_property(GLOBAL PROPERTY KOV_LAYER_TEST_DEPS_${name} ${L_TEST_DEPS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${include_dir})
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()

  if(KOV_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      kov_test_executable(${name}_tests ${tests})
      target_link_libraries(${name}_tests PRIVATE ${name} ${L_TEST_DEPS})
    endif()
    file(GLOB progs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/programs/*.cpp)
    foreach(p ${progs})
      get_filename_component(pn ${p} NAME_WE)
      add_executable(${pn} ${p})
      kov_test_settings(${pn})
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

# The include-order test (scripts/check_includes.py) and its self-test. Call
# once every layer is declared: it writes <build>/layers.txt, each layer's
# folder with the folders of the layers in its DEPS and TEST_DEPS.
function(kov_include_order_test)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(libs GLOBAL PROPERTY KOV_LAYER_LIBS)
  set(text "# written by cmake from the kov_layer calls: folder: DEPS | TEST_DEPS\n")
  foreach(lib ${libs})
    get_property(folder GLOBAL PROPERTY KOV_LAYER_FOLDER_${lib})
    foreach(kind DEPS TEST_DEPS)
      set(${kind}_folders "")
      get_property(deps GLOBAL PROPERTY KOV_LAYER_${kind}_${lib})
      foreach(d ${deps})
        get_property(df GLOBAL PROPERTY KOV_LAYER_FOLDER_${d})
        if(df)
          list(APPEND ${kind}_folders ${df})
        endif()
      endforeach()
      list(JOIN ${kind}_folders " " ${kind}_folders)
    endforeach()
    string(APPEND text "${folder}: ${DEPS_folders} | ${TEST_DEPS_folders}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layers.txt CONTENT "${text}")
  set(checker ${PROJECT_SOURCE_DIR}/scripts/check_includes.py)
  add_test(NAME include_order COMMAND Python3::Interpreter ${checker}
    --root ${PROJECT_SOURCE_DIR} --layers ${PROJECT_BINARY_DIR}/layers.txt)
  add_test(NAME include_order.self_test COMMAND Python3::Interpreter ${checker} --self-test)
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
#
# Each target is also a ctest of the label "fuzz", fuzz.NAME: a run of
# KOV_FUZZ_SECONDS from the committed seeds (<folder of SOURCE>/seeds/NAME)
# through scripts/fuzz-run.sh, in a fresh scratch corpus. Where the compiler
# cannot build the targets, the test is still there and reports itself
# skipped with the reason. The target kov_fuzz_targets builds them all.
set(KOV_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz.* ctest fuzzes")
function(kov_fuzz_target name source)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(NOT KOV_FUZZ)
    return()
  endif()
  if(NOT TARGET kov_fuzz_targets)
    add_custom_target(kov_fuzz_targets)
  endif()
  get_filename_component(source_dir ${source} DIRECTORY)
  set(runner ${PROJECT_SOURCE_DIR}/scripts/fuzz-run.sh)
  set(work ${PROJECT_BINARY_DIR}/fuzz-work)
  set(why "")
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(why "the compiler is ${CMAKE_CXX_COMPILER_ID}, not clang (configure with CC=clang CXX=clang++)")
  else()
    if(NOT DEFINED KOV_HAVE_LIBFUZZER)
      include(CheckCXXSourceCompiles)
      set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
      check_cxx_source_compiles(
        "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }"
        KOV_HAVE_LIBFUZZER)
      unset(CMAKE_REQUIRED_FLAGS)
    endif()
    if(NOT KOV_HAVE_LIBFUZZER)
      set(why "this clang has no libFuzzer")
    endif()
  endif()
  if(why)
    add_test(NAME fuzz.${name} COMMAND ${runner} --skip "${why}" ${name})
  else()
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    set_property(GLOBAL APPEND PROPERTY KOV_FUZZ_TARGETS ${name})
    add_dependencies(kov_fuzz_targets ${name})
    add_test(NAME fuzz.${name} COMMAND ${runner} ${name} $<TARGET_FILE:${name}>
      ${source_dir}/seeds/${name} ${work} ${KOV_FUZZ_SECONDS})
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz SKIP_RETURN_CODE 77
    TIMEOUT 300 ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8")
endfunction()
