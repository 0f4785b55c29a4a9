'use strict';
// The browser's host of the game library (halma.js / halma.wasm, see web/host/WebGame.cpp): a
// canvas that shows the frames, putting on it only the boxes that changed; the pointer and
// touches as the one finger; Escape and the browser's back button as the back key; typed text for
// the game's text fields; Web Audio for its sound (halma-sound.js); the profile (settings and the
// saved game) kept in the browser's storage (IndexedDB) across reloads; links in a new tab. The
// game itself, its toasts and its "Log out" button are the library's: nothing of the game is
// decided here.
//
// Address parameters: ?seed=N fixes the game's random seed; ?clock=virtual stops the page's own
// frame loop, so that a driver (the tests, the benchmark) advances the game by halmaPage.advance()
// on a virtual clock; ?broker=ws://HOST:PORT (or wss://, several separated by commas) plays rooms
// through that MQTT broker's WebSocket listener, as does a data-broker attribute on the page's
// <html> element. The account for it is asked once and kept in the profile.
(function () {
  const TOUCH = {BEGAN: 0, MOVED: 1, ENDED: 2, CANCELLED: 3};
  const RESULT_OK = 0;
  const RESULT_ENDED = 1;
  // The longest step after a stall, as the desktop's frame pacer allows.
  const MAX_STEP = 0.25;
  const FRAME = 1 / 60;
  // Surfaces above this many pixels are drawn smaller and stretched by the browser: the game
  // draws on the CPU.
  const MAX_PIXELS = 2560 * 1440;
  const PROFILE = '/profile';
  const SETTINGS = PROFILE + '/settings.ini';
  const LOG_LINES = 2000;

  const canvas = document.getElementById('game');
  const keyboard = document.getElementById('keyboard');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');
  const message = document.getElementById('message');
  const params = new URLSearchParams(location.search);
  const virtualClock = params.get('clock') === 'virtual';
  const brokers = params.get('broker') || document.documentElement.dataset.broker || '';

  const logLines = [];
  function log(line) {
    logLines.push(line);
    if (logLines.length > LOG_LINES) logLines.splice(0, logLines.length - LOG_LINES);
    console.log(line);
  }

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('Halma Nuvi needs WebAssembly, which this browser does not offer. ' +
                'Please open the page in a current Chromium, Firefox or Safari.');
    window.halmaPage = {failed: 'no WebAssembly'};
    return;
  }

  // ---- loading, with progress over the module and the content ----
  const progress = {wasm: [0, 0], data: [0, 0]};
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    if (total > 0) loadingBar.value = done / total;
  }

  // The module's bytes, fetched with progress where the server tells their length.
  async function fetchModule(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error('the game\'s module did not load (' + response.status + ')');
    const length = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !length) return response.arrayBuffer();
    progress.wasm = [0, length];
    const reader = response.body.getReader();
    const bytes = new Uint8Array(length);
    let at = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      if (at + value.length > bytes.length) throw new Error('the game\'s module is longer than told');
      bytes.set(value, at);
      at += value.length;
      progress.wasm[0] = at;
      showProgress();
    }
    return bytes.subarray(0, at);
  }

  let halma = null; // the module
  let call = null; // its functions
  let sound = null;
  let started = false;
  let ended = false;

  // ---- the profile in the browser's storage ----
  const storage = {mtime: 0, syncing: false, again: false, failed: false};
  function settingsTime() {
    try {
      return halma.FS.stat(SETTINGS).mtime.getTime();
    } catch (error) {
      return 0;
    }
  }
  // Copies the profile folder to IndexedDB; answers a promise that settles when it is stored.
  function storeProfile() {
    return new Promise((resolve) => {
      if (storage.syncing) {
        storage.again = true;
        resolve(false);
        return;
      }
      storage.syncing = true;
      halma.FS.syncfs(false, (error) => {
        storage.syncing = false;
        if (error && !storage.failed) {
          storage.failed = true;
          log('page: the browser did not store the profile (' + error + ')');
        }
        if (storage.again) {
          storage.again = false;
          storeProfile().then(resolve);
          return;
        }
        resolve(!error);
      });
    });
  }
  // The game writes its settings at the end of a step when they changed: stored soon after.
  function storeWhenChanged() {
    const time = settingsTime();
    if (time !== storage.mtime) {
      storage.mtime = time;
      storeProfile();
    }
  }

  // ---- the surface: the canvas's size in device pixels ----
  function surfaceSize() {
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    let width = Math.max(1, Math.round(rect.width * ratio));
    let height = Math.max(1, Math.round(rect.height * ratio));
    if (width * height > MAX_PIXELS) {
      const shrink = Math.sqrt(MAX_PIXELS / (width * height));
      width = Math.max(1, Math.floor(width * shrink));
      height = Math.max(1, Math.floor(height * shrink));
    }
    return [Math.min(width, 16384), Math.min(height, 16384)];
  }

  // ---- frames ----
  const context2d = canvas.getContext('2d', {alpha: false});
  let image = null; // ImageData over the module's frame
  function frameImage() {
    const width = canvas.width;
    const height = canvas.height;
    const buffer = halma.HEAPU8.buffer;
    if (!image || image.width !== width || image.height !== height || image.buffer !== buffer ||
        image.pointer !== call.pixels()) {
      const pointer = call.pixels();
      const pixels = new Uint8ClampedArray(buffer, pointer, width * height * 4);
      image = {data: new ImageData(pixels, width, height), width, height, buffer, pointer};
    }
    return image.data;
  }

  const timing = {step: 0, render: 0, put: 0, frames: 0, boxes: 0, pixels: 0};
  // Milliseconds from the page's navigation to its first frame on the canvas and to the
  // menu's first frame.
  const marks = {firstFrame: 0, firstMenu: 0};
  // Draws the game's frame and puts what changed on the canvas.
  function present() {
    if (!call.running()) return;
    const t0 = performance.now();
    const count = call.render();
    const t1 = performance.now();
    if (count < 0) {
      fail('the game could not draw: ' + call.lastError());
      return;
    }
    if (count > 0) {
      const data = frameImage();
      const boxes = new Int32Array(halma.HEAP32.buffer, call.boxes(), count * 4);
      for (let i = 0; i < count; i++) {
        const x = boxes[i * 4], y = boxes[i * 4 + 1], w = boxes[i * 4 + 2], h = boxes[i * 4 + 3];
        context2d.putImageData(data, 0, 0, x, y, w, h);
        timing.pixels += w * h;
      }
      timing.boxes += count;
      if (!marks.firstFrame) marks.firstFrame = performance.now();
      if (!marks.firstMenu && call.screen() === 'SceneMenu') marks.firstMenu = performance.now();
    }
    timing.render += t1 - t0;
    timing.put += performance.now() - t1;
  }

  function step(dt) {
    const t0 = performance.now();
    const result = call.step(dt);
    timing.step += performance.now() - t0;
    timing.frames++;
    if (result === RESULT_ENDED) {
      end();
      return false;
    }
    if (result !== RESULT_OK) {
      fail('the game stopped: ' + call.lastError());
      return false;
    }
    return true;
  }

  function followSize() {
    const [width, height] = surfaceSize();
    if (width === canvas.width && height === canvas.height) return;
    if (call.resize(width, height) !== RESULT_OK) {
      log('page: the game did not take the size ' + width + 'x' + height + ': ' + call.lastError());
      return;
    }
    // A new size clears the canvas; the game draws the next frame whole.
    canvas.width = width;
    canvas.height = height;
  }

  let last = 0;
  let sizeChanged = false;
  function loop(now) {
    if (ended) return;
    if (!virtualClock) requestAnimationFrame(loop);
    if (sizeChanged) {
      sizeChanged = false;
      followSize();
    }
    let dt = last ? (now - last) / 1000 : FRAME;
    last = now;
    if (dt <= 0) return;
    dt = Math.min(dt, MAX_STEP);
    if (!step(dt)) return;
    present();
    if (timing.frames % 30 === 0) storeWhenChanged();
  }

  function end() {
    ended = true;
    call.stop();
    storeProfile().then(() => {
      showMessage('The game has ended. Reload the page to play again.');
    });
  }

  function fail(text) {
    ended = true;
    log('page: ' + text);
    showMessage('Halma Nuvi stopped: ' + text);
  }

  // ---- input ----
  function surfacePoint(event) {
    const rect = canvas.getBoundingClientRect();
    return [(event.clientX - rect.left) * canvas.width / rect.width,
            (event.clientY - rect.top) * canvas.height / rect.height];
  }
  function firstTouch() {
    if (sound) sound.unlock();
  }
  const fingers = new Set();
  function onPointer(phase) {
    return (event) => {
      if (!started || ended) return;
      if (phase === TOUCH.BEGAN) {
        if (event.button !== undefined && event.button > 0) return; // the main button only
        firstTouch();
        fingers.add(event.pointerId);
        try { canvas.setPointerCapture(event.pointerId); } catch (error) { /* already gone */ }
      } else if (!fingers.has(event.pointerId)) {
        return; // a mouse moving with no button down
      }
      if (phase === TOUCH.ENDED || phase === TOUCH.CANCELLED) fingers.delete(event.pointerId);
      event.preventDefault();
      const [x, y] = surfacePoint(event);
      call.touch(phase, event.pointerId, x, y);
      // A tap on a text field shows the keyboard from inside this touch: focused here, where
      // the browser lets a page open a phone's keyboard.
      if (phase === TOUCH.ENDED && keyboardShown) keyboard.focus({preventScroll: true});
    };
  }
  canvas.addEventListener('pointerdown', onPointer(TOUCH.BEGAN));
  canvas.addEventListener('pointermove', onPointer(TOUCH.MOVED));
  canvas.addEventListener('pointerup', onPointer(TOUCH.ENDED));
  canvas.addEventListener('pointercancel', onPointer(TOUCH.CANCELLED));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  let keyboardShown = false;
  function showKeyboard(shown) {
    keyboardShown = shown;
    if (shown) {
      keyboard.value = '';
      keyboard.focus({preventScroll: true});
    } else if (document.activeElement === keyboard) {
      keyboard.blur();
      canvas.focus({preventScroll: true});
    }
  }

  function back() {
    if (started && !ended) call.back();
  }

  // Physical keys: Escape is back; while a field has the keyboard, text, Backspace and Enter go
  // to it. Keys a phone's keyboard sends as "Unidentified" come as input events below.
  window.addEventListener('keydown', (event) => {
    if (!started || ended) return;
    firstTouch();
    if (event.key === 'Escape') {
      event.preventDefault();
      if (!event.repeat) back();
      return;
    }
    if (!keyboardShown || event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === 'Backspace') {
      event.preventDefault();
      call.deleteBackward();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      call.text('\n');
    } else if (event.key.length > 0 && [...event.key].length === 1) {
      event.preventDefault();
      call.text(event.key);
    }
  });
  keyboard.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (!keyboardShown || !started || ended) return;
    if (event.inputType === 'deleteContentBackward') call.deleteBackward();
    else if (event.inputType === 'insertLineBreak') call.text('\n');
    else if (event.data) call.text(event.data);
  });

  // The browser's back button: one entry of the page's own in the history, put back each time.
  function holdHistory() {
    history.pushState({halma: true}, '');
  }
  window.addEventListener('popstate', () => {
    back();
    holdHistory();
  });

  window.addEventListener('resize', () => { sizeChanged = true; });
  window.addEventListener('orientationchange', () => { sizeChanged = true; });
  document.addEventListener('visibilitychange', () => {
    if (!started || ended) return;
    if (document.hidden) {
      call.background();
      storeProfile();
    } else {
      call.foreground();
      last = 0;
    }
  });
  window.addEventListener('pagehide', () => {
    if (started && !ended) storeProfile();
  });

  // False when the browser opened nothing (a blocked pop-up). The new tab gets no way back to
  // this page.
  function openUrl(url) {
    const opened = window.open(url, '_blank');
    if (!opened) return false;
    opened.opener = null;
    return true;
  }

  // ---- the account for the room server ----
  const accountForm = document.getElementById('account');
  function askAccount() {
    accountForm.hidden = false;
    document.getElementById('account-user').focus();
  }
  // 1 when the account was taken (stored in the profile, rooms start), else the reason.
  function setAccount(user, password) {
    if (call.setAccount(user, password) === 1) {
      accountForm.hidden = true;
      canvas.focus({preventScroll: true});
      return true;
    }
    return call.lastError();
  }
  accountForm.addEventListener('submit', (event) => {
    event.preventDefault();
    const answer = setAccount(document.getElementById('account-user').value,
                              document.getElementById('account-password').value);
    document.getElementById('account-password').value = '';
    document.getElementById('account-problem').textContent = answer === true ? '' : answer;
  });
  document.getElementById('account-later').addEventListener('click', () => {
    accountForm.hidden = true;
    canvas.focus({preventScroll: true});
  });
  // Keys typed into the form are the form's, not the game's.
  accountForm.addEventListener('keydown', (event) => event.stopPropagation());

  // ---- start ----
  function seed() {
    const fixed = params.get('seed');
    if (fixed !== null && /^[0-9]+$/.test(fixed)) return Number(fixed) >>> 0;
    const random = new Uint32Array(1);
    crypto.getRandomValues(random);
    return random[0];
  }

  function bind(module) {
    const c = (name, result, args) => module.cwrap(name, result, args);
    return {
      start: c('web_start', 'number', ['number', 'number', 'number', 'string']),
      lastError: c('web_last_error', 'string', []),
      step: c('web_step', 'number', ['number']),
      render: c('web_render', 'number', []),
      pixels: c('web_pixels', 'number', []),
      boxes: c('web_boxes', 'number', []),
      running: c('web_running', 'number', []),
      resize: c('web_resize', 'number', ['number', 'number']),
      touch: c('web_touch', 'number', ['number', 'number', 'number', 'number']),
      back: c('web_back', 'number', []),
      text: c('web_text', 'number', ['string']),
      deleteBackward: c('web_delete_backward', 'number', []),
      background: c('web_background', 'number', []),
      foreground: c('web_foreground', 'number', []),
      stop: c('web_stop', 'number', []),
      screen: c('web_screen', 'string', []),
      hasNode: c('web_has_node', 'number', ['string']),
      labelText: c('web_label_text', 'string', ['string']),
      inputReady: c('web_input_ready', 'number', []),
      touchDesign: c('web_touch_design', 'number', ['number', 'number', 'number']),
      boardReport: c('web_board_report', 'string', []),
      setAutoplay: c('web_set_autoplay', 'number', ['number']),
      needsAccount: c('web_needs_account', 'number', []),
      setAccount: c('web_set_account', 'number', ['string', 'string']),
    };
  }

  const moduleConfig = {
    page: {
      log,
      showKeyboard,
      openUrl,
      sound: null, // set below, once the module can read its files
      mqtt: null, // the broker link's client, set below
    },
    print: log,
    printErr: log,
    locateFile: (path) => path,
    setStatus: (text) => {
      // The content's download: "Downloading data... (loaded/total)".
      const numbers = /\((\d+)\/(\d+)\)/.exec(text);
      if (numbers) {
        progress.data = [Number(numbers[1]), Number(numbers[2])];
        showProgress();
      }
    },
    instantiateWasm: (imports, done) => {
      fetchModule('halma.wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => done(result.instance, result.module))
        .catch((error) => fail(String(error.message || error)));
      return {};
    },
    preRun: [(module) => {
      // The profile folder lives in IndexedDB: read back before the game starts.
      module.FS.mkdir(PROFILE);
      module.FS.mount(module.IDBFS, {}, PROFILE);
      module.addRunDependency('profile');
      module.FS.syncfs(true, (error) => {
        if (error) log('page: the browser has no stored profile to read (' + error + ')');
        module.removeRunDependency('profile');
      });
    }],
  };

  const ready = new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'halma.js';
    script.onerror = () => reject(new Error('the game\'s script did not load'));
    script.onload = () => {
      createHalma(moduleConfig).then(resolve, reject);
    };
    document.body.appendChild(script);
  }).then((module) => {
    halma = module;
    call = bind(module);
    sound = new HalmaSound((name) => module.FS.readFile('/resources/' + name), log);
    module.page.sound = sound;
    module.page.mqtt = new HalmaMqtt(module, log);
    const [width, height] = surfaceSize();
    canvas.width = width;
    canvas.height = height;
    if (call.start(width, height, seed(), brokers) !== RESULT_OK) throw new Error(call.lastError());
    started = true;
    if (call.needsAccount()) askAccount();
    storage.mtime = settingsTime();
    loading.hidden = true;
    holdHistory();
    canvas.focus({preventScroll: true});
    if (!virtualClock) requestAnimationFrame(loop);
    return true;
  }).catch((error) => {
    fail(String(error.message || error));
    return false;
  });

  // ---- the driver's view, for tests, the benchmark and the curious ----
  // Game time passes only when asked on the virtual clock; each frame is 1/60 s.
  function advance(seconds, until) {
    followSize();
    const frames = Math.max(1, Math.round(seconds / FRAME));
    for (let i = 0; i < frames && !ended; i++) {
      if (!step(FRAME)) break;
      if (until && until()) break;
    }
    if (!ended) {
      present();
      storeWhenChanged();
    }
  }
  // The page's frames timed part by part, for the benchmark (bench/web): `frames` frames of
  // 1/60 s, each stepped, drawn and put on the canvas; milliseconds a frame.
  function benchFrames(frames) {
    let stepTime = 0, renderTime = 0, putTime = 0, boxes = 0, pixels = 0;
    for (let i = 0; i < frames && !ended; i++) {
      const before = {...timing};
      step(FRAME);
      present();
      stepTime += timing.step - before.step;
      renderTime += timing.render - before.render;
      putTime += timing.put - before.put;
      boxes += timing.boxes - before.boxes;
      pixels += timing.pixels - before.pixels;
    }
    return {step: stepTime / frames, render: renderTime / frames, put: putTime / frames,
            frame: (stepTime + renderTime + putTime) / frames, boxes: boxes / frames,
            pixels: pixels / frames};
  }
  // One copy of the frame's RGBA bytes within the page, the yardstick; milliseconds a copy.
  function benchCopy(copies) {
    const bytes = canvas.width * canvas.height * 4;
    const from = new Uint8Array(halma.HEAPU8.buffer, call.pixels(), bytes);
    const to = new Uint8Array(bytes);
    let check = 0;
    const t0 = performance.now();
    for (let i = 0; i < copies; i++) {
      to.set(from);
      check += to[i % bytes];
    }
    const each = (performance.now() - t0) / copies;
    return check >= 0 ? each : 0;
  }

  window.halmaPage = {
    ready,
    logLines,
    timing,
    marks,
    benchFrames,
    benchCopy,
    // Bytes of the module's memory, and of the page's JavaScript heap where the browser tells.
    memory: () => ({wasm: halma.HEAPU8.buffer.byteLength,
                    js: performance.memory ? performance.memory.usedJSHeapSize : 0}),
    advance,
    // Steps until `name` is a node of the screen and input is taken, at most `seconds`; true
    // when it came.
    waitNode: (name, seconds) => {
      const has = () => call.hasNode(name) === 1 && call.inputReady() === 1;
      if (has()) return true;
      advance(seconds, has);
      return has();
    },
    // Steps until the running screen is `name` (a class name) and input is taken, at most
    // `seconds`.
    waitScreen: (name, seconds) => {
      const shows = () => call.screen() === name && call.inputReady() === 1;
      if (shows()) return true;
      advance(seconds, shows);
      return shows();
    },
    tap: (x, y) => {
      call.touchDesign(TOUCH.BEGAN, x, y);
      advance(FRAME);
      call.touchDesign(TOUCH.ENDED, x, y);
    },
    screen: () => call.screen(),
    hasNode: (name) => call.hasNode(name) === 1,
    labelText: (name) => call.labelText(name),
    inputReady: () => call.inputReady() === 1,
    boardReport: () => call.boardReport(),
    setAutoplay: (on) => call.setAutoplay(on ? 1 : 0),
    needsAccount: () => call.needsAccount() === 1,
    setAccount,
    back,
    text: (text) => call.text(text),
    storeProfile: () => storeProfile(),
    sound: () => (sound ? sound.state() : null),
    keyboardShown: () => keyboardShown,
    ended: () => ended,
    surface: () => [canvas.width, canvas.height],
    module: () => halma,
  };
})();
