// Runs in the page before the game's program (linked in with --pre-js): the data folder on IndexedDB, read
// before anything else and written back as soon as the frame that changed it has ended and when the page is
// hidden; one tab at a time saving; the page hidden and shown as the phone's background; the display's density
// and safe area. The page itself (index.html) owns the canvas, the progress bar and the messages.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  // SDL's preferences path in a page is /libsdl/<org>/<app>/: the whole folder lives in IndexedDB.
  const savesRoot = '/libsdl';
  let saving = true;
  let syncing = false;
  let syncAgain = false;
  let started = false;

  // Writes the data folder's changed files to IndexedDB; one write at a time, the last change never left out.
  function persist() {
    if (!saving || !started) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('Wendrix: the saves could not be written to IndexedDB:', error);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }

  // Every change under the data folder asks for a write once the current frame (or event) has run: a banked win,
  // a purchase or an unlock reaches IndexedDB milliseconds after the game made it, all its files in one go.
  let persistQueued = false;
  function persistSoon() {
    if (persistQueued) return;
    persistQueued = true;
    setTimeout(function () {
      persistQueued = false;
      persist();
    }, 0);
  }
  function touched(path) {
    if (typeof path === 'string' && path.startsWith(savesRoot + '/')) persistSoon();
  }
  // The file system's own entry points for changes (the program's writes, renames and removals all come here).
  function watchChanges() {
    const byPath = { rename: 1, unlink: 0, truncate: 0, mkdir: 0, rmdir: 0 };
    for (const name of Object.keys(byPath)) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        touched(arguments[byPath[name]]);
        return result;
      };
    }
    for (const name of ['write', 'ftruncate']) {
      const original = FS[name];
      FS[name] = function (stream) {
        const result = original.apply(this, arguments);
        touched(typeof stream === 'number' ? (FS.getStream(stream) || {}).path : stream && stream.path);
        return result;
      };
    }
  }

  // A second tab of the game would write its own copy of the saves over the first one's: only the tab holding
  // the lock saves. Where the browser has no locks, every tab saves, as before locks existed.
  function claimSaves() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('wendrix-saves', { ifAvailable: true }, function (lock) {
        resolve(lock !== null);
        // Held for as long as the page lives.
        return lock ? new Promise(function () {}) : undefined;
      });
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(savesRoot);
    FS.mount(IDBFS, {}, savesRoot);
    watchChanges();
    Module.addRunDependency('wendrix-saves');
    claimSaves().then(function (owner) {
      saving = owner;
      if (!owner && Module.wendrixNotice)
        Module.wendrixNotice('Wendrix is open in another tab: progress made here is not saved.');
      FS.syncfs(true, function (error) {
        if (error) console.error('Wendrix: the saves could not be read from IndexedDB:', error);
        Module.removeRunDependency('wendrix-saves');
      });
    });
  });

  // The safe area as CSS reports it, through an element padded by it.
  function insetProbe() {
    let probe = document.getElementById('wendrix-insets');
    if (!probe) {
      probe = document.createElement('div');
      probe.id = 'wendrix-insets';
      probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
        'env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    return getComputedStyle(probe);
  }
  function tellDisplay() {
    const style = insetProbe();
    const ratio = window.devicePixelRatio || 1;
    const px = function (value) { return (parseFloat(value) || 0) * ratio; };
    Module._wendrix_set_display(ratio, px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight),
      px(style.paddingBottom));
  }

  function hidden(isHidden) {
    if (!started) return;
    Module._wendrix_page_hidden(isHidden ? 1 : 0);
    if (isHidden) persist();
  }

  Module.onRuntimeInitialized = function () {
    started = true;
    tellDisplay();
    window.addEventListener('resize', tellDisplay);
    window.addEventListener('orientationchange', tellDisplay);
    document.addEventListener('visibilitychange', function () { hidden(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { hidden(true); });
    window.addEventListener('pageshow', function (event) { if (event.persisted) hidden(false); });
  };
})();
