# The dependency graph is the build's: no target has the source tree on its include path.
# Each library exposes its own folder through an include root of its own in the build tree,
# build/include/<target>/<folder>, a link to the folder. `#include "model/module.h"` keeps its
# spelling, and resolves only in code whose target links rux_model. A dependency goes in DEPS
# (PUBLIC) when the library's headers include it, so that its users may include it as well,
# and in PRIVATE_DEPS when only its sources do. scripts/check-dependencies holds the table of
# the edges the design allows and checks every #include against it, tests and tools included.
#
# Adding a library, tests/support for one: its folder's CMakeLists.txt says
#   rux_library(rux_test_support SOURCES ${sources} DEPS rux_model PRIVATE_DEPS rux_files)
# and the parent add_subdirectory()s it; code that links rux_test_support then includes
# "tests/support/....h", and nothing else can. The folder gets a row in the table of
# scripts/check-dependencies. A test program is rux_test(), which links its DEPS privately; a
# program with headers of its own gives itself its folder with rux_include_root(target PRIVATE).
# A few headers of a folder that other layers share without the rest of it (the platform
# interfaces) are rux_interfaces(NAME HEADERS ...).

# Makes link a symbolic link to original; a link left pointing elsewhere is replaced.
function(rux_link original link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL original)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${original} ${link} SYMBOLIC)
endfunction()

# rux_include_root(TARGET SCOPE [HEADERS ...]): puts the current folder on the target's
# include path under the folder's own name (only the named headers of it, with HEADERS).
function(rux_include_root target scope)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  if(ARG_HEADERS)
    # Links to headers no longer named go, so that the set stays what the list says.
    file(GLOB present LIST_DIRECTORIES false RELATIVE ${root}/${folder} ${root}/${folder}/*)
    foreach(header ${present})
      if(NOT header IN_LIST ARG_HEADERS)
        file(REMOVE ${root}/${folder}/${header})
      endif()
    endforeach()
    foreach(header ${ARG_HEADERS})
      rux_link(${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header})
    endforeach()
  else()
    rux_link(${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder})
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# rux_library(NAME SOURCES ... DEPS ... PRIVATE_DEPS ...): one subsystem, one static library
# (a header-only interface library while the folder has no sources), exposing its folder.
function(rux_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    rux_include_root(${name} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    rux_include_root(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# rux_interfaces(NAME HEADERS ... [DEPS ...]): a header-only target exposing only the named
# headers of the current folder.
function(rux_interfaces name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  rux_include_root(${name} INTERFACE HEADERS ${ARG_HEADERS})
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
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
