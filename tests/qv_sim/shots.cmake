# Runs qv-sim with the arguments in ARGN writing a PNG per step to a shots
# folder, removes both folders and fails on a non-zero exit; sets `out` (what
# it printed), `step_count` (its step lines) and `png_count` (its pictures) in
# the caller. `what` names the run in the messages.
function(qv_sim_shots what)
  string(RANDOM LENGTH 10 tag)
  set(dir ${WORK}/qv-sim-${what}-${tag})
  set(shots ${dir}-shots)
  execute_process(
    COMMAND ${QV_SIM} --dir ${dir} ${ARGN} --shots ${shots}
    RESULT_VARIABLE rc OUTPUT_VARIABLE run_out ERROR_VARIABLE err)
  file(REMOVE_RECURSE ${dir})
  file(GLOB pngs ${shots}/*.png)
  file(REMOVE_RECURSE ${shots})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "qv-sim (${what}) ended with ${rc}:\n${err}")
  endif()
  string(REGEX MATCHALL "{\"step\":[0-9]+," steps "${run_out}")
  list(LENGTH steps steps_n)
  list(LENGTH pngs pngs_n)
  set(out "${run_out}" PARENT_SCOPE)
  set(step_count ${steps_n} PARENT_SCOPE)
  set(png_count ${pngs_n} PARENT_SCOPE)
endfunction()
