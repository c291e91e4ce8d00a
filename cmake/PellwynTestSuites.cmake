# Run after a test program is built (cmake -P): lists its tests and writes the
# CTest file that registers them, one CTest test a suite, so the suite's tests
# share one start of the program (under the sanitizers a start costs about
# 0.2 s of processor time, more than most tests). A parameterised suite whose
# test COSTS names keeps its tests one CTest test each, so that its long ones
# run beside the rest. COSTS gives the long ones their seconds
# ("Suite=25|Suite2/Test.Case/param=6"), which CTest takes as their cost: they
# start first.
#   -DPROGRAM=... -DNAME=... -DOUTPUT=... -DWORKDIR=... -DTMP=... -DCOSTS=...
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME} could not list its tests (${status})")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE "|" ";" costs "${COSTS}")
foreach(cost IN LISTS costs)
  if(NOT cost MATCHES "^(.+)=([0-9]+)$")
    message(FATAL_ERROR "${NAME}: the cost '${cost}' is not SUITE=SECONDS")
  endif()
  set("cost_of_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
endforeach()
set(out "")
set(suite "")
set(registered "")
# The program's name comes first: two programs may have suites of one name.
macro(register name filter)
  set(test "${NAME}.${name}")
  list(APPEND registered "${name}")
  set(cost "")
  if(DEFINED "cost_of_${name}")
    set(cost " COST ${cost_of_${name}}")
  endif()
  string(APPEND out "add_test([=[${test}]=] \"${PROGRAM}\" [=[--gtest_filter=${filter}]=])\n"
                    "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
                    "ENVIRONMENT \"PELLWYN_TEST_TMP=${TMP}\"${cost})\n")
endmacro()
# find_split(SUITE): split is whether COSTS names one of the suite's tests.
macro(find_split suite)
  set(split FALSE)
  foreach(cost IN LISTS costs)
    string(FIND "${cost}" "${suite}." at)
    if(at EQUAL 0)
      set(split TRUE)
    endif()
  endforeach()
endmacro()
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    find_split("${suite}")
    if(NOT suite MATCHES "/" OR NOT split)
      register("${suite}" "${suite}.*")
    endif()
  elseif(suite MATCHES "/" AND split AND line MATCHES "^  (.+)$")
    register("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
# A cost whose suite was renamed or removed would be lost without a word.
foreach(cost IN LISTS costs)
  string(REGEX REPLACE "=[0-9]+$" "" named "${cost}")
  list(FIND registered "${named}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${NAME} has no suite ${named}, which its costs name")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${out}")
