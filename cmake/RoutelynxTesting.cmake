# routelynx_add_test(NAME name SOURCES ... [LIBS ...] [NETNS] [GUI])
#   NETNS: the test creates network namespaces (root; skipped otherwise). Each test makes its own,
#          under names and in folders of its own, so such tests run side by side.
#   GUI:   the test shows widgets; it runs under Qt's offscreen platform.
function(routelynx_add_test)
  cmake_parse_arguments(T "NETNS;GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_compile_definitions(${T_NAME} PRIVATE
    ROUTELYNX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ROUTELYNX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ROUTELYNX_PROGRAM_DIR="${ROUTELYNX_PROGRAM_DIR}")
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_NETNS)
    list(APPEND props LABELS netns)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
