# The browser build (the web preset, emscripten): settings every program shares, and the two ways a program
# gets its assets. Included by the top CMakeLists.txt when EMSCRIPTEN is set.

option(WENDRIX_WEB_CONTENT_WORKERS "Make sounds, skins and icons on web workers (else as tasks on the main thread, \
where they are first needed)" OFF)

# WebGL 2 is OpenGL ES 3.0; memory grows as a level needs it. Threads are web workers on one shared memory,
# started with the page: the SDK's event thread and, when asked, the content workers; a thread started later
# would wait for the main thread to come back to the browser, which a frame that waits for it never does.
if(WENDRIX_WEB_CONTENT_WORKERS)
  set(WENDRIX_WEB_THREADS 24)
else()
  set(WENDRIX_WEB_THREADS 2)
  add_compile_definitions(WENDRIX_CONTENT_ON_MAIN_THREAD=1)
endif()
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
                 -sPTHREAD_POOL_SIZE=${WENDRIX_WEB_THREADS})
# Every program: a mend of the in-memory file system's rename (web/memfs-rename.js says what it mends).
add_link_options("SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/memfs-rename.js")
# A shared memory that grows makes every JavaScript view of it re-check its size; emscripten warns each link.
add_link_options(-Wno-pthreads-mem-growth)

# A program run under Node (unit tests, fuzz corpus replays) carries the build's assets and the authored data of
# the source tree in its own in-memory file system, at the paths it looks for them on the desktop, and ends the
# runtime (and its workers) when main returns.
# EMBED names further folders to carry at their own paths.
function(wendrix_web_node_program target)
  cmake_parse_arguments(W "" "" "EMBED" ${ARGN})
  get_target_property(folder ${target} BINARY_DIR)
  # Tests start several threads at once and join them: each must have its worker ready.
  target_link_options(${target} PRIVATE -sEXIT_RUNTIME=1 -sENVIRONMENT=node,worker -sPTHREAD_POOL_SIZE=12
    "SHELL:--embed-file ${folder}/assets@/assets"
    "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets")
  foreach(path IN LISTS W_EMBED)
    target_link_options(${target} PRIVATE "SHELL:--embed-file ${path}@${path}")
  endforeach()
endfunction()
