# Records a scripted session with wendrix-sim, replays it in a fresh data folder and expects the same state; then
# replays a copy with one swipe moved and expects the replay to say where it diverged.
#   cmake -DSIM=<program> -DWORK=<folder> -DSCRIPT=<file.sim> -P RunReplay.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{WENDRIX_JVM} off)
execute_process(COMMAND ${SIM} --script ${SCRIPT} --record ${WORK}/session.json --data ${WORK}/recorded
                        --out ${WORK} --dump ${WORK}/recorded.json
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/record.log ERROR_FILE ${WORK}/record.log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "recording ${SCRIPT} failed with ${status}; see ${WORK}/record.log")
endif()
execute_process(COMMAND ${SIM} --replay ${WORK}/session.json --data ${WORK}/replayed --dump ${WORK}/replayed.json
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/replay.log ERROR_FILE ${WORK}/replay.log)
if(NOT status EQUAL 0)
  file(STRINGS ${WORK}/replay.log errors REGEX "\\[error\\] wendrix-sim")
  message(FATAL_ERROR "the replay did not reach the recorded state:\n${errors}")
endif()

# The same session with the first swipe's first move far to the left.
file(READ ${WORK}/session.json session)
string(JSON count LENGTH ${session} events)
math(EXPR last "${count} - 1")
set(moved "")
foreach(i RANGE ${last})
  string(JSON type GET ${session} events ${i} type)
  if(type STREQUAL "move")
    string(JSON session SET ${session} events ${i} x 5)
    set(moved ${i})
    break()
  endif()
endforeach()
if(moved STREQUAL "")
  message(FATAL_ERROR "the recording holds no swipe to move")
endif()
file(WRITE ${WORK}/changed.json "${session}")
execute_process(COMMAND ${SIM} --replay ${WORK}/changed.json --data ${WORK}/changed --dump ${WORK}/changed-dump.json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE ${WORK}/changed.log "${out}")
if(status EQUAL 0)
  message(FATAL_ERROR "a replay with a moved swipe (event ${moved}) reached the recorded state")
endif()
if(NOT out MATCHES "diverges from the recording by frame [0-9]+")
  message(FATAL_ERROR "a replay with a moved swipe failed without saying where it diverged:\n${out}")
endif()
string(REGEX MATCH "the replay diverges[^\n]*" where "${out}")
message(STATUS "moved swipe: ${where}")
