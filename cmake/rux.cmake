# rux_library(NAME SOURCES ... DEPS ...): one subsystem, one static library (a header-only
# interface library while the folder has no sources).
function(rux_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Where the tests find the shared corpus; tests that need it are skipped when it is absent.
set(RUX_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" CACHE PATH "The shared test corpus")

# rux_test(NAME SOURCES ... DEPS ... [LABELS ...]): one test program, run by CTest.
function(rux_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Test programs only need line tables in their reports, which compile much faster.
  target_compile_options(${name} PRIVATE -g1)
  target_compile_definitions(${name} PRIVATE RUX_CORPUS_DIR="${RUX_CORPUS_DIR}"
                                             RUX_BUILD_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
