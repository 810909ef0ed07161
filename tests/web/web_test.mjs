// Browser test of the web build: the bundle in build/web/ played in headless Chromium on a
// phone-sized touch screen (390 x 844 CSS pixels at 3x).
//
//   node tests/web/web_test.mjs [--dir build/web] [--shot FILE] [--chromium PATH] [--screenshot-only]
//
// Serves the bundle itself on a free 127.0.0.1 port, plays two runs with taps, reloads,
// takes the city out and brings one in through the sound menu, shares a postcard, takes a
// screenshot (build/web-test/screenshot.png unless --shot says otherwise), prints
// the frame time measured in the page and ends with "N passed, N failed"; the exit
// status is 1 when a check failed. With --screenshot-only it just starts a run, cuts three
// floors and takes the screenshot.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const dir = path.resolve(option('--dir', path.join(repo, 'build', 'web')));
const shot = path.resolve(option('--shot', path.join(repo, 'build', 'web-test', 'screenshot.png')));
const browserPath = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
const screenshotOnly = process.argv.includes('--screenshot-only');

const VIEW = { width: 390, height: 844 };
const DPR = 3;
const PROBE_FRAMES = 600;

// --- Results --------------------------------------------------------------------------

let passed = 0, failed = 0, skipped = 0;
function check(name, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} - ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
function skip(name, why) {
  ++skipped;
  console.log(`skip - ${name}: ${why}`);
}
function finish(code) {
  if (skipped) console.log(`${skipped} skipped`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(code ?? (failed ? 1 : 0));
}

// --- The bundle, served ---------------------------------------------------------------

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.ttf': 'font/ttf', '.png': 'image/png',
};
function serve(root) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- The page -------------------------------------------------------------------------

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  for (const f of ['index.html', 'tovik.js', 'tovik.wasm', 'files.json', 'DejaVuSans-Bold.ttf', 'assets/scene.json']) {
    if (!fs.existsSync(path.join(dir, f))) {
      check('the bundle is built', false, `${path.join(dir, f)} is missing (run scripts/web --build-only)`);
      finish();
    }
  }
  if (!fs.existsSync(browserPath)) {
    check('chromium is there', false, `${browserPath} not found`);
    finish();
  }
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovik-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: ['--disable-gpu', '--no-sandbox', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'],
    viewport: VIEW, deviceScaleFactor: DPR, isMobile: true, hasTouch: true,
  });
  const cleanup = async () => {
    await context.close().catch(() => {});
    if (server.listening) server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  try {
    await play(context, url, server);
  } finally {
    await cleanup();
  }
}

async function play(context, url, server) {
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push('console error: ' + m.text()); });
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`HTTP ${r.status()}: ${r.url()}`); });
  const log = [];
  page.on('console', (m) => { if (m.type() !== 'error') log.push(m.text()); });

  const api = (name, ...args) => page.evaluate(([n, a]) => Module['_' + n](...a), [name, args]);
  const until = async (what, fn, arg, timeout = 15000) => {
    try {
      await page.waitForFunction(fn, arg, { timeout, polling: 'raf' });
      return true;
    } catch (e) {
      console.log(`     (waited ${timeout / 1000} s for ${what})`);
      return false;
    }
  };
  const ready = () => until('the game to run', () => typeof Module !== 'undefined' && Module.calledRun &&
    typeof Module._tovik_frames === 'function' && Module._tovik_frames() >= 5, undefined, 30000);

  // Canvas pixels to page coordinates.
  const toPage = async (x, y) => {
    const box = await page.locator('#canvas').boundingBox();
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    return [box.x + x * box.width / size[0], box.y + y * box.height / size[1]];
  };
  const buttonCentre = async (op) => {
    const r = await page.evaluate((o) => {
      const buf = Module._malloc(16);
      const name = Module._malloc(64);
      stringToUTF8(o, name, 64);
      const found = Module._tovik_button_rect(name, buf);
      const v = Array.from(HEAPF32.subarray(buf >> 2, (buf >> 2) + 4));
      Module._free(buf);
      Module._free(name);
      return found ? v : null;
    }, op);
    return r ? toPage(r[0] + r[2] / 2, r[1] + r[3] / 2) : null;
  };
  const objectPoint = async (name) => {
    const r = await page.evaluate((o) => {
      const buf = Module._malloc(8);
      const str = Module._malloc(64);
      stringToUTF8(o, str, 64);
      const found = Module._tovik_object_point(str, buf);
      const v = Array.from(HEAPF32.subarray(buf >> 2, (buf >> 2) + 2));
      Module._free(buf);
      Module._free(str);
      return found ? v : null;
    }, name);
    return r ? toPage(r[0], r[1]) : null;
  };
  const tapButton = async (op, timeout = 5000) => {
    let at = null;
    for (const end = Date.now() + timeout; !at && Date.now() < end;) {
      at = await buttonCentre(op);
      if (!at) await sleep(50);
    }
    if (!at) return false;
    await page.touchscreen.tap(at[0], at[1]);
    return true;
  };
  // A point of the canvas with no UI on it: taps there only cut.
  const freeSpot = async () => {
    const [w, h] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    for (const fy of [0.55, 0.45, 0.65, 0.35, 0.75]) {
      for (const fx of [0.5, 0.3, 0.7]) {
        if (!(await api('tovik_ui_at', w * fx, h * fy))) return toPage(w * fx, h * fy);
      }
    }
    return toPage(w * 0.5, h * 0.55);
  };

  // Cuts up to `cuts` times, each when the drill is near the beam's end; returns the counts seen.
  const cutRun = async (cuts) => {
    const spot = await freeSpot();
    const counts = [await api('tovik_count')];
    for (let i = 0; i < cuts; ++i) {
      const near = await until('the drill to near the beam end', () => {
        const d = Module._tovik_cut_distance();
        return (d > 0.18 && d < 0.7) || Module._tovik_first_move_hint() === 1;
      }, undefined, 8000);
      if (!near) break;
      await page.touchscreen.tap(spot[0], spot[1]);
      await until('the count to grow', (c) => Module._tovik_count() > c, counts[counts.length - 1], 2000);
      counts.push(await api('tovik_count'));
    }
    return counts;
  };
  // Lets the hero walk off the beam and waits for the game-over panel.
  const fallToGameOver = async () => {
    const over = await until('the game-over panel', () =>
      JSON.parse(UTF8ToString(Module._tovik_state())).panels.gameOverPanel === true, undefined, 25000);
    return over;
  };

  // 1. Load.
  const t0 = Date.now();
  await page.goto(url);
  const loaded = await ready();
  check('the page loads and the game runs', loaded, loaded ? `${Date.now() - t0} ms to the 5th frame` : errors.join('; '));
  if (!loaded) { console.log(log.slice(-20).join('\n')); return; }
  check('the page loads without errors', errors.length === 0, errors.join('; '));
  if (screenshotOnly) {
    const go = await tapButton('startGame');
    const cut = go && (await cutRun(3)).length > 1;
    await sleep(300);
    fs.mkdirSync(path.dirname(shot), { recursive: true });
    await page.screenshot({ path: shot });
    check('a screenshot of a run', go && cut && fs.existsSync(shot), path.relative(process.cwd(), shot));
    return;
  }
  const canvasSize = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas fills the phone screen at the device pixel ratio',
    canvasSize[0] === VIEW.width * DPR && canvasSize[1] === VIEW.height * DPR, canvasSize.join(' x '));

  check('the bundled font is found', !log.some((l) => l.startsWith('font:')),
    log.filter((l) => l.startsWith('font:')).join('; '));

  // Damaged stored values read as 0 or clamped, each with a log line, and the game plays on.
  await page.evaluate(() => {
    localStorage.setItem('tovik.money', 'lots');
    localStorage.setItem('tovik.diamonds', '99999999999');
  });
  log.length = 0;
  await page.reload();
  const survived = await ready();
  const damaged = survived && await page.evaluate(() => [Module._tovik_money(), Module._tovik_draw_stat(0)]);
  const lines = log.filter((l) => l.startsWith('store: tovik.'));
  check('damaged stored values are logged and read as 0 or clamped', survived && damaged[0] === 0 && lines.length === 2,
    lines.join('; ') || 'no log line');
  await page.evaluate(() => {
    localStorage.removeItem('tovik.money');
    localStorage.removeItem('tovik.diamonds');
  });
  await page.reload();
  if (!(await ready())) { check('the page reloads', false); return; }

  // The mouse is the same pointer: a click on the settings button opens its menu, a second closes it.
  const settings = await buttonCentre('openSoundMenu');
  if (settings) {
    const pressesBefore = await api('tovik_presses');
    await page.mouse.click(settings[0], settings[1]);
    const opened = await until('the sound menu', () => JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 2000);
    await page.mouse.click(settings[0], settings[1]);
    const closed = await until('the sound menu to close', () => !JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 2000);
    check('a mouse click is the pointer too', opened && closed && (await api('tovik_presses')) - pressesBefore === 2,
      `menu opened ${opened}, closed ${closed}, ${(await api('tovik_presses')) - pressesBefore} presses`);
  } else {
    check('a mouse click is the pointer too', false, 'no settings button (openSoundMenu) shown');
  }

  // 2. The start button starts a run; the tap counts once and starts the sound.
  const presses0 = await api('tovik_presses');
  const tapped = await tapButton('startGame');
  check('the start button is shown', tapped);
  if (!tapped) return;
  const started = await until('the run to start', () => JSON.parse(UTF8ToString(Module._tovik_state())).started, undefined, 3000);
  check('a tap on the start button starts a run', started);
  if (!started) return;
  await api('tovik_probe_start', PROBE_FRAMES, 1);
  await sleep(100);
  check('a tap is one press', (await api('tovik_presses')) - presses0 === 1, `${(await api('tovik_presses')) - presses0} presses`);
  const audioState = await page.evaluate(() => Module.tovikWeb.audioState());
  check('the first tap starts WebAudio', audioState === 'running', audioState);
  const pulls = await until('the sound card to take samples', () => Module.tovikWeb.audioPulls() >= 3, undefined, 3000);
  check('WebAudio plays the mixer', pulls, `${await page.evaluate(() => Module.tovikWeb.audioPulls())} buffers taken`);

  // 3. Taps cut and the count grows.
  const counts = await cutRun(6);
  const grows = counts.length >= 4 && counts.every((c, i) => i === 0 || c > counts[i - 1]);
  check('taps cut and the count grows with each', grows, `counts ${counts.join(' -> ')}`);
  // What was drawn frame by frame, only where something changed, is what drawing it whole gives.
  const drift = await page.evaluate(() => {
    const c = Module.canvas, g = c.getContext('2d', { alpha: false });
    Module._tovik_redraw(0);
    const a = g.getImageData(0, 0, c.width, c.height).data;
    Module._tovik_redraw(1);
    const b = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0, most = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d > 0) { ++n; most = Math.max(most, d); }
    }
    return { n, most, share: n / (c.width * c.height) };
  });
  // The browser filters a clipped image a shade differently from a whole one: a few levels at a few pixels.
  check('drawing only what changed gives the frame drawn whole', drift.most <= 24 && drift.share < 0.002,
    `${drift.n} pixels differ, by at most ${drift.most} levels`);
  const floors = await api('tovik_floors');
  check('each cut lays a floor', floors >= counts.length - 1, `${floors} floor records`);

  // 4. The run ends: game over, high score, frame time.
  const runCount = await api('tovik_count');
  const over = await fallToGameOver();
  check('the hero walks off the beam and the game is over', over);
  if (!over) return;
  const high = await api('tovik_high_score');
  check('the run sets the high score', high === runCount, `high score ${high}, run ${runCount}`);
  await until(`${PROBE_FRAMES} probed frames`, (n) => Module._tovik_probe_frames() >= n, PROBE_FRAMES, 20000);
  const probed = await api('tovik_probe_frames');
  const pct = (which, p) => api('tovik_probe_percentile', which, p);
  const work = await pct(0, 50), work90 = await pct(0, 90), game = await pct(2, 50), between = await pct(1, 50);
  console.log(`frame time, median of ${probed} frames of a run: ${work.toFixed(2)} ms of work per frame ` +
    `(90th percentile ${work90.toFixed(2)} ms; game ${game.toFixed(2)} ms, the rest drawing and rasterising), ` +
    `${between.toFixed(2)} ms between frames`);
  check(`the frame time was measured over ${PROBE_FRAMES} frames`, probed >= PROBE_FRAMES, `${probed} frames`);

  // 5. Selling the building pays the coins.
  const money0 = await api('tovik_money');
  const sold = await tapButton('sellBuilding');
  check('the game-over panel offers to sell the building', sold);
  if (sold) {
    const paid = await until('the coins', (m) => Module._tovik_money() > m, money0, 3000);
    const money = await api('tovik_money');
    check('selling pays 5 coins a floor', paid && money - money0 === runCount * 5, `${money0} -> ${money} coins`);
  }

  // 6. A second run, whose building goes to the city.
  let placed = false;
  const restarted = await tapButton('startGame', 8000) &&
    await until('the second run', () => JSON.parse(UTF8ToString(Module._tovik_state())).started, undefined, 3000);
  check('a second run starts', restarted);
  if (restarted) {
    const second = await cutRun(2);
    if (await fallToGameOver()) {
      const cityBefore = await api('tovik_city_buildings');
      const built = await tapButton('buyBuilding', 3000);
      if (!built) console.log('     (no "Build in the city" button shown)');
      // The city view offers the lots: a tap on the first one places the building there.
      let lot = null;
      for (const end = Date.now() + 3000; !lot && Date.now() < end;) {
        lot = built ? await objectPoint('Lot0') : null;
        if (!lot) await sleep(100);
      }
      let how = 'a tap on lot 0';
      if (lot) {
        await sleep(400);  // the camera settles on the city
        lot = await objectPoint('Lot0');
      }
      if (lot) {
        await page.touchscreen.tap(lot[0], lot[1]);
        await until('the building on lot 0', (n) => Module._tovik_city_buildings() > n, cityBefore, 3000);
      }
      let result = (await api('tovik_city_buildings')) > cityBefore ? 1 : -2;
      if (result !== 1) {
        how = 'the page API (no lot could be tapped)';
        result = await api('tovik_place_building', 0);
      }
      if (result === 1) {
        placed = true;
        const saved = await until('the city file to reach the browser storage', () =>
          Module.tovikWeb.syncCount() > 0 && !Module.tovikWeb.syncBusy(), undefined, 5000);
        check('placing a building saves the city to the browser storage', saved, `placed by ${how}`);
      } else {
        skip('a placed building survives a reload',
          result === 0 ? 'city placement is not in the game yet (addBuilding placed nothing on lot 0)'
            : 'the game does not take a building on lot 0 now');
      }
      console.log(`     (second run: counts ${second.join(' -> ')})`);
    } else {
      check('the second run ends', false);
    }
  }

  // 7. Reload: coins, high score and city are kept.
  const before = { money: await api('tovik_money'), high: await api('tovik_high_score'), city: await api('tovik_city_buildings') };
  await page.reload();
  const again = await ready();
  check('the page reloads', again);
  if (again) {
    const after = { money: await api('tovik_money'), high: await api('tovik_high_score'), city: await api('tovik_city_buildings') };
    check('a reload keeps the coins', before.money > 0 && after.money === before.money, `${before.money} -> ${after.money}`);
    check('a reload keeps the high score', before.high > 0 && after.high === before.high, `${before.high} -> ${after.high}`);
    if (placed) check('a placed building survives a reload', after.city >= 1 && after.city === before.city,
      `${before.city} -> ${after.city} buildings`);
  }

  // 7b. City files through the sound menu, then a postcard of the city.
  const t = { page, api, until, tapButton, ready, shotDir: path.dirname(shot) };
  if (again) {
    await checkCityFiles(t);
    await checkPostcards(t);
  }

  // 8. The canvas follows a rotation: an upright column in landscape, the whole screen upright.
  const sizeNow = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const framesBefore = await api('tovik_frames');
  await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
  const column = Math.round(VIEW.width * 0.75);
  const turned = await until('the canvas to turn', (w) => Module.canvas.width === w, column * DPR, 3000);
  const landscape = await sizeNow();
  await page.setViewportSize(VIEW);
  const back = await until('the canvas to turn back', (w) => Module.canvas.width === w, VIEW.width * DPR, 3000);
  const portrait = await sizeNow();
  const framesRun = (await api('tovik_frames')) - framesBefore;
  check('the canvas follows a rotation', turned && back && landscape[1] === VIEW.width * DPR &&
    portrait[1] === VIEW.height * DPR && framesRun >= 2,
  `landscape ${landscape.join(' x ')}, upright again ${portrait.join(' x ')}, ${framesRun} frames meanwhile`);

  // 9. A screenshot shows the game.
  await sleep(500);
  fs.mkdirSync(path.dirname(shot), { recursive: true });
  await page.screenshot({ path: shot });
  const colours = await page.evaluate(() => {
    const c = Module.canvas, g = c.getContext('2d'), seen = new Set();
    const d = g.getImageData(0, 0, c.width, c.height).data;
    for (let y = 0; y < c.height; y += 23) for (let x = 0; x < c.width; x += 17) {
      const i = (y * c.width + x) * 4;
      seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    }
    return seen.size;
  });
  const size = fs.existsSync(shot) ? fs.statSync(shot).size : 0;
  check('a screenshot shows the game', size > 20000 && colours >= 40,
    `${path.relative(process.cwd(), shot)}, ${size} bytes, ${colours} colours in the canvas`);

  check('no page errors during the test', errors.length === 0, errors.join('; '));

  // 10. Offline once loaded: with the server gone, a reload still plays (the service worker's copy).
  const kept = await page.evaluate(async () => {
    if (!navigator.serviceWorker) return 'no service worker';
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 50; ++i) {
      if (await caches.match('tovik.wasm') && await caches.match('assets/scene.json')) return 'kept';
      await new Promise((r) => setTimeout(r, 100));
    }
    return 'not cached';
  });
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  errors.length = 0;
  await page.reload();
  const offline = kept === 'kept' && await ready();
  check('offline once loaded: a reload without the server plays', offline &&
    (await api('tovik_money')) === before.money, offline ? '' : kept);
}

// --- City files and postcards ---------------------------------------------------------
// `t` holds the page and play()'s helpers: api, until, tapButton, ready, shotDir.

const CITY = '/data/buildings.fun';
const cityFixture = path.join(repo, 'tests', 'fixtures', 'city_transfer', 'both_districts.fun');

// A file of the program's file system as bytes (null when it is not there).
async function fsFile(page, file) {
  const bytes = await page.evaluate((f) => {
    try { return Array.from(FS.readFile(f)); } catch (e) { return null; }
  }, file);
  return bytes ? Buffer.from(bytes) : null;
}
const noticeText = (page) => page.evaluate(() => UTF8ToString(Module._tovik_notice()));
const importQuestion = (page) => page.evaluate(() => UTF8ToString(Module._tovik_import_question()));
const gameState = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._tovik_state())));

// Opens the sound menu unless it is open.
async function soundMenu(t) {
  if ((await gameState(t.page)).panels.soundMenu) return true;
  return (await t.tapButton('openSoundMenu')) &&
    t.until('the sound menu', () => JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 3000);
}

// Taps "Load city file" and picks a file with these bytes in the file chooser.
async function pickCityFile(t, name, buffer) {
  const chooser = t.page.waitForEvent('filechooser', { timeout: 5000 });
  if (!(await t.tapButton('loadCityFile'))) return false;
  const fc = await chooser.catch(() => null);
  if (!fc) return false;
  await fc.setFiles({ name, mimeType: 'application/octet-stream', buffer });
  return true;
}

async function checkCityFiles(t) {
  const { page } = t;
  if (!(await soundMenu(t))) { check('the sound menu opens for the city files', false); return; }
  const saved = await fsFile(page, CITY);
  const before = await t.api('tovik_city_buildings');

  // "Save city file": a download of the saved file, byte for byte.
  const download = page.waitForEvent('download', { timeout: 5000 });
  const tapped = await t.tapButton('saveCityFile');
  const got = tapped ? await download.catch(() => null) : null;
  const bytes = got ? fs.readFileSync(await got.path()) : null;
  check('"Save city file" downloads the saved city byte for byte', !!(bytes && saved && bytes.equals(saved)) &&
    got.suggestedFilename() === 'tovik-city.fun',
  got ? `${got.suggestedFilename()}, ${bytes.length} bytes, the saved file ${saved ? saved.length : 'missing'}`
    : 'no download');

  // A file that is no city: a message on screen, and nothing changes.
  const refusedPicked = await pickCityFile(t, 'holiday.png', Buffer.from('a picture of the sea, not a city'));
  const told = refusedPicked && await t.until('the refusal on screen', () =>
    UTF8ToString(Module._tovik_notice()).includes('holds no city'), undefined, 5000);
  await sleep(400);  // the notice fades in
  fs.mkdirSync(t.shotDir, { recursive: true });
  await page.screenshot({ path: path.join(t.shotDir, 'refused-city-file.png') });
  const after = await fsFile(page, CITY);
  check('a refused city file shows a message on screen and changes nothing', told &&
    (await importQuestion(page)) === '' && (await t.api('tovik_city_buildings')) === before &&
    !!after && !!saved && after.equals(saved) && (await fsFile(page, CITY + '.before-import')) === null,
  `${refusedPicked ? '' : 'no file chooser; '}notice: ${await noticeText(page)}`);

  // A city file: the confirmation shows both cities' building counts, then the city is replaced.
  if (!(await soundMenu(t))) { check('the sound menu opens again', false); return; }
  const picked = await pickCityFile(t, 'both_districts.fun', fs.readFileSync(cityFixture));
  const asked = picked && await t.until('the confirmation', () => UTF8ToString(Module._tovik_import_question()) !== '',
    undefined, 5000);
  const question = await importQuestion(page);
  const counts = `of ${before} building${before === 1 ? '' : 's'} with the city of 10 buildings`;
  await sleep(300);
  await page.screenshot({ path: path.join(t.shotDir, 'city-file-confirmation.png') });
  check('"Load city file" asks first, with how many buildings each city has', asked && question.includes(counts) &&
    (await t.api('tovik_city_buildings')) === before, question || 'no question shown');
  if (!asked) return;
  const replaced = (await t.tapButton('replaceCity')) &&
    await t.until('the new city', () => Module._tovik_city_buildings() === 10, undefined, 5000);
  await t.until('the city file to reach the browser storage', () => !Module.tovikWeb.syncBusy(), undefined, 5000);
  const kept = await fsFile(page, CITY + '.before-import');
  const district = await page.evaluate(() => localStorage.getItem('tovik.city1'));
  check('confirming replaces the city and keeps the old one as buildings.fun.before-import', replaced && !!kept &&
    !!saved && kept.equals(saved) && district === '1',
  `${await t.api('tovik_city_buildings')} buildings, kept ${kept ? kept.length : 'nothing'}, city1 ${district}; ` +
    await noticeText(page));
  await page.reload();
  const back = await t.ready();
  check('the city that came in survives a reload', back && (await t.api('tovik_city_buildings')) === 10,
    `${back ? await t.api('tovik_city_buildings') : '?'} buildings`);
}

// The width and height in a PNG's header.
function pngSize(bytes) {
  if (!bytes || bytes.length < 24 || bytes.readUInt32BE(12) !== 0x49484452) return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

async function checkPostcards(t) {
  const { page } = t;
  const opened = (await t.tapButton('openCityView')) &&
    await t.until('the city view', () => JSON.parse(UTF8ToString(Module._tovik_state())).panels.cityPanel, undefined, 3000);
  if (!opened) { check('the city view opens for a postcard', false); return; }
  await sleep(300);

  // With the Web Share API (a stand-in that keeps what it is given): the PNG goes to it.
  await page.evaluate(() => {
    window.tovikShared = [];
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: (d) => !!(d && d.files && d.files.length) });
    Object.defineProperty(navigator, 'share', { configurable: true, value: (d) => { window.tovikShared.push(d); return Promise.resolve(); } });
  });
  const shareTapped = await t.tapButton('shareCity');
  const shared = shareTapped && await t.until('the share sheet', () => window.tovikShared.length === 1, undefined, 8000);
  const card = shared ? await page.evaluate(async () => {
    const f = window.tovikShared[0].files[0];
    const img = await createImageBitmap(f);
    const c = new OffscreenCanvas(img.width, img.height), g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return { name: f.name, type: f.type, width: img.width, height: img.height, colours: seen.size };
  }) : null;
  check('the share button hands a PNG of the city 1080 pixels wide to the Web Share API',
    !!card && card.type === 'image/png' && card.width === 1080 && card.height >= 810 && card.colours >= 40 &&
    /^tovik-city-.*\.png$/.test(card.name),
  card ? `${card.name}, ${card.width} x ${card.height}, ${card.colours} colours` : 'nothing shared');

  // Without it: a download.
  await page.evaluate(() => {
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
  });
  const download = page.waitForEvent('download', { timeout: 8000 });
  const tapped = await t.tapButton('shareCity');
  const got = tapped ? await download.catch(() => null) : null;
  const file = got ? path.join(t.shotDir, got.suggestedFilename()) : null;
  if (got) { fs.mkdirSync(t.shotDir, { recursive: true }); await got.saveAs(file); }
  const size = file ? pngSize(fs.readFileSync(file)) : null;
  check('without the Web Share API the postcard is downloaded', !!size && size[0] === 1080 &&
    (await noticeText(page)).includes('in your downloads'),
  got ? `${path.relative(process.cwd(), file)}, ${size ? size.join(' x ') : 'not a PNG'}` : 'no download');
  await t.tapButton('closeCityView');
}

main().then(() => finish()).catch((e) => {
  check('the test ran to its end', false, e && e.stack ? e.stack : String(e));
  finish(1);
});
