# Compares two wendrix-sim state dumps for the same run on two machines, leaving out what depends on the
# machine: frame times, memory and the data folder's path. Everything else (frames, game time, levels, score,
# coins, the stored settings, the last level's layout down to its obstacles' angles) must be equal.
#   cmake -DA=<dump.json> -DB=<dump.json> -P CompareDumps.cmake
file(READ ${A} a)
file(READ ${B} b)
foreach(machine_bound IN ITEMS timing memory dataFolder)
  string(JSON a REMOVE "${a}" ${machine_bound})
  string(JSON b REMOVE "${b}" ${machine_bound})
endforeach()
string(JSON same EQUAL "${a}" "${b}")
if(NOT same)
  # Name the first members that differ, then show both.
  string(JSON count LENGTH "${a}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${a}" ${i})
    string(JSON left GET "${a}" ${key})
    string(JSON right ERROR_VARIABLE missing GET "${b}" ${key})
    if(missing OR NOT left STREQUAL right)
      message("  ${key}: ${left}\n    vs ${right}")
    endif()
  endforeach()
  message(FATAL_ERROR "the dumps differ: ${A} and ${B}")
endif()
string(JSON frames GET "${a}" frames)
string(JSON won GET "${a}" levelsWon)
string(JSON score GET "${a}" score)
message("the dumps match (timing, memory and the data folder left out): ${frames} frames, ${won} levels won, score ${score}")
