# Sets `base`, where a whole run's folder goes: /dev/shm when it has room for a
# run (a container's small default /dev/shm does not), else WORK (the test's
# build folder).
set(base ${WORK})
if(EXISTS /dev/shm)
  execute_process(COMMAND df -Pk /dev/shm OUTPUT_VARIABLE df_out RESULT_VARIABLE df_rc)
  if(df_rc EQUAL 0 AND df_out MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)")
    if(CMAKE_MATCH_1 GREATER 4000000)  # kB: a run needs up to about 1.5 GB
      set(base /dev/shm)
    endif()
  endif()
endif()
