# Plays many levels through the UI headless and checks that the game stays healthy: every level finishes, no
# error line is written (but the one a desktop without the ad network's plugin must write), and resident memory after the last level is within LIMIT_KB of what it was after the
# first one.
#   cmake -DSIM=<program> -DWORK=<folder> -DLEVELS=<n> -DLIMIT_KB=<kib> -P RunSoak.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(ENV{WENDRIX_JVM} off)
string(TIMESTAMP started "%s")
execute_process(COMMAND ${SIM} --levels ${LEVELS} --seed 11 --data ${WORK}/data --dump ${WORK}/dump.json
                --frames 100000000
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(TIMESTAMP ended "%s")
file(WRITE ${WORK}/run.log "${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wendrix-sim --levels ${LEVELS} exited with ${status}; see ${WORK}/run.log")
endif()
file(READ ${WORK}/dump.json dump)
string(JSON won GET ${dump} levelsWon)
string(JSON lost GET ${dump} levelsLost)
string(JSON first GET ${dump} memory rssAfterFirstLevelKb)
string(JSON last GET ${dump} memory rssKb)
math(EXPR levels "${won} + ${lost}")
math(EXPR grown "${last} - ${first}")
math(EXPR seconds "${ended} - ${started}")
message(STATUS "soak: ${levels} levels (${won} won, ${lost} lost) in ${seconds} s; resident ${first} KiB after the first, ${last} KiB after the last (${grown} KiB)")
if(NOT levels EQUAL LEVELS)
  message(FATAL_ERROR "${levels} of ${LEVELS} levels finished")
endif()
string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${out}${err}")
# On a desktop with the JVM switched off the ad network's plugin class cannot exist; the bridge says so once at
# start, as it must on a phone without the plugin. Every other error line fails the soak.
list(FILTER errors EXCLUDE REGEX "\\[KivSdk\\]: class .* cannot be obtained: the Java VM is switched off")
if(errors)
  list(GET errors 0 firstError)
  message(FATAL_ERROR "error lines during the soak, the first: ${firstError}")
endif()
if(grown GREATER LIMIT_KB)
  message(FATAL_ERROR "resident memory grew by ${grown} KiB over the soak (limit ${LIMIT_KB})")
endif()
