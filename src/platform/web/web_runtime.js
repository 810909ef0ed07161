// The browser half of the web backend, loaded ahead of the program (--pre-js): the canvas
// and its drawing, the pointer and the keys, WebAudio, localStorage, the files read at
// start-up (the font and the scene values), the data folder kept in IndexedDB, and the
// player's files and pictures (downloads, the share sheet, the file picker, pictures drawn
// away from the screen). The C++ half (src/platform/web/*.cpp) calls in through
// Module.tovikWeb.

var tovikWeb = Module['tovikWeb'] = (function () {
  'use strict';

  // Event kinds handed to WebBackend::poll, in triples (kind, x, y).
  var EV_DOWN = 1, EV_MOVE = 2, EV_UP = 3, EV_CANCEL = 4, EV_JUMP = 5, EV_HIDDEN = 6, EV_SHOWN = 7;
  // One draw command of 14 floats (see canvas_draw.cpp): kind, image, sx, sy, sw, sh, a, b, c, d,
  // e, f, alpha, rgb. Kinds: 0 a fill of rgb, 1 the image's source rectangle, each through the
  // transform (a..f) at alpha; 2 a region (x, y, w, h in the sx..sh slots; a = 1: the whole
  // canvas) that the commands after it are clipped to, cleared first.
  var STRIDE = 14, FILL = 0, IMAGE = 1, REGION = 2;
  // The canvas's shapes, width over height: from a 9:21 phone to a 3:4 tablet, as wide as the
  // game's camera fit covers. A window outside them shows the game at the nearest one, the
  // backdrop of the page beside it (a landscape window) or above and below it.
  var MAX_ASPECT = 3 / 4, MIN_ASPECT = 9 / 21;
  // Backing-store pixels per CSS pixel: at most 2, and at most PIXEL_BUDGET pixels in all.
  // Every rise of the tower scrolls the whole screen, so a frame in seven is drawn whole,
  // and its time grows with the pixels: a 3x phone (3 million) or a 2x tablet (4 million)
  // took longer than a frame for it, and even 1.4 million missed a frame now and then. The
  // budget, 1.1 million, draws a phone at about 1.8x and a tablet at about 1.1x (the art,
  // drawn for 1080 x 1920, still shows at about its own size). Frames drawn whole that keep
  // missing the display's frames lower the ratio a step further (PACE_FRAMES of them, a
  // quarter late).
  var MAX_RATIO = 2, PIXEL_BUDGET = 1100000, RATIO_STEP = 0.25, PACE_FRAMES = 12;
  // Where a press on the backdrop beside the game reaches it: over nothing, a tap anywhere.
  var NOWHERE = -1e6;
  var DATA_DIR = '/data';
  // The list of the files the program opens at start-up (the font, the scene values), written
  // by scripts/web: each is fetched from beside the page into the program's file system.
  var MANIFEST = 'files.json';

  var canvas = null, ctx = null;
  var events = [];
  var pointerId = null;           // the pointer that is down, if any
  var lastTouch = -1e9;           // fallback path: mouse events shortly after a touch are its echo
  var images = [null];            // image handle -> canvas (0 is no image)
  var freeImages = [];
  var fills = {};                 // rgb -> css colour
  var state = { alpha: -1, fill: -1, clipped: false };
  var reset = true;               // the canvas lost its pixels since the last frame
  var audio = { ctx: null, node: null, failed: false, pulls: 0 };
  var sync = { mounted: false, running: false, again: false, failed: false, done: 0 };
  var hidden = false;
  var aside = false;              // the pointer that is down went down beside the game
  // The canvas's fit: `key` says what it was fitted to; `cap` is the ratio the pace allows.
  var shape = { key: '', dirty: true, cap: MAX_RATIO, ratio: 1 };
  // How frames drawn whole keep pace with the display (see MAX_RATIO).
  var pace = { last: 0, lastWhole: false, drewWhole: false, typical: 1000 / 60, whole: 0, slow: 0 };

  function log(text) { (Module['printErr'] || console.log)(text); }

  // --- Canvas ---------------------------------------------------------------------------

  function layout() {
    var dpr = window.devicePixelRatio || 1;
    var key = window.innerWidth + 'x' + window.innerHeight + '@' + dpr + '/' + shape.cap;
    if (key === shape.key && !shape.dirty) return;
    shape.key = key;
    shape.dirty = false;
    // The stage is the page less its safe-area insets (index.html).
    var stage = canvas.parentElement || document.body;
    var box = stage.getBoundingClientRect();
    var aw = Math.max(1, Math.floor(box.width || window.innerWidth || 1));
    var ah = Math.max(1, Math.floor(box.height || window.innerHeight || 1));
    var w = Math.max(1, Math.min(aw, Math.round(ah * MAX_ASPECT)));
    var h = Math.max(1, Math.min(ah, Math.round(w / MIN_ASPECT)));
    var css = w + 'px';
    if (canvas.style.width !== css) canvas.style.width = css;
    css = h + 'px';
    if (canvas.style.height !== css) canvas.style.height = css;
    var ratio = Math.min(dpr, shape.cap, Math.sqrt(PIXEL_BUDGET / (w * h)));
    shape.ratio = ratio = Math.max(ratio, Math.min(dpr, 1));
    var pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;   // also clears it and resets the context's state
      canvas.height = ph;
      state.alpha = -1;
      state.fill = -1;
      state.clipped = false;
      reset = true;
    }
  }

  // Called as each frame of the game starts: frames drawn whole (a rise of the tower scrolls
  // the whole screen) that keep taking longer than the display's frame lower the pixel
  // ratio a step. `whole`: the frame before this one was drawn whole.
  function keepPace(whole) {
    var now = performance.now(), gap = now - pace.last;
    if (pace.last > 0 && gap < 250) {  // longer gaps: the page was away, or a stall of the browser's
      if (pace.lastWhole) {
        ++pace.whole;
        if (gap > 1.4 * pace.typical) ++pace.slow;
      } else {
        pace.typical += (Math.max(gap, 4) - pace.typical) * 0.05;
      }
    }
    pace.last = now;
    pace.lastWhole = whole;
    if (pace.whole < PACE_FRAMES) return;
    if (pace.slow * 4 > pace.whole && shape.ratio > 1) {
      shape.cap = Math.max(1, shape.ratio - RATIO_STEP);
      log('canvas: ' + pace.slow + ' of ' + pace.whole + ' frames drawn whole missed the display at ' +
          shape.ratio.toFixed(2) + 'x; drawing at ' + shape.cap.toFixed(2) + 'x');
    }
    pace.whole = 0;
    pace.slow = 0;
  }

  function toPixels(x, y) {
    var r = canvas.getBoundingClientRect();
    var sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
    return [(x - r.left) * sx, (y - r.top) * sy];
  }

  function push(kind, x, y) {
    if (kind === EV_DOWN || kind === EV_MOVE || kind === EV_UP) {
      var p = toPixels(x, y);
      events.push(kind, p[0], p[1]);
    } else {
      events.push(kind, 0, 0);
    }
  }

  // --- Input ----------------------------------------------------------------------------

  function listen() {
    var opts = { passive: false };
    if (window.PointerEvent) {
      canvas.addEventListener('pointerdown', function (e) {
        if (!e.isPrimary || pointerId !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        pointerId = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable: fine */ }
        push(EV_DOWN, e.clientX, e.clientY);
        e.preventDefault();
      }, opts);
      canvas.addEventListener('pointermove', function (e) {
        if (pointerId === null ? e.pointerType === 'mouse' : e.pointerId === pointerId)
          push(EV_MOVE, e.clientX, e.clientY);
      });
      var up = function (e) {
        if (e.pointerId !== pointerId || aside) return;
        pointerId = null;
        if (e.type === 'pointercancel') push(EV_CANCEL); else push(EV_UP, e.clientX, e.clientY);
      };
      canvas.addEventListener('pointerup', up);
      canvas.addEventListener('pointercancel', up);
      // A press on the backdrop beside the game (the bars of a landscape window, the strips
      // under a notch) is a tap anywhere: it reaches the game over nothing, so it cuts in a
      // run and presses no button.
      document.addEventListener('pointerdown', function (e) {
        if (e.target === canvas || !e.isPrimary || pointerId !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        pointerId = e.pointerId;
        aside = true;
        events.push(EV_DOWN, NOWHERE, NOWHERE);
        e.preventDefault();
      }, opts);
      var upAside = function (e) {
        if (!aside || e.pointerId !== pointerId) return;
        pointerId = null;
        aside = false;
        events.push(e.type === 'pointercancel' ? EV_CANCEL : EV_UP, NOWHERE, NOWHERE);
      };
      document.addEventListener('pointerup', upAside);
      document.addEventListener('pointercancel', upAside);
      // No scrolling, zooming or synthetic mouse events from touches on the page.
      document.addEventListener('touchstart', function (e) { e.preventDefault(); }, opts);
      canvas.addEventListener('touchend', function (e) { e.preventDefault(); }, opts);
    } else {
      // Browsers without pointer events: the first finger, or the mouse when no finger was seen lately.
      var touchId = null;
      var find = function (list) {
        for (var i = 0; i < list.length; ++i) if (list[i].identifier === touchId) return list[i];
        return null;
      };
      canvas.addEventListener('touchstart', function (e) {
        e.preventDefault();
        lastTouch = Date.now();
        if (touchId !== null || pointerId !== null) return;
        var t = e.changedTouches[0];
        touchId = t.identifier;
        pointerId = 'touch';
        push(EV_DOWN, t.clientX, t.clientY);
      }, opts);
      canvas.addEventListener('touchmove', function (e) {
        e.preventDefault();
        var t = find(e.changedTouches);
        if (t) push(EV_MOVE, t.clientX, t.clientY);
      }, opts);
      var touchUp = function (e) {
        e.preventDefault();
        lastTouch = Date.now();
        var t = find(e.changedTouches);
        if (!t) return;
        touchId = null;
        pointerId = null;
        if (e.type === 'touchcancel') push(EV_CANCEL); else push(EV_UP, t.clientX, t.clientY);
      };
      canvas.addEventListener('touchend', touchUp, opts);
      canvas.addEventListener('touchcancel', touchUp, opts);
      var fromTouch = function () { return Date.now() - lastTouch < 1000; };
      canvas.addEventListener('mousedown', function (e) {
        if (fromTouch() || e.button !== 0 || pointerId !== null) return;
        pointerId = 'mouse';
        push(EV_DOWN, e.clientX, e.clientY);
      });
      window.addEventListener('mousemove', function (e) {
        if (!fromTouch() && (pointerId === null || pointerId === 'mouse')) push(EV_MOVE, e.clientX, e.clientY);
      });
      window.addEventListener('mouseup', function (e) {
        if (pointerId !== 'mouse' || e.button !== 0) return;
        pointerId = null;
        push(EV_UP, e.clientX, e.clientY);
      });
    }
    // Sound starts on the events browsers count as the player's gesture: the end of a
    // touch, a click, a key (a finger going down is none: a context made then stays
    // suspended). Anywhere on the page, the bars beside the game too.
    ['touchend', 'click', 'keydown'].forEach(function (type) {
      window.addEventListener(type, startAudio, { capture: true, passive: true });
    });
    window.addEventListener('keydown', function (e) {
      if (e.repeat) return;
      if (e.code === 'Space' || e.code === 'Enter' || e.code === 'NumpadEnter' || e.key === ' ' || e.key === 'Enter') {
        push(EV_JUMP);
        e.preventDefault();
      }
    });
    // The player leaving the page (another app, the home screen, a closed lid, a new tab)
    // and coming back: the game hears it as the desktop's app-state change.
    document.addEventListener('visibilitychange', function () { setHidden(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { setHidden(true); });
    window.addEventListener('pageshow', function () { setHidden(document.visibilityState === 'hidden'); });
    window.addEventListener('contextmenu', function (e) { if (e.target === canvas) e.preventDefault(); });
  }

  // Hidden: the browser runs no more animation frames, so the game is told in a frame run
  // at once; its sound stops and the data folder is copied to the browser storage.
  function setHidden(now) {
    if (now === hidden) return;
    hidden = now;
    if (hidden) {
      // A press held while the page goes away never sees its release.
      if (pointerId !== null) { pointerId = null; aside = false; push(EV_CANCEL); }
      push(EV_HIDDEN);
      if (audio.ctx && audio.ctx.state === 'running') audio.ctx.suspend();
      var frameNow = Module['_tovik_frame_now'];
      if (frameNow) frameNow();
      persist();
    } else {
      push(EV_SHOWN);
      if (audio.ctx && audio.ctx.state === 'suspended') audio.ctx.resume();
    }
  }

  // --- Audio ----------------------------------------------------------------------------

  // Browsers let a page start sound only from a user's gesture: every one calls this.
  function startAudio() {
    if (audio.failed || hidden) return;
    if (!audio.ctx) {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) {
        audio.failed = true;
        log('audio: this browser has no WebAudio; the game plays silent');
        return;
      }
      try {
        audio.ctx = new AC({ sampleRate: 44100, latencyHint: 'interactive' });
      } catch (e) {
        try { audio.ctx = new AC(); } catch (e2) {
          audio.failed = true;
          log('audio: cannot start WebAudio (' + e2 + '); the game plays silent');
          return;
        }
      }
      var node = audio.ctx.createScriptProcessor(2048, 0, 1);
      node.onaudioprocess = function (ev) {
        var out = ev.outputBuffer.getChannelData(0);
        audio.pulls++;
        var p = Module['_tovik_web_audio_pull'](out.length, audio.ctx.sampleRate);
        if (p) out.set(HEAPF32.subarray(p >> 2, (p >> 2) + out.length)); else out.fill(0);
      };
      node.connect(audio.ctx.destination);
      audio.node = node;
      log('audio: WebAudio at ' + audio.ctx.sampleRate + ' Hz');
    }
    if (audio.ctx.state === 'suspended') audio.ctx.resume();
  }

  // --- Storage --------------------------------------------------------------------------

  function storage() {
    try {
      var s = window.localStorage;
      if (s) { s.getItem('tovik.probe'); return s; }
    } catch (e) { /* blocked: the caller keeps its values in memory */ }
    return null;
  }

  // --- Loading --------------------------------------------------------------------------

  // The first visit brings the program and its files over the network (later ones take
  // them from the service worker's copy): a bar on the page fills as their bytes come in.
  // files.json gives every file's size (scripts/web's build writes it).
  var loading = {
    total: 0, got: {}, shown: 0,
    expect: function (list) {
      var total = 0;
      (list.files || []).concat(list.program || []).forEach(function (f) { total += f.size || 0; });
      loading.total = total;
      loading.show();
    },
    count: function (url, bytes) {
      loading.got[url] = bytes;
      loading.show();
    },
    show: function () {
      var box = document.getElementById('loading');
      if (!box || !loading.total) return;
      var got = 0;
      for (var k in loading.got) got += loading.got[k];
      var pct = Math.min(100, Math.round(100 * got / loading.total));
      if (pct === loading.shown) return;
      loading.shown = pct;
      var fill = box.querySelector('.fill');
      if (fill) fill.style.width = pct + '%';
      box.setAttribute('aria-valuenow', String(pct));
    },
    done: function () {
      var box = document.getElementById('loading');
      if (box) box.style.display = 'none';
    },
  };

  // A file of the bundle, its bytes counted on the bar as they come.
  function fetched(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      if (!r.body || typeof ReadableStream === 'undefined') return r;
      var reader = r.body.getReader(), n = 0;
      var counted = new ReadableStream({
        pull: function (c) {
          return reader.read().then(function (part) {
            if (part.done) { c.close(); return; }
            n += part.value.byteLength;
            loading.count(url, n);
            c.enqueue(part.value);
          });
        },
        cancel: function (why) { return reader.cancel(why); },
      });
      return new Response(counted, { status: r.status, statusText: r.statusText, headers: r.headers });
    });
  }

  // The program itself, compiled as it streams in.
  Module['instantiateWasm'] = function (imports, receive) {
    var url = typeof locateFile === 'function' ? locateFile('tovik.wasm') : 'tovik.wasm';
    var whole = function (r) { return r.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); }); };
    fetched(url).then(function (r) {
      if (!WebAssembly.instantiateStreaming) return whole(r);
      // A server that sends it under another type refuses streaming: then it comes whole.
      return WebAssembly.instantiateStreaming(r, imports).catch(function () { return fetched(url).then(whole); });
    }).then(function (out) {
      receive(out.instance, out.module);
    }).catch(function (e) {
      if (typeof window.tovikFatal === 'function') window.tovikFatal('cannot load tovik.wasm (' + e + ')');
    });
    return {};
  };
  var initialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    loading.done();
    if (initialized) initialized();
  };

  // --- Files ----------------------------------------------------------------------------

  // Faults of the browser storage the player has not been told of yet, for the program to
  // show (web_files.cpp takes them): FAULT_FULL the quota ran out while the data folder was
  // copied; FAULT_NONE the browser gives no IndexedDB (or will not open it); FAULT_STORE
  // no localStorage; FAULT_STORE_FULL localStorage refuses a value. Each is raised once.
  var FAULT_FULL = 1, FAULT_NONE = 2, FAULT_STORE = 3, FAULT_STORE_FULL = 4;
  var faults = { waiting: [], raised: {} };
  function storageFault(kind) {
    if (faults.raised[kind]) return;
    faults.raised[kind] = true;
    faults.waiting.push(kind);
  }

  // Copies the data folder to IndexedDB. A copy that fails (the quota is full, say) is said
  // once; the later ones run all the same, so what fits again is kept again.
  function persist() {
    if (!sync.mounted) return;
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, function (err) {
      sync.running = false;
      sync.done++;
      if (err) {
        var full = err.name === 'QuotaExceededError' || /quota/i.test(String(err && err.message));
        if (!sync.failed) {
          log('data: cannot copy ' + DATA_DIR + ' to the browser storage (' + (err.name || err) + '); ' +
              'the city lasts until the page closes');
        }
        sync.failed = true;
        storageFault(full ? FAULT_FULL : FAULT_NONE);
      } else if (sync.failed) {
        sync.failed = false;
        log('data: ' + DATA_DIR + ' is copied to the browser storage again');
      }
      if (sync.again) { sync.again = false; persist(); }
    });
  }

  // The file system's copy to IndexedDB writes in one transaction and hears of its errors,
  // but a transaction the browser aborts at its end (the quota ran out) raises no error
  // event, and the copy would wait for ever: an abort answers it too.
  function answerAborts() {
    if (typeof IDBFS === 'undefined' || IDBFS.tovikAborts) return;
    IDBFS.tovikAborts = true;
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      var db = src.type === 'remote' ? src.db : dst.db;
      var answered = false;
      var once = function (err) {
        if (answered) return;
        answered = true;
        callback(err);
      };
      if (!db) return reconcile(src, dst, once);
      db.transaction = function () {
        var t = IDBDatabase.prototype.transaction.apply(db, arguments);
        t.addEventListener('abort', function () {
          once(t.error || new DOMException('the browser aborted the copy', 'AbortError'));
        });
        return t;
      };
      try {
        return reconcile(src, dst, once);
      } finally {
        delete db.transaction;
      }
    };
  }

  // The browser's IndexedDB, or null (none, or blocked).
  function indexedDb() {
    try { return window.indexedDB || null; } catch (e) { return null; }
  }

  // The files the program opens, fetched beside the program itself (the program's run
  // waits for it before its preRun); they go into its file system once it is there.
  var opened = fetched(MANIFEST).then(function (r) { return r.json(); }).then(function (list) {
    loading.expect(list);
    return Promise.all(list.files.map(function (f) {
      return fetched(f.url).then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
        return { path: f.path, bytes: bytes };
      }, function (e) {
        log('files: cannot load ' + f.url + ' (' + e + ')');
        return null;
      });
    }));
  }).then(function (files) {
    return files.filter(function (f) { return f !== null; });
  }, function (e) {
    log('files: cannot load ' + MANIFEST + ' (' + e + ')');
    return [];
  });

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdirTree(DATA_DIR);
    // Without IndexedDB the folder stays in memory: the city is kept for the visit.
    if (!indexedDb()) {
      log('data: the browser gives no IndexedDB; the city lasts until the page closes');
      storageFault(FAULT_NONE);
    } else {
      try {
        answerAborts();
        FS.mount(IDBFS, {}, DATA_DIR);
        sync.mounted = true;
      } catch (e) {
        log('data: no browser storage for ' + DATA_DIR + ' (' + e + '); the city lasts until the page closes');
        storageFault(FAULT_NONE);
      }
    }
    if (sync.mounted) {
      addRunDependency('tovik-data');
      FS.syncfs(true, function (err) {
        if (err) {
          // IndexedDB that will not open (a private window of some browsers): as if none.
          log('data: cannot read the saved files (' + (err.name || err) + '); the city lasts until the page closes');
          FS.unmount(DATA_DIR);
          FS.mkdirTree(DATA_DIR);
          sync.mounted = false;
          storageFault(FAULT_NONE);
        }
        removeRunDependency('tovik-data');
      });
    }
    addRunDependency('tovik-files');
    opened.then(function (files) {
      files.forEach(function (f) {
        FS.mkdirTree(f.path.substring(0, f.path.lastIndexOf('/')));
        FS.writeFile(f.path, new Uint8Array(f.bytes));
      });
    }).then(function () { removeRunDependency('tovik-files'); });
  });

  // True if the command at o paints every pixel of the rectangle opaquely: a fill or an
  // opaque image at full alpha, along the axes, over all of it.
  function covers(f, o, x, y, w, h) {
    var kind = f[o];
    if (kind === REGION || f[o + 12] !== 1 || f[o + 7] !== 0 || f[o + 8] !== 0) return false;
    if (kind === IMAGE && !(images[f[o + 1]] && images[f[o + 1]].opaque)) return false;
    var sw = kind === FILL ? 1 : f[o + 4], sh = kind === FILL ? 1 : f[o + 5];
    var x0 = f[o + 10], y0 = f[o + 11], x1 = x0 + f[o + 6] * sw, y1 = y0 + f[o + 9] * sh;
    return Math.min(x0, x1) <= x && Math.min(y0, y1) <= y && Math.max(x0, x1) >= x + w && Math.max(y0, y1) >= y + h;
  }

  // --- Scaled copies ----------------------------------------------------------------------

  // Browsers draw an image scaled at many times the cost of a plain copy (the sky stretched
  // over a phone's screen takes about five times as long), and a frame drawn whole draws
  // every image. So an image drawn along the axes, scaled, at whole pixels, gets a copy at
  // that size the second time it is drawn so (a repeated tile, or the same item in the next
  // frame), and from then on is copied from there pixel for pixel. A copy serves sizes up to
  // SCALED_SLACK pixels smaller too, cropped (a moving item's snapped size wavers by a pixel);
  // an item whose size changes every frame (a pop, a squash) never makes one. Copies not
  // drawn for SCALED_IDLE frames are dropped, and they hold at most SCALED_BUDGET canvases'
  // pixels.
  var SCALED_MIN_AREA = 4096, SCALED_SLACK = 2, SCALED_IDLE = 120, SCALED_BUDGET = 2;
  var scaled = { frame: 0, pixels: 0, entries: [] };

  // The copy for the image command at o (f = HEAPF32) as { canvas, w, h } to draw w x h of
  // it, or null: draw the image itself.
  function scaledCopy(img, f, o) {
    var a = f[o + 6], d = f[o + 9], e = f[o + 10], y = f[o + 11], sw = f[o + 4], sh = f[o + 5];
    if (f[o + 7] !== 0 || f[o + 8] !== 0 || !(a > 0) || !(d > 0) || (a === 1 && d === 1)) return null;
    var dw = Math.round(a * sw), dh = Math.round(d * sh);
    if (dw * dh < SCALED_MIN_AREA || Math.abs(a * sw - dw) > 1e-3 || Math.abs(d * sh - dh) > 1e-3 ||
        e !== Math.round(e) || y !== Math.round(y)) return null;
    var key = f[o + 2] + ',' + f[o + 3] + ',' + sw + ',' + sh;
    var list = img.scaled || (img.scaled = {});
    var copies = list[key] || (list[key] = []);
    var near = function (c) { return Math.abs(c.w - dw) <= SCALED_SLACK && Math.abs(c.h - dh) <= SCALED_SLACK; };
    var entry = null;
    for (var i = 0; i < copies.length && !entry; ++i) if (near(copies[i])) entry = copies[i];
    if (!entry) {
      entry = { img: img, key: key, w: dw, h: dh, used: scaled.frame, canvas: null };
      copies.push(entry);
      scaled.entries.push(entry);
      return null;
    }
    entry.used = scaled.frame;
    if (entry.canvas && dw <= entry.w && dh <= entry.h) return entry;
    // Made (or made again, a little bigger) at the largest size asked for.
    var w = Math.max(entry.w, dw), h = Math.max(entry.h, dh);
    var grown = (entry.canvas ? w * h - entry.w * entry.h : w * h);
    if (scaled.pixels + grown > SCALED_BUDGET * canvas.width * canvas.height) return null;
    var c = entry.canvas || document.createElement('canvas');
    scaled.pixels += grown;
    c.width = w;  // also clears it
    c.height = h;
    c.getContext('2d', { alpha: !img.opaque }).drawImage(img, f[o + 2], f[o + 3], sw, sh, 0, 0, w, h);
    entry.canvas = c;
    entry.w = w;
    entry.h = h;
    return entry;
  }

  function releaseScaled(entry) {
    if (entry.canvas) {
      scaled.pixels -= entry.w * entry.h;
      entry.canvas.width = 0;
      entry.canvas.height = 0;
      entry.canvas = null;
    }
    var copies = entry.img.scaled && entry.img.scaled[entry.key];
    if (copies) copies.splice(copies.indexOf(entry), 1);
  }

  // The image's pixels changed or it went: its copies go too.
  function dropScaled(img) {
    if (!img.scaled) return;
    for (var k in img.scaled) img.scaled[k].slice().forEach(function (entry) {
      releaseScaled(entry);
      entry.dead = true;
    });
    img.scaled = null;
  }

  function sweepScaled() {
    scaled.entries = scaled.entries.filter(function (entry) {
      if (entry.dead) return false;
      if (scaled.frame - entry.used <= SCALED_IDLE) return true;
      releaseScaled(entry);
      return false;
    });
  }

  // --- Files the player takes and brings: downloads, the share sheet, the file picker -------
  // (web_player_files.cpp)

  var MOST_PICKED = 256 * 1024 * 1024;  // larger than any city the game can build
  var picker = null;

  function download(blob, name) {
    try {
      var url = URL.createObjectURL(blob);
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      document.body.removeChild(a);
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      return true;
    } catch (e) {
      log('files: cannot download ' + name + ' (' + e + ')');
      return false;
    }
  }

  // The bytes as a file to the share sheet, where the browser shares files and `share` asks
  // for it (1), else as a download (2); 0 when neither works.
  function handFile(bytes, name, type, share) {
    var file = null;
    try { file = new File([bytes], name, { type: type }); } catch (e) { file = null; }
    var blob = file || new Blob([bytes], { type: type });
    var can = false;
    if (share && file && navigator.share && navigator.canShare) {
      try { can = navigator.canShare({ files: [file] }); } catch (e) { can = false; }
    }
    if (can) {
      navigator.share({ files: [file], title: "Tovik's Tower" }).catch(function (e) {
        // The player closed the sheet: that is all. Any other refusal: a download instead.
        if (!e || e.name !== 'AbortError') download(blob, name);
      });
      return 1;
    }
    return download(blob, name) ? 2 : 0;
  }

  // Hands the picked file to the program (tovik_web_file_chosen): its bytes and name in
  // memory the program frees; no bytes for a file that cannot be read or is too large.
  function givePicked(file, bytes) {
    var malloc = Module['_malloc'];
    var p = 0, n = 0;
    if (bytes && bytes.length) {
      p = malloc(bytes.length);
      if (p) { HEAPU8.set(bytes, p); n = bytes.length; }
    }
    var name = new TextEncoder().encode(file.name || '');
    var q = malloc(name.length + 1);
    if (q) { HEAPU8.set(name, q); HEAPU8[q + name.length] = 0; }
    Module['_tovik_web_file_chosen'](p, n, q);
  }

  // Opens the file picker (`accept`: its filter); a cancelled picker says nothing.
  function pickFile(accept) {
    if (!picker) {
      picker = document.createElement('input');
      picker.type = 'file';
      picker.style.display = 'none';
      document.body.appendChild(picker);
      picker.addEventListener('change', function () {
        var f = picker.files && picker.files[0];
        picker.value = '';  // the same file picked again is a change too
        if (!f) return;
        if (f.size > MOST_PICKED) {
          log('files: ' + f.name + ' is ' + f.size + ' bytes, more than a city can take');
          givePicked(f, null);
          return;
        }
        f.arrayBuffer().then(function (buf) { givePicked(f, new Uint8Array(buf)); }, function (e) {
          log('files: cannot read ' + f.name + ' (' + e + ')');
          givePicked(f, null);
        });
      });
    }
    picker.accept = accept;
    picker.click();
  }

  // --- Pictures drawn away from the screen (web_picture.cpp) --------------------------------
  // Between pictureBegin and pictureEnd the drawing calls draw into a canvas of the picture's
  // own: the screen's canvas, its context and its drawing state (every variable `draw` keeps
  // between commands, and the reset flag) wait here, and come back untouched.

  var screenKept = null;

  function pictureBegin(w, h) {
    if (screenKept) return false;
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var g = c.width === w && c.height === h ? c.getContext('2d', { alpha: false }) : null;
    if (!g) return false;
    screenKept = { canvas: canvas, ctx: ctx, state: state, reset: reset };
    canvas = c;
    ctx = g;
    state = { alpha: -1, fill: -1, clipped: false };
    reset = true;
    return true;
  }

  // The picture as PNG bytes (null if the browser cannot encode it); the screen is back.
  function pictureEnd() {
    if (!screenKept) return null;
    var url = null;
    try { url = canvas.toDataURL('image/png'); } catch (e) { log('picture: cannot encode it (' + e + ')'); }
    canvas.width = 0;  // hands the pixels back at once
    canvas.height = 0;
    canvas = screenKept.canvas;
    ctx = screenKept.ctx;
    state = screenKept.state;
    reset = screenKept.reset;
    screenKept = null;
    var head = 'data:image/png;base64,';
    if (!url || url.indexOf(head) !== 0) return null;
    var text = atob(url.substring(head.length));
    var png = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) png[i] = text.charCodeAt(i);
    return png;
  }

  // --- The calls of the C++ half ----------------------------------------------------------

  return {
    dataDir: function () { return DATA_DIR; },

    // False without a canvas that can draw.
    init: function () {
      canvas = Module['canvas'] || document.getElementById('canvas');
      if (!canvas || !canvas.getContext) return false;
      ctx = canvas.getContext('2d', { alpha: false });
      if (!ctx) return false;
      // A canvas whose pixels the browser dropped is drawn whole again.
      canvas.addEventListener('contextrestored', function () {
        reset = true;
        state.alpha = -1;
        state.fill = -1;
        state.clipped = false;
      });
      // The stage changes size without the window doing so when the safe-area insets change.
      if (window.ResizeObserver && canvas.parentElement)
        new ResizeObserver(function () { shape.dirty = true; }).observe(canvas.parentElement);
      layout();
      listen();
      return true;
    },

    // Fits the canvas to the page, as each frame starts; returns its size in pixels as
    // width * 65536 + height.
    layout: function () {
      keepPace(pace.drewWhole);
      pace.drewWhole = false;
      layout();
      return canvas.width * 65536 + canvas.height;
    },

    // Moves up to max event triples into HEAPF32 at ptr; returns how many.
    takeEvents: function (ptr, max) {
      var n = Math.min(max, (events.length / 3) | 0), base = ptr >> 2;
      for (var i = 0; i < n * 3; ++i) HEAPF32[base + i] = events[i];
      events.splice(0, n * 3);
      return n;
    },

    newImage: function () { return freeImages.length ? freeImages.pop() : images.push(null) - 1; },
    releaseImage: function (h) {
      var c = images[h];
      if (c) { dropScaled(c); c.width = 0; c.height = 0; }  // hands the pixels back at once
      images[h] = null;
      freeImages.push(h);
    },
    // RGBA bytes, straight alpha, row 0 at the top; an opaque image needs no blending.
    uploadImage: function (h, ptr, w, hgt, opaque) {
      var c = images[h];
      if (c) dropScaled(c);
      if (!c || c.width !== w || c.height !== hgt || c.opaque !== opaque) {
        c = document.createElement('canvas');
        c.width = w;
        c.height = hgt;
        c.opaque = opaque;
        images[h] = c;
      }
      var g = c.getContext('2d', { alpha: !opaque });
      g.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * hgt * 4), w, hgt), 0, 0);
      return true;
    },

    draw: function (ptr, count, clearRgb) {
      var f = HEAPF32, o = ptr >> 2, g = ctx;
      for (var i = 0; i < count; ++i, o += STRIDE) {
        var kind = f[o];
        if (kind === REGION) {
          if (state.clipped) g.restore();
          state.clipped = f[o + 6] !== 1;
          if (!state.clipped) pace.drewWhole = true;
          if (state.clipped) {
            g.save();
            g.setTransform(1, 0, 0, 1, 0, 0);
            g.beginPath();
            g.rect(f[o + 2], f[o + 3], f[o + 4], f[o + 5]);
            g.clip();
          }
          g.setTransform(1, 0, 0, 1, 0, 0);
          g.globalAlpha = 1;
          state.alpha = 1;
          // Cleared, unless what comes first covers it (the sky does): one pass less.
          if (i + 1 < count && covers(f, o + STRIDE, f[o + 2], f[o + 3], f[o + 4], f[o + 5])) continue;
          g.fillStyle = fillFor(clearRgb);
          state.fill = clearRgb;
          g.fillRect(f[o + 2], f[o + 3], f[o + 4], f[o + 5]);
          continue;
        }
        var a = f[o + 12];
        if (a !== state.alpha) { g.globalAlpha = a; state.alpha = a; }
        g.setTransform(f[o + 6], f[o + 7], f[o + 8], f[o + 9], f[o + 10], f[o + 11]);
        if (kind === FILL) {
          var rgb = f[o + 13];
          if (rgb !== state.fill) { g.fillStyle = fillFor(rgb); state.fill = rgb; }
          g.fillRect(0, 0, 1, 1);
        } else {
          var img = images[f[o + 1]];
          if (!img) continue;
          var copy = scaledCopy(img, f, o);
          if (copy) {
            var cw = Math.round(f[o + 6] * f[o + 4]), ch = Math.round(f[o + 9] * f[o + 5]);
            g.setTransform(1, 0, 0, 1, f[o + 10], f[o + 11]);
            g.drawImage(copy.canvas, 0, 0, cw, ch, 0, 0, cw, ch);
          } else {
            g.drawImage(img, f[o + 2], f[o + 3], f[o + 4], f[o + 5], 0, 0, f[o + 4], f[o + 5]);
          }
        }
      }
      if (++scaled.frame % 60 === 0) sweepScaled();
      if (state.clipped) {
        g.restore();
        state.clipped = false;
        state.alpha = -1;
        state.fill = -1;
      }
    },

    // True once after the canvas was cleared behind the program's back (resized, restored).
    takeReset: function () {
      var r = reset;
      reset = false;
      return r;
    },

    // Waits for the canvas to be rasterised (the frame-time probe counts that work too).
    flush: function () { ctx.getImageData(0, 0, 1, 1); },

    storageAvailable: function () {
      if (storage() !== null) return true;
      storageFault(FAULT_STORE);
      return false;
    },
    // The phone's vibration (web_haptics.cpp). A browser may refuse a pulse (before the
    // player's first gesture, or in a frame it hides): the pulse is just not felt.
    canVibrate: function () { return 'vibrate' in navigator; },
    vibrate: function (ms) {
      try { navigator.vibrate(ms); } catch (e) { /* not felt */ }
    },
    // The next storage fault to tell the player of (FAULT_*), 0 when none waits.
    takeStorageFault: function () { return faults.waiting.length ? faults.waiting.shift() : 0; },
    // Every key with the prefix as "key\tvalue\n" lines (keys with a tab or a line break are skipped).
    storageDump: function (prefix) {
      var s = storage(), out = '';
      if (!s) return out;
      for (var i = 0; i < s.length; ++i) {
        var k = s.key(i);
        if (k === null || k.indexOf(prefix) !== 0) continue;
        var name = k.substring(prefix.length);
        if (/[\t\n]/.test(name)) continue;
        out += name + '\t' + String(s.getItem(k)).replace(/[\t\n]/g, ' ') + '\n';
      }
      return out;
    },
    storageSet: function (key, value) {
      var s = storage();
      if (!s) return false;
      try { s.setItem(key, String(value)); return true; } catch (e) { storageFault(FAULT_STORE_FULL); return false; }
    },

    persist: persist,
    // True from the page going away until it is shown again: no frames run meanwhile.
    hidden: function () { return hidden; },
    // For tests: true while a copy of the data folder to the browser storage is pending.
    syncBusy: function () { return sync.running || sync.again; },
    syncCount: function () { return sync.done; },
    audioState: function () { return audio.ctx ? audio.ctx.state : (audio.failed ? 'failed' : 'none'); },
    // Buffers the sound card took from the mixer.
    audioPulls: function () { return audio.pulls; },

    handFile: handFile,
    pickFile: pickFile,
    pictureBegin: pictureBegin,
    pictureEnd: pictureEnd,
  };

  function fillFor(rgb) {
    var s = fills[rgb];
    if (s === undefined) {
      var n = rgb | 0;
      s = fills[rgb] = 'rgb(' + ((n >> 16) & 255) + ',' + ((n >> 8) & 255) + ',' + (n & 255) + ')';
    }
    return s;
  }
})();
