# Precompiled headers, in Debug builds (the test command's): the standard headers most sources include
# are parsed once per build, not once per source. The libraries reuse the header of vt_pch, the test
# executables that of vt_test_pch (the same with GoogleTest); each is a one-source target, so nothing
# waits for a whole library. A source still includes what it uses: the headers only come first. An
# optimised build has none: through a precompiled header GCC 12 reports its array-bounds and
# string-overflow false positives of the standard headers.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(VT_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string> <utility> <vector>)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vt_pch.cpp CONTENT "")
  add_library(vt_pch STATIC ${CMAKE_BINARY_DIR}/vt_pch.cpp)
  target_precompile_headers(vt_pch PRIVATE ${VT_PCH_HEADERS})
  add_library(vt_test_pch STATIC ${CMAKE_BINARY_DIR}/vt_pch.cpp)
  target_link_libraries(vt_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(vt_test_pch PRIVATE ${VT_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

# vt_library(<name> [DEPS libs...] [TEST_DEPS libs...])
#
# One static library per source folder, built from the folder's *.cpp files (found again whenever a
# file is added). The folder's tests are tests/<folder>/*.cpp, one GoogleTest executable per folder.
# Files named *_bench.cpp under tests/<folder> become a separate Google Benchmark executable (with the
# shared main of tests/BenchMain.cpp: offscreen windows, non-zero exit on a benchmark's error).
# The *.cpp files of the folder's testing/ subfolder form <name>_testing, test support that the
# folder's tests link and other folders' tests may name in TEST_DEPS.
function(vt_library name)
  cmake_parse_arguments(VT "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${VT_DEPS})
    if(TARGET vt_pch)
      target_precompile_headers(${name} REUSE_FROM vt_pch)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${VT_DEPS})
  endif()

  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
  if(tsrcs)
    add_library(${name}_testing STATIC ${tsrcs})
    target_link_libraries(${name}_testing PUBLIC ${name} GTest::gtest)
    if(TARGET vt_test_pch)
      target_precompile_headers(${name}_testing REUSE_FROM vt_test_pch)
    endif()
  endif()

  # Test support of other folders may not exist yet; link it only where it does.
  set(tdeps "")
  foreach(d IN LISTS VT_TEST_DEPS)
    list(APPEND tdeps "$<TARGET_NAME_IF_EXISTS:${d}>")
  endforeach()
  set(tdir ${PROJECT_SOURCE_DIR}/tests/${rel})
  file(GLOB tests CONFIGURE_DEPENDS ${tdir}/*_test.cpp ${tdir}/test_*.cpp)
  if(tests)
    string(REPLACE "/" "_" tname "test_${rel}")
    add_executable(${tname} ${tests})
    # The kit's modules (libvt_*.so) are found in the program folder by the loader's search.
    set_target_properties(${tname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      BUILD_RPATH ${VT_BIN_DIR})
    target_link_libraries(${tname} PRIVATE ${name} ${tdeps} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET vt_test_pch)
      target_precompile_headers(${tname} REUSE_FROM vt_test_pch)
    endif()
    if(TARGET ${name}_testing)
      target_link_libraries(${tname} PRIVATE ${name}_testing)
    endif()
    target_compile_definitions(${tname} PRIVATE
      VT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VT_BIN_DIR="${VT_BIN_DIR}"
      VT_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/realfiles")
    gtest_discover_tests(${tname} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${VT_LSAN_SUPPRESSIONS}")
  endif()

  file(GLOB benches CONFIGURE_DEPENDS ${tdir}/*_bench.cpp)
  if(benches AND VT_BENCHMARKS AND TARGET benchmark::benchmark)
    string(REPLACE "/" "_" bname "bench_${rel}")
    add_executable(${bname} ${benches} ${PROJECT_SOURCE_DIR}/tests/BenchMain.cpp)
    set_target_properties(${bname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
      BUILD_RPATH ${VT_BIN_DIR})
    target_link_libraries(${bname} PRIVATE ${name} ${tdeps} benchmark::benchmark)
    if(TARGET ${name}_testing)
      target_link_libraries(${bname} PRIVATE ${name}_testing)
    endif()
    target_compile_definitions(${bname} PRIVATE
      VT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VT_BIN_DIR="${VT_BIN_DIR}")
  endif()
endfunction()

# vt_add_resources(<target> [<script.vrc>...] [DIALOGS <pattern>...]): checks the resource scripts with
# tools/vtres and compiles them, with the images they name, into <target>. DIALOGS names dialog scripts
# by their stem, resources/dialogs/<pattern>.vrc: the program takes "*", a wing's tests take the stems of
# its own dialogs ("ink1*"), so a new script there needs no edit of any CMakeLists.txt.
function(vt_add_resources target)
  cmake_parse_arguments(VT "" "" "DIALOGS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(scripts "")
  foreach(f IN LISTS VT_UNPARSED_ARGUMENTS)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND scripts ${abs})
  endforeach()
  foreach(pattern IN LISTS VT_DIALOGS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/dialogs/${pattern}.vrc)
    if(NOT found)
      message(FATAL_ERROR "${target}: no dialog script matches resources/dialogs/${pattern}.vrc")
    endif()
    list(APPEND scripts ${found})
  endforeach()
  list(REMOVE_DUPLICATES scripts)
  add_custom_command(OUTPUT ${out}
    COMMAND vtres -o ${out} -d ${out}.d ${scripts}
    DEPENDS vtres ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
