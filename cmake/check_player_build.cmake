# Configures the source as a player's commands do (the default options) on a
# machine without GoogleTest (hidden from find_package), then checks that the
# default build makes the programs and no test or fuzz program.
#   cmake -DSOURCE=DIR -DBINARY=DIR -DGENERATOR=NAME -P check_player_build.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a player's configuration fails without GoogleTest:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target help
                RESULT_VARIABLE status OUTPUT_VARIABLE targets ERROR_VARIABLE targets)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the player's build does not list its targets:\n${targets}")
endif()
foreach(program pellwyn carrowin-klondike carrowin-spider carrowin-spider-qvga)
  if(NOT targets MATCHES "(^|\n)${program}:")
    message(FATAL_ERROR "the player's build lacks ${program}")
  endif()
endforeach()
string(REPLACE "\n" ";" lines "${targets}")
list(FILTER lines INCLUDE REGEX "^(fuzz_[A-Za-z0-9_]*|[A-Za-z0-9_]*_tests):")
if(lines)
  message(FATAL_ERROR "the player's build makes test or fuzz programs: ${lines}")
endif()
file(REMOVE_RECURSE ${BINARY})
