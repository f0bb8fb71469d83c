# routelynx_add_test(NAME name SOURCES ... [LIBS ...] [NETNS] [GUI] [PROPERTIES ...]
#                    [FILTERED_PROPERTIES filter ...])
#   NETNS: the test creates network namespaces (root; skipped otherwise). Each test makes its own,
#          under names and in folders of its own, so such tests run side by side.
#   GUI:   the test shows widgets; it runs under Qt's offscreen platform.
#   PROPERTIES: further test properties of every test of the program (a fixture's order, a COST
#               that starts its tests before the others).
#   FILTERED_PROPERTIES: a GoogleTest filter, then further test properties of only the tests it
#               names (the one test of a program that needs a fixture).
# Every test links build_paths: the build's absolute paths (tests/BuildPaths.h), kept off the
# compile command lines so that the compiler cache serves a clone in another folder.
function(routelynx_add_test)
  cmake_parse_arguments(T "NETNS;GUI" "NAME" "SOURCES;LIBS;PROPERTIES;FILTERED_PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} build_paths
    GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  # The test build compiles a test program's own sources without optimisation (about a quarter
  # less compile time); the code under test keeps -O1 in its libraries.
  if(ROUTELYNX_TEST_BUILD)
    target_compile_options(${T_NAME} PRIVATE -O0)
  endif()
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # CTest starts the tests of higher cost first. A fresh build folder has no record of how long
  # each test took, and the network tests (the walks and rigs, seconds each) would start in the
  # order they are listed, the last of them keeping the run going after the others have ended.
  if(T_NETNS)
    list(APPEND props LABELS netns COST 50)
  endif()
  list(APPEND props ${T_PROPERTIES})
  # A parameterised test is listed by its case's name or index, not by its printed value: a
  # value prints as its bytes (padding and pointers included), which differ from build to build,
  # so the same test would be listed under another name in every build.
  if(T_FILTERED_PROPERTIES)
    list(POP_FRONT T_FILTERED_PROPERTIES filter)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "-${filter}"
      PROPERTIES ${props})
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${filter}"
      PROPERTIES ${props} ${T_FILTERED_PROPERTIES})
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
  endif()
  # Every test program is remembered, so that tests/CMakeLists.txt can find a test source that
  # none of them compiles (tests/CheckTestSources.cmake).
  set_property(GLOBAL APPEND PROPERTY ROUTELYNX_TEST_PROGRAMS ${T_NAME})
endfunction()
