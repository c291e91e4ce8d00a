# Run after a test program is built (cmake -P): lists its tests and writes the
# CTest file that registers them, one CTest test a suite, so the suite's tests
# share one start of the program (under the sanitizers a start costs about
# 0.2 s of processor time, more than most tests). A parameterised suite's
# tests stay one CTest test each: some of them run for a minute.
#   -DPROGRAM=... -DNAME=... -DOUTPUT=... -DWORKDIR=... -DTMP=...
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME} could not list its tests (${status})")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(out "")
set(suite "")
# The program's name comes first: two programs may have suites of one name.
macro(register name filter)
  set(test "${NAME}.${name}")
  string(APPEND out "add_test([=[${test}]=] \"${PROGRAM}\" [=[--gtest_filter=${filter}]=])\n"
                    "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
                    "ENVIRONMENT \"PELLWYN_TEST_TMP=${TMP}\")\n")
endmacro()
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "/")
      register("${suite}" "${suite}.*")
    endif()
  elseif(suite MATCHES "/" AND line MATCHES "^  (.+)$")
    register("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${out}")
