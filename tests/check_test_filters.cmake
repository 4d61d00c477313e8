# A test executable run with a filter that matches nothing must fail and
# say so; with a filter that matches, it runs as usual.
#   cmake -DRUN="emulator;program" -DMATCHING=Suite.* -P check_test_filters.cmake
execute_process(COMMAND ${RUN} --gtest_filter=NoSuchSuite.NoSuchTest
                RESULT_VARIABLE empty_rc OUTPUT_VARIABLE empty_out ERROR_VARIABLE empty_err)
if(empty_rc EQUAL 0)
  message(FATAL_ERROR "a filter that matches nothing passed:\n${empty_out}${empty_err}")
endif()
if(NOT "${empty_err}" MATCHES "no test was selected")
  message(FATAL_ERROR "no word of the empty selection (exit ${empty_rc}):\n${empty_out}${empty_err}")
endif()
execute_process(COMMAND ${RUN} --gtest_filter=${MATCHING}
                RESULT_VARIABLE match_rc OUTPUT_VARIABLE match_out ERROR_VARIABLE match_err)
if(NOT match_rc EQUAL 0)
  message(FATAL_ERROR "a filter that matches failed (exit ${match_rc}):\n${match_out}${match_err}")
endif()
message(STATUS "an empty selection fails, a matching one passes")
