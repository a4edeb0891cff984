# Runs qv-sim RUNS times (1 or 2) with the same seed in fresh folders, checks
# its exit code and its yearly lines, and with two runs that both checksum
# lists are identical. Each folder is removed as soon as its run is over.
# The folders go to /dev/shm when it has room for a run (a container's small
# default /dev/shm does not), else to WORK (the test's build folder).
#   -DQV_SIM=path -DWORK=dir -DNAME=tag -DYEARS=n -DSEED=n -DRUNS=1|2 [-DEXTRA=opt;opt]
include(${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake)
string(RANDOM LENGTH 10 tag)

foreach(run RANGE 1 ${RUNS})
  set(dir ${base}/qv-sim-test-${NAME}-${tag}-${run})
  execute_process(
    COMMAND ${QV_SIM} --dir ${dir} --seed ${SEED} --years ${YEARS} ${EXTRA} --checksums ${dir}.sum
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE_RECURSE ${dir})
  if(EXISTS ${dir}.sum)
    file(READ ${dir}.sum sums_${run})
    file(REMOVE ${dir}.sum)
  endif()
  message(STATUS "run ${run}:\n${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "qv-sim run ${run} ended with ${rc}:\n${err}")
  endif()
  foreach(year RANGE 1 ${YEARS})
    if(NOT out MATCHES "{\"year\":${year},\"turns\":36,")
      message(FATAL_ERROR "run ${run}: no line for school year ${year} with 36 turns")
    endif()
  endforeach()
  if(NOT out MATCHES "{\"total\":true,\"years\":${YEARS},\"turns\":")
    message(FATAL_ERROR "run ${run}: no totals line for ${YEARS} years")
  endif()
  if(EXTRA MATCHES "--visit-history" AND NOT out MATCHES ",\"history_pages\":[1-9][0-9]*}")
    message(FATAL_ERROR "run ${run}: no history pages visited")
  endif()
  if(NOT sums_${run} MATCHES " save/save\\.dat\n")
    message(FATAL_ERROR "run ${run}: the checksum list has no save file")
  endif()
endforeach()

if(RUNS GREATER 1)
  if(NOT sums_1 STREQUAL sums_2)
    string(REPLACE "\n" ";" lines_1 "${sums_1}")
    string(REPLACE "\n" ";" lines_2 "${sums_2}")
    set(first "")
    foreach(line IN LISTS lines_1)
      list(FIND lines_2 "${line}" at)
      if(at EQUAL -1)
        set(first "${line}")
        break()
      endif()
    endforeach()
    message(FATAL_ERROR "two runs with seed ${SEED} wrote different files; first differing entry: ${first}")
  endif()
endif()
