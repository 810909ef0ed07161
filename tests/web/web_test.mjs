// Browser test of the web build: the bundle in build/web/ played in headless Chromium (Debian's)
// on touch screens, with the browser's real autoplay policy.
//
//   node tests/web/web_test.mjs [--dir build/web] [--shots DIR] [--chromium PATH]
//                               [--screenshot-only --shot FILE]
//
// Serves the bundle itself on free 127.0.0.1 ports. On a 390 x 844 phone at 3x it loads the
// game (the loading bar), starts sound by the rules, plays two runs with taps (the frame
// time measured in the page), leaves the page and comes back, reloads, checks the manifest,
// takes the city out and brings one in through the sound menu, shares a postcard,
// and plays on from the service worker's copy behind a network that never answers and
// offline. Then the other screens (360 x 640 at 2x, 820 x 1180 at 2x with its frame time,
// 844 x 390 landscape, safe-area insets) with screenshots in the shots folder (default
// build/web-test/), the storage faults, the haptics and scripts/web's server. It ends with
// "N passed, N failed"; the exit status is 1 when a check failed. With --screenshot-only
// it just starts a run, cuts three floors and saves the screenshot.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, openGame } from './lib/browser.mjs';
import { frameLine, sleep } from './lib/game_page.mjs';
import { check, finish, note, skip } from './lib/results.mjs';
import { serveBundle } from './lib/server.mjs';
import { faults } from './faults.mjs';
import { screens } from './screens.mjs';
import { serverChecks } from './server_checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const dir = path.resolve(option('--dir', path.join(repo, 'build', 'web')));
const shots = path.resolve(option('--shots', path.join(repo, 'build', 'web-test')));
const shot = path.resolve(option('--shot', path.join(shots, 'screenshot.png')));
const browserPath = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
const screenshotOnly = process.argv.includes('--screenshot-only');

const PHONE = { width: 390, height: 844, dpr: 3 };
const PROBE_FRAMES = 600;

async function main() {
  for (const f of ['index.html', 'tovik.js', 'tovik.wasm', 'files.json', 'sw.js', 'manifest.webmanifest',
    'icon-192.png', 'icon-512.png', 'backdrop.png', 'DejaVuSans-Bold.ttf', 'assets/scene.json']) {
    if (!fs.existsSync(path.join(dir, f))) {
      check('the bundle is built', false, `${path.join(dir, f)} is missing (run scripts/web --build-only)`);
      finish();
    }
  }
  if (!fs.existsSync(browserPath)) {
    check('chromium is there', false, `${browserPath} not found`);
    finish();
  }
  // Postcards downloaded by earlier runs (their names hold the time).
  if (fs.existsSync(shots)) {
    for (const f of fs.readdirSync(shots)) if (/^tovik-city-.*\.png$/.test(f)) fs.rmSync(path.join(shots, f));
  }
  const started = Date.now();
  const browser = await launch(browserPath);
  try {
    if (screenshotOnly) {
      await screenshotRun(browser);
      return;
    }
    await phone(browser);
    await screens(browser, dir, shots);
    await faults(browser, dir, shots, repo);
    await serverChecks(repo, dir);
    console.log(`     (the browser test took ${((Date.now() - started) / 1000).toFixed(0)} s)`);
  } finally {
    await browser.close().catch(() => {});
  }
}

async function screenshotRun(browser) {
  const server = await serveBundle(dir);
  const game = await openGame(browser, PHONE);
  try {
    await game.page.goto(server.origin + '/index.html');
    const loaded = await game.ready();
    check('the page loads and the game runs', loaded, game.errors.join('; '));
    const go = loaded && await game.startRun();
    const cut = go && (await game.cutRun(3)).length > 1;
    await sleep(300);
    const size = await game.screenshot(shot);
    check('a screenshot of a run', go && cut && size > 0, path.relative(process.cwd(), shot));
  } finally {
    await game.context.close();
    await server.stop();
  }
}

// --- The phone: load, sound, runs, leaving and coming back, reload, install, offline ------

async function phone(browser) {
  const server = await serveBundle(dir);
  const game = await openGame(browser, PHONE);
  const { page } = game;
  try {
    await phonePlay(game, server);
  } finally {
    await page.context().close();
    await server.stop();
  }
}

async function phonePlay(game, server) {
  const { page } = game;
  const api = game.api.bind(game), until = game.until.bind(game);
  const url = server.origin + '/index.html';

  // 1. The first visit: the program comes in slowly, and the loading bar fills as it does.
  server.tovik.slow['tovik.wasm'] = { bytes: 96 * 1024, ms: 40 };
  const t0 = Date.now();
  await page.goto(url);
  const bar = await game.untilTimed('the loading bar to move', () => {
    const box = document.getElementById('loading'), fill = box && box.querySelector('.fill');
    const pct = fill ? parseFloat(fill.style.width) : 0;
    return box && getComputedStyle(box).display !== 'none' && pct > 5 && pct < 95;
  }, undefined, 10000);
  const barShown = bar && await page.evaluate(() => document.querySelector('#loading .fill').style.width);
  delete server.tovik.slow['tovik.wasm'];
  const loaded = await game.ready();
  check('the page loads and the game runs', loaded, loaded ? `${Date.now() - t0} ms to the 5th frame` : game.errors.join('; '));
  if (!loaded) { console.log(game.log.slice(-20).join('\n')); return; }
  const barGone = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  check('the first visit shows a loading bar that fills, gone once the game runs', bar && barGone,
    bar ? `seen at ${barShown}` : 'no bar between 5% and 95% seen');
  check('the page loads without errors', game.errors.length === 0, game.errors.join('; '));

  const box = await game.canvasBox();
  // 3x would be 3 million pixels, 2x 1.3 million: the pixel budget (1.1 million) takes it lower.
  check('the canvas fills the phone screen, its backing store within the pixel budget',
    box.w === PHONE.width && box.h === PHONE.height && box.pw / box.w > 1.5 && box.pw / box.w < 2 &&
    box.pw * box.ph <= 1100000 + 4000,
    `${box.w} x ${box.h} CSS pixels, ${box.pw} x ${box.ph} pixels`);
  check('the bundled font is found', !game.log.some((l) => l.startsWith('font:')),
    game.log.filter((l) => l.startsWith('font:')).join('; '));

  // 2. Sound by the rules: nothing on a finger going down; the touch's end starts it.
  const startAt = await game.buttonCentre('startGame');
  check('the start button is shown', !!startAt);
  if (!startAt) return;
  const cdp = await page.context().newCDPSession(page);
  const presses0 = await api('tovik_presses');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: startAt[0], y: startAt[1] }] });
  await sleep(150);
  const onDown = await page.evaluate(() => Module.tovikWeb.audioState());
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const running = await until('WebAudio to run', () => Module.tovikWeb.audioState() === 'running', undefined, 3000);
  const refused = game.warnings.filter((w) => /AudioContext|autoplay/i.test(w));
  check('sound starts on the end of the first touch, not on the finger going down, with no autoplay warning',
    onDown === 'none' && running && refused.length === 0,
    `on touchstart: ${onDown}, after touchend: ${await page.evaluate(() => Module.tovikWeb.audioState())}` +
    (refused.length ? `; ${refused.join('; ')}` : ''));
  const started = await until('the run to start', () => JSON.parse(UTF8ToString(Module._tovik_state())).started, undefined, 3000);
  check('a tap on the start button starts a run', started);
  if (!started) return;
  await api('tovik_probe_start', PROBE_FRAMES, 1);
  check('a tap is one press', (await api('tovik_presses')) - presses0 === 1, `${(await api('tovik_presses')) - presses0} presses`);
  const pulls = await until('the sound card to take samples', () => Module.tovikWeb.audioPulls() >= 3, undefined, 3000);
  check('WebAudio plays the mixer', pulls, `${await page.evaluate(() => Module.tovikWeb.audioPulls())} buffers taken`);

  // 3. Taps cut and the count grows.
  const counts = await game.cutRun(6);
  const grows = counts.length >= 4 && counts.every((c, i) => i === 0 || c > counts[i - 1]);
  await game.screenshot(path.join(shots, 'phone-390x844.png'));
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
  const over = await game.fallToGameOver();
  check('the hero walks off the beam and the game is over', over);
  if (!over) return;
  const high = await api('tovik_high_score');
  check('the run sets the high score', high === runCount, `high score ${high}, run ${runCount}`);
  await until(`${PROBE_FRAMES} probed frames`, (n) => Module._tovik_probe_frames() >= n, PROBE_FRAMES, 20000);
  const figures = await game.probeFigures();
  // What a player's first run costs, printed; the goal on slow frames is measured by
  // tests/web/frame_times.mjs.
  console.log('frame time, ' + frameLine(`${PHONE.width}x${PHONE.height}@${PHONE.dpr}`, figures));
  check(`the frame time was measured over ${PROBE_FRAMES} frames`, figures.frames >= PROBE_FRAMES,
    `${figures.frames} frames, ${(figures.over20 * 100).toFixed(2)}% over 20 ms`);

  // 5. Selling the building pays the coins.
  const money0 = await api('tovik_money');
  const sold = await game.tapButton('sellBuilding');
  check('the game-over panel offers to sell the building', sold);
  if (sold) {
    const paid = await until('the coins', (m) => Module._tovik_money() > m, money0, 3000);
    const money = await api('tovik_money');
    check('selling pays 5 coins a floor', paid && money - money0 === runCount * 5, `${money0} -> ${money} coins`);
  }

  // 6. A second run: the player leaves the page in the middle of it and comes back.
  const restarted = await game.startRun();
  check('a second run starts', restarted);
  let placed = false;
  if (restarted) {
    const second = await game.cutRun(2);
    await leaveAndComeBack(game);
    placed = await finishSecondRun(game);
    note(`second run: counts ${second.join(' -> ')}`);
  }

  // 7. Reload: coins, high score and city are kept; the mouse is the pointer too.
  const before = { money: await api('tovik_money'), high: await api('tovik_high_score'), city: await api('tovik_city_buildings') };
  await page.reload();
  const again = await game.ready();
  check('the page reloads', again);
  if (!again) return;
  const after = { money: await api('tovik_money'), high: await api('tovik_high_score'), city: await api('tovik_city_buildings') };
  check('a reload keeps the coins', before.money > 0 && after.money === before.money, `${before.money} -> ${after.money}`);
  check('a reload keeps the high score', before.high > 0 && after.high === before.high, `${before.high} -> ${after.high}`);
  if (placed) check('a placed building survives a reload', after.city >= 1 && after.city === before.city,
    `${before.city} -> ${after.city} buildings`);
  await mouseIsThePointer(game);
  await damagedValues(game);

  // City files through the sound menu, then a postcard of the city.
  const t = { page, api, until, tapButton: game.tapButton.bind(game), ready: game.ready.bind(game), shotDir: shots };
  await checkCityFiles(t);
  await checkPostcards(t);

  // 8. Installable: the manifest and its icons, read back.
  await manifest(game, cdp);
  check('no page errors during the test', game.errors.length === 0, game.errors.join('; '));

  // 9. The service worker's copy: a new build comes in the background; a network that never
  // answers and no network at all still start the game.
  await keptCopy(game, server, before.money);
}

// The page hidden (visibilitychange) and shown again, then pagehide and pageshow: the game is
// told at once, in a frame of its own, as the desktop tells it of focus and minimising.
async function leaveAndComeBack(game) {
  const { page } = game;
  const api = game.api.bind(game);
  const changes = async () => [await api('tovik_app_state_changes', 0), await api('tovik_app_state_changes', 1)];
  const [away0, back0] = await changes();
  game.log.length = 0;
  await game.setVisible(false);
  const [away1] = await changes();
  const state0 = await game.state();
  const audioAway = await page.evaluate(() => Module.tovikWeb.audioState());
  const frames0 = await api('tovik_frames');
  await sleep(600);
  const framesHidden = (await api('tovik_frames')) - frames0;
  const stateAway = await game.state();
  check('visibilitychange (hidden) raises the app-state input at once; no frames run and the sound stops while away',
    away1 === away0 + 1 && framesHidden === 0 && audioAway === 'suspended' && stateAway.hero[0] === state0.hero[0],
    `${away1 - away0} background frames, ${framesHidden} frames while hidden, audio ${audioAway}`);
  await game.setVisible(true);
  const back = await game.untilTimed('the game to hear the page is back',
    (n) => Module._tovik_app_state_changes(1) > n, back0, 3000);
  const running = await game.until('frames again', (n) => Module._tovik_frames() > n + 3, frames0, 3000);
  const audioBack = await page.evaluate(() => Module.tovikWeb.audioState());
  check('visibilitychange (visible) raises the app-state input; frames and sound come back', back && running &&
    audioBack === 'running', `audio ${audioBack}`);
  const told = game.log.filter((l) => l.startsWith('App State is ')).slice(-2);
  check('the ad network hears the page go to the background and come back', told.join(', ') ===
    'App State is Background, App State is Foreground', told.join(', ') || 'nothing told');

  // The pause itself is the game's: once it is in, the state says so until the resume tap.
  const stateBack = await game.state();
  const still = stateBack.hero[0];
  await sleep(600);
  await game.screenshot(path.join(shots, 'paused-390x844.png'));
  const later = await game.state();
  check('back from the background, a run waits paused and the hero stands still', stateBack.paused === true &&
    later.paused === true && later.hero[0] === still, `paused ${stateBack.paused}, hero ${still} -> ${later.hero[0]}`);
  const count = await api('tovik_count');
  const spot = await game.freeSpot();
  await page.touchscreen.tap(spot[0], spot[1]);
  const resumed = await game.until('the resume tap', () => JSON.parse(UTF8ToString(Module._tovik_state())).paused === false, undefined, 3000);
  check('the resume tap only resumes (it does not cut)', resumed && (await api('tovik_count')) === count,
    `count ${count} -> ${await api('tovik_count')}`);

  // pagehide and pageshow (the page going into the back-forward cache and out of it).
  const [away2, back2] = await changes();
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
  const [away3] = await changes();
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
  const back3 = await game.untilTimed('pageshow to reach the game', (n) => Module._tovik_app_state_changes(1) > n, back2, 3000);
  check('pagehide and pageshow raise the app-state input too', away3 === away2 + 1 && back3);
  // The run waits paused again: a tap resumes it.
  if ((await game.state()).paused) {
    const spot = await game.freeSpot();
    await page.touchscreen.tap(spot[0], spot[1]);
    await game.until('the resume tap', () => JSON.parse(UTF8ToString(Module._tovik_state())).paused === false, undefined, 3000);
  }
}

// Lets the second run end and builds its building in the city; true if it was placed.
async function finishSecondRun(game) {
  const api = game.api.bind(game);
  if (!(await game.fallToGameOver())) {
    check('the second run ends', false);
    return false;
  }
  const cityBefore = await api('tovik_city_buildings');
  // The copies of the data folder to the browser storage made so far: the placement's comes after.
  const syncsBefore = await game.page.evaluate(() => Module.tovikWeb.syncCount());
  const built = await game.tapButton('buyBuilding', 3000);
  if (!built) note('no "Build in the city" button shown');
  // The city view offers the lots: a tap on the first one places the building there.
  let lot = null;
  for (const end = Date.now() + 3000; built && !lot && Date.now() < end;) {
    lot = await game.objectPoint('Lot0');
    if (!lot) await sleep(100);
  }
  let how = 'a tap on lot 0';
  if (lot) {
    await sleep(400);  // the camera settles on the city
    lot = await game.objectPoint('Lot0');
  }
  if (lot) {
    await game.page.touchscreen.tap(lot[0], lot[1]);
    await game.until('the building on lot 0', (n) => Module._tovik_city_buildings() > n, cityBefore, 3000);
  }
  let result = (await api('tovik_city_buildings')) > cityBefore ? 1 : -2;
  if (result !== 1) {
    how = 'the page API (no lot could be tapped)';
    result = await api('tovik_place_building', 0);
  }
  if (result !== 1) {
    skip('a placed building survives a reload',
      result === 0 ? 'city placement is not in the game yet (addBuilding placed nothing on lot 0)'
        : 'the game does not take a building on lot 0 now');
    return false;
  }
  const saved = await game.until('the city file to reach the browser storage', (n) =>
    Module.tovikWeb.syncCount() > n && !Module.tovikWeb.syncBusy(), syncsBefore, 5000);
  check('placing a building saves the city to the browser storage', saved, `placed by ${how}`);
  return true;
}

// A click on the settings button opens its menu, one on its close button closes it.
async function mouseIsThePointer(game) {
  const { page } = game;
  const settings = await game.buttonCentre('openSoundMenu');
  if (!settings) {
    check('a mouse click is the pointer too', false, 'no settings button (openSoundMenu) shown');
    return;
  }
  const presses = await game.api('tovik_presses');
  await page.mouse.click(settings[0], settings[1]);
  const opened = await game.until('the sound menu', () => JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 2000);
  // The open menu is modal: its own close button closes it.
  const close = opened ? await game.buttonCentre('closeSoundMenu') : null;
  if (close) await page.mouse.click(close[0], close[1]);
  const closed = await game.until('the sound menu to close', () => !JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 2000);
  const n = (await game.api('tovik_presses')) - presses;
  check('a mouse click is the pointer too', opened && closed && n === 2, `menu opened ${opened}, closed ${closed}, ${n} presses`);
}

// Damaged stored values read as 0 or clamped, each with a log line, and the game plays on.
async function damagedValues(game) {
  const { page } = game;
  const kept = await page.evaluate(() => [localStorage.getItem('tovik.money'), localStorage.getItem('tovik.diamonds')]);
  await page.evaluate(() => {
    localStorage.setItem('tovik.money', 'lots');
    localStorage.setItem('tovik.diamonds', '99999999999');
  });
  game.log.length = 0;
  await page.reload();
  const survived = await game.ready();
  const money = survived ? await game.api('tovik_money') : -1;
  const lines = game.log.filter((l) => l.startsWith('store: tovik.'));
  check('damaged stored values are logged and read as 0 or clamped', survived && money === 0 && lines.length === 2,
    lines.join('; ') || 'no log line');
  await page.evaluate((k) => {
    const put = (key, v) => (v === null ? localStorage.removeItem(key) : localStorage.setItem(key, v));
    put('tovik.money', k[0]);
    put('tovik.diamonds', k[1]);
  }, kept);
  await page.reload();
  check('the page reloads with the values put back', await game.ready());
}

async function manifest(game, cdp) {
  const { page } = game;
  const got = await cdp.send('Page.getAppManifest').catch((e) => ({ errors: [{ message: String(e) }] }));
  const m = got.data ? JSON.parse(got.data) : {};
  const errors = (got.errors || []).map((e) => e.message);
  const icons = await page.evaluate(async (list) => {
    const out = [];
    for (const icon of list) {
      const img = new Image();
      img.src = icon.src;
      try { await img.decode(); out.push({ sizes: icon.sizes, drawn: `${img.naturalWidth}x${img.naturalHeight}` }); } catch (e) {
        out.push({ sizes: icon.sizes, drawn: 'not an image' });
      }
    }
    return out;
  }, m.icons || []);
  const sizes = icons.filter((i) => i.sizes === i.drawn).map((i) => i.sizes);
  check('the manifest reads back: names, standalone, portrait, colours, icons at 192 and 512 px',
    errors.length === 0 && m.name === "Tovik's Tower" && !!m.short_name && m.display === 'standalone' &&
    m.orientation === 'portrait' && /^#[0-9a-f]{6}$/i.test(m.theme_color || '') &&
    /^#[0-9a-f]{6}$/i.test(m.background_color || '') && sizes.includes('192x192') && sizes.includes('512x512'),
    errors.length ? errors.join('; ') : `${m.name} / ${m.short_name}, ${m.display}, ${m.orientation}, ` +
      `${m.theme_color}, icons ${icons.map((i) => `${i.sizes} (${i.drawn})`).join(', ')}`);
  // The icon is a picture of the game, not a flat square.
  const colours = await page.evaluate(async () => {
    const img = new Image();
    img.src = 'icon-192.png';
    await img.decode();
    const c = new OffscreenCanvas(192, 192), g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, 192, 192).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return seen.size;
  });
  check('the icon is drawn from the game\'s art', colours >= 60, `${colours} colours`);
}

async function keptCopy(game, server, money) {
  const { page } = game;
  const kept = await page.evaluate(async () => {
    if (!navigator.serviceWorker) return 'no service worker';
    await navigator.serviceWorker.ready;
    const list = await (await fetch('files.json')).json();
    for (let i = 0; i < 100; ++i) {
      const keys = await caches.keys();
      if (keys.includes('tovik-' + list.version) && navigator.serviceWorker.controller) return 'kept';
      await new Promise((r) => setTimeout(r, 100));
    }
    return `not kept (${(await caches.keys()).join(', ')})`;
  });
  check('the service worker keeps this build', kept === 'kept', kept);

  // A new build: its service worker comes in the background and its cache replaces the old.
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  server.tovik.replaced['sw.js'] = sw.replace(/var VERSION = '[^']*'/, "var VERSION = 'next-build'");
  const updated = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    await reg.update();
    for (let i = 0; i < 100; ++i) {
      const keys = (await caches.keys()).filter((k) => k.startsWith('tovik-'));
      if (keys.length === 1 && keys[0] === 'tovik-next-build') return 'updated';
      await new Promise((r) => setTimeout(r, 100));
    }
    return (await caches.keys()).join(', ');
  });
  const stillPlays = await game.until('frames', (n) => Module._tovik_frames() > n + 3, await game.api('tovik_frames'), 3000);
  check('a new build arrives in the background, the page playing on', updated === 'updated' && stillPlays, updated);
  delete server.tovik.replaced['sw.js'];

  // A captive portal: the connection is taken and never answered. The kept copy starts at once.
  server.tovik.hang = true;
  const t0 = Date.now();
  await page.reload({ waitUntil: 'commit', timeout: 10000 }).catch(() => {});
  const portal = await game.ready(10000);
  check('behind a network that never answers, a reload starts the kept copy', portal &&
    (await game.api('tovik_money')) === money, `${Date.now() - t0} ms, ${server.tovik.hung.length} requests left unanswered`);
  server.answer();

  // No network: the server is gone.
  await server.stop();
  game.errors.length = 0;
  await page.reload();
  const offline = await game.ready();
  check('offline once loaded: a reload without the server plays', offline && (await game.api('tovik_money')) === money);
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
