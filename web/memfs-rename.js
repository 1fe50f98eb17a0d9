// Linked before every program of the browser build (cmake/Web.cmake). Emscripten's in-memory file system keeps
// the node a rename replaces in its lookup table: after an atomic save (a temporary renamed over the file) and a
// later removal of the file, the old contents come back under its name. The replaced file is unlinked first,
// which is what rename means for it; a JavaScript call is not interrupted, so nothing sees the gap.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const rename = FS.rename;
  FS.rename = function (from, to) {
    let replaced = null;
    try {
      replaced = FS.lookupPath(to).node;
    } catch (absent) {
      // nothing is replaced
    }
    if (replaced && !FS.isDir(replaced.mode) && FS.lookupPath(from).node !== replaced) FS.unlink(to);
    return rename(from, to);
  };
});
