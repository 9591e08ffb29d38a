// The engine's side of the page (emcc --js-library): the few things the browser
// build asks of JavaScript. Called from src/platform/host/web_page.cpp only; the
// contract with the page is written down in src/platform/host/web_page.h.

mergeInto(LibraryManager.library, {
  // ---- Saves: the data folder lives in IndexedDB (Emscripten's IDBFS) ----------

  $TilerushSaves: {
    folder: '',
    persistent: false,
    syncing: false,
    pending: false,
    // Hands a text to a C function taking a const char* for the length of the call.
    call: function (fn, text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      try { fn(ptr); } finally { _free(ptr); }
    },
    describe: function (error) {
      if (!error) return 'the browser refused without saying why';
      if (error.name && error.message) return error.name + ': ' + error.message;
      return String(error.message || error.name || error);
    },
    // IDBFS loses the errors of a refused transaction (its handlers read no error and
    // an aborted transaction never completes), so the abort is watched here: a full
    // or refused storage is reported, never silent.
    watch: function () {
      var db = IDBFS.dbs[TilerushSaves.folder];
      if (!db || db.tilerushWatched) return;
      db.tilerushWatched = true;
      var open = db.transaction.bind(db);
      db.transaction = function (stores, mode) {
        var transaction = open(stores, mode);
        if (mode === 'readwrite') {
          transaction.addEventListener('abort', function () {
            TilerushSaves.finish(transaction.error || new Error('the write was aborted'));
          });
        }
        return transaction;
      };
    },
    start: function () {
      TilerushSaves.syncing = true;
      TilerushSaves.pending = false;
      TilerushSaves.watch();
      FS.syncfs(false, function (error) { TilerushSaves.finish(error); });
    },
    finish: function (error) {
      if (!TilerushSaves.syncing) return;  // the abort and the callback may both come
      TilerushSaves.syncing = false;
      if (error) {
        TilerushSaves.call(_tilerush_web_saves_stored_failed, TilerushSaves.describe(error));
      } else {
        _tilerush_web_saves_stored();
      }
      if (TilerushSaves.pending) TilerushSaves.start();
    },
  },

  // Mounts IndexedDB at `folder` and loads what an earlier visit stored, then calls
  // tilerush_web_saves_loaded(persistent, reason). Blocked storage (private modes,
  // a refused permission, no IndexedDB at all) leaves an in-memory folder.
  tilerush_web_mount_saves__deps: ['$TilerushSaves', '$FS', '$IDBFS', 'malloc', 'free'],
  tilerush_web_mount_saves: function (folderPtr) {
    var folder = UTF8ToString(folderPtr);
    TilerushSaves.folder = folder;
    var answered = false;
    function loaded(persistent, reason) {
      if (answered) return;
      answered = true;
      TilerushSaves.persistent = persistent;
      TilerushSaves.call(function (ptr) { _tilerush_web_saves_loaded(persistent ? 1 : 0, ptr); }, reason);
    }
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      loaded(false, 'the folder ' + folder + ' cannot be mounted (' + TilerushSaves.describe(e) + ')');
      return;
    }
    var db = null;
    try { db = IDBFS.indexedDB(); } catch (e) { db = null; }
    if (!db) {
      loaded(false, 'this browser gives the page no IndexedDB');
      return;
    }
    // Some private modes never answer an open: the game does not wait for ever.
    var timer = setTimeout(function () {
      loaded(false, 'IndexedDB did not answer within 10 seconds');
    }, 10000);
    FS.syncfs(true, function (error) {
      clearTimeout(timer);
      if (error) loaded(false, TilerushSaves.describe(error));
      else loaded(true, '');
    });
  },

  // Writes the folder through to IndexedDB after a save: one transaction, so the
  // stored copy holds the whole save or the one before. Writes asked for while one
  // runs are gathered into the next.
  tilerush_web_store_saves__deps: ['$TilerushSaves'],
  tilerush_web_store_saves: function () {
    if (!TilerushSaves.persistent) return;
    if (TilerushSaves.syncing) {
      TilerushSaves.pending = true;
      return;
    }
    TilerushSaves.start();
  },

  // ---- The page ---------------------------------------------------------------

  // A fatal error: the page's tilerushFatal(message) shows it instead of the canvas.
  tilerush_web_fatal: function (messagePtr) {
    var message = UTF8ToString(messagePtr);
    if (typeof tilerushFatal === 'function') tilerushFatal(message);
    else if (Module['onFatal']) Module['onFatal'](message);
    else console.error(message);
  },

  // The first frame of the game was drawn: the page may take its loading screen away.
  tilerush_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
    if (typeof window !== 'undefined' && window.dispatchEvent)
      window.dispatchEvent(new Event('tilerush-first-frame'));
  },

  // The screen's safe area (notches, rounded corners, home bar) in CSS pixels, from
  // the page's env(safe-area-inset-*): top, right, bottom, left into out[0..3].
  tilerush_web_safe_area: function (out) {
    var probe = TilerushSafeArea.probe;
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
        'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
      TilerushSafeArea.probe = probe;
    }
    var style = getComputedStyle(probe);
    HEAP32[(out >> 2) + 0] = Math.round(parseFloat(style.paddingTop) || 0);
    HEAP32[(out >> 2) + 1] = Math.round(parseFloat(style.paddingRight) || 0);
    HEAP32[(out >> 2) + 2] = Math.round(parseFloat(style.paddingBottom) || 0);
    HEAP32[(out >> 2) + 3] = Math.round(parseFloat(style.paddingLeft) || 0);
  },
  tilerush_web_safe_area__deps: ['$TilerushSafeArea'],
  $TilerushSafeArea: { probe: null },

  // Whether WebGL draws on the CPU (SwiftShader and the like): asked of a throwaway
  // context, before the game's own is made, since a canvas keeps the attributes of its
  // first context. Browsers that hide the renderer's name count as real GPUs.
  tilerush_web_software_gl: function () {
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return 0;
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  // ---- Sound --------------------------------------------------------------------

  // Browsers start an AudioContext suspended until a gesture: the first tap, click or
  // key resumes SDL's context. Until then the game mixes into a silent device. (SDL
  // listens for touchstart, which phones' browsers do not count as a gesture.)
  $TilerushSound: { unlocked: false, paused: false },
  // SDL's own JavaScript calls autoResumeAudioContext and dynCall, which Emscripten
  // leaves out unless something asks for them (its SDL port adds them the same way).
  tilerush_web_unlock_sound_on_gesture__deps: ['$TilerushSound', '$autoResumeAudioContext', '$dynCall'],
  tilerush_web_unlock_sound_on_gesture: function () {
    function context() { return Module['SDL2'] && Module['SDL2'].audioContext; }
    function unlock() {
      var audio = context();
      if (!audio) return;  // no device yet: a later gesture tries again
      TilerushSound.unlocked = true;
      if (!TilerushSound.paused && audio.state === 'suspended') audio.resume();
      ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
        document.removeEventListener(type, unlock, true);
      });
    }
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
      document.addEventListener(type, unlock, true);
    });
  },

  // A hidden tab plays no sound: the context is suspended, and resumed when shown.
  tilerush_web_pause_sound__deps: ['$TilerushSound'],
  tilerush_web_pause_sound: function (paused) {
    TilerushSound.paused = !!paused;
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!audio) return;
    if (paused && audio.state === 'running') audio.suspend();
    else if (!paused && TilerushSound.unlocked && audio.state === 'suspended') audio.resume();
  },
});
