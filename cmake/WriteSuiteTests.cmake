# Script half of SuiteTests.cmake: lists the suites of EXECUTABLE and writes
# one add_test per suite to OUTPUT (written whole, then moved into place).
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${EXECUTABLE} failed: ${status}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(count 0)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (a typed or
  # parameterised suite may carry a comment after it).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content "add_test([=[${suite}]=] [=[${EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n")
    if(ENVIRONMENT)
      string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
    endif()
    if(TIMEOUT)
      string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
    endif()
    if(suite MATCHES "Processes")
      # Whole processes playing over loopback: among the longest suites,
      # started first in a parallel run.
      string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES COST 150)\n")
    endif()
    if(suite MATCHES "Paced$")
      # Paced by the machine's clock: the sanitizer run leaves it out.
      string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES LABELS machine_paced)\n")
    endif()
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} lists no test suite")
endif()
file(WRITE "${OUTPUT}.new" "${content}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
