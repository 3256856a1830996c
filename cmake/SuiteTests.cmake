# One ctest test per Google Test suite (instead of one per test case).
#
# Each test case run as a process of its own pays the program's start-up and
# its suite's SetUpTestSuite every time: for the game's tests that cost ten
# times the tests themselves, and far more under the sanitizers. A suite runs
# in one process here (`--gtest_filter=Suite.*`), and the test names are the
# suite names, so `ctest -R Suite` still picks a suite.
#
#   vk_add_suite_tests(TARGET [ENVIRONMENT "A=1;B=2"] [TIMEOUT SECONDS])
#
# After every link of TARGET its suites are listed (`--gtest_list_tests`) and
# written as ctest tests into a file that the build folder's test list
# includes.
function(vk_add_suite_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D "EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "OUTPUT=${list_file}"
      -D "ENVIRONMENT=${ARG_ENVIRONMENT}"
      -D "TIMEOUT=${ARG_TIMEOUT}"
      -P "${CMAKE_SOURCE_DIR}/cmake/WriteSuiteTests.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${list_file}")
endfunction()
