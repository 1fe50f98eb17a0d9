# Gathers the site a player downloads into SITE (build/web/site): the page, its service worker (named after a hash of the
# program and its data, so a new build replaces the offline copy), the manifest, the icon and the program.
# Run after each link of the browser build (apps/wendrix/CMakeLists.txt).
set(site ${SITE})
file(MAKE_DIRECTORY ${site})
set(hashes "")
foreach(part wendrix.js wendrix.worker.js wendrix.wasm wendrix.data)
  if(EXISTS ${OUT}/${part})
    file(COPY ${OUT}/${part} DESTINATION ${site})
    file(SHA256 ${OUT}/${part} hash)
    string(APPEND hashes ${hash})
  endif()
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
file(COPY ${PAGE}/index.html ${PAGE}/manifest.webmanifest ${PAGE}/icon.svg DESTINATION ${site})
configure_file(${PAGE}/sw.js ${site}/sw.js @ONLY)
