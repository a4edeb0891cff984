# Trains the stage-time network again with the committed defaults and compares
# the weights and the golden pairs with the committed files, byte for byte.
execute_process(COMMAND ${GEN} --out ${WORK}/retrained_weights.inc --golden ${WORK}/retrained_golden.inc
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_stage_net failed (${rc})")
endif()
foreach(pair "retrained_weights.inc;${COMMITTED}" "retrained_golden.inc;${GOLDEN}")
  list(GET pair 0 made)
  list(GET pair 1 kept)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${made} ${kept} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${made} differs from ${kept}")
  endif()
endforeach()
