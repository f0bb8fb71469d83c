# Fails when a source under tests/ that defines GoogleTest cases is compiled into no test program
# that CTest lists (LISTED: the sources of every program routelynx_add_test made, one a line).
# Every program's prerequisites come from scripts/install-deps, so no test is optional: a program
# whose condition left it out of this build is reported here with its sources. Network tests that
# need root are still built and listed; they skip when they run without it.
#
#     cmake -DSOURCE_DIR=... -DLISTED=... -P tests/CheckTestSources.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${LISTED}")
  message(FATAL_ERROR "no list of the test programs' sources at ${LISTED}: configure the build")
endif()
file(STRINGS "${LISTED}" listed)
file(GLOB_RECURSE sources "${SOURCE_DIR}/tests/*.cpp")
set(missing "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" cases REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
  if(cases AND NOT source IN_LIST listed)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    list(APPEND missing "${shown}")
  endif()
endforeach()
if(missing)
  list(LENGTH missing count)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "${count} test source(s) compiled into no test program that CTest lists "
                      "(a folder's condition left the program out, or no program names the file):\n  ${shown}")
endif()
message(STATUS "every test source with test cases is compiled into a listed test program")
