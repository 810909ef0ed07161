// The browser test where the browser lets the game down, each in a page of its own on a
// phone: a storage quota that runs out while the city is saved, no IndexedDB, localStorage
// blocked (init scripts make them fail ahead of the page's own scripts), the phone's
// vibration (navigator.vibrate stood in for, recording the pulses), and a scene of another
// build (a server that mixes two versions of the bundle).
import fs from 'node:fs';
import path from 'node:path';

import { openGame } from './lib/browser.mjs';
import { sleep } from './lib/game_page.mjs';
import { check } from './lib/results.mjs';
import { serveBundle } from './lib/server.mjs';

const PHONE = { width: 390, height: 844, dpr: 3 };
const FULL = "Your city can't be saved in this browser: storage is full";

export async function faults(browser, dir, shots, repo) {
  const server = await serveBundle(dir);
  const url = server.origin + '/index.html';
  const city = fs.readFileSync(path.join(repo, 'tests', 'fixtures', 'city_transfer', 'both_districts.fun'));
  try {
    await quotaRunsOut(browser, url, shots, city);
    await noIndexedDb(browser, url, shots, city);
    await noLocalStorage(browser, url, shots);
    await vibration(browser, url, shots);
    await sceneOfAnotherBuild(browser, url);
  } finally {
    await server.stop();
  }
}

// Opens the game with the init scripts, runs f(game), closes it.
async function at(browser, url, what, initScripts, f) {
  const game = await openGame(browser, { ...PHONE, initScripts });
  try {
    await game.page.goto(url);
    const loaded = await game.ready();
    if (!check(`${what}: the game starts`, loaded, game.errors.concat(game.log.slice(-5)).join('; '))) return;
    await f(game);
    check(`${what}: no page errors`, game.errors.length === 0, game.errors.join('; '));
  } finally {
    await game.context.close();
  }
}

// Every message the notice has shown (the one on screen too) or will show.
async function notices(game) {
  const n = (await game.state()).notice;
  return n.shown.concat(n.waiting, n.showing && !n.shown.includes(n.showing) ? [n.showing] : []);
}
const count = (list, text) => list.filter((t) => t === text).length;

// Waits for the notice to show `text` and saves a screenshot of it.
async function shotOfNotice(game, text, file) {
  const on = await game.until('the message on screen', (t) => UTF8ToString(Module._tovik_notice()) === t, text, 10000);
  await sleep(400);  // it fades in
  await game.screenshot(file);
  return on;
}

// Brings the city file in through the sound menu ("Load city file", then "Replace").
async function importCity(game, bytes) {
  const open = (await game.state()).panels.soundMenu || (await game.tapButton('openSoundMenu') &&
    await game.until('the sound menu', () => JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 3000));
  if (!open) return false;
  const chooser = game.page.waitForEvent('filechooser', { timeout: 5000 });
  if (!(await game.tapButton('loadCityFile'))) return false;
  const fc = await chooser.catch(() => null);
  if (!fc) return false;
  await fc.setFiles({ name: 'both_districts.fun', mimeType: 'application/octet-stream', buffer: bytes });
  return await game.tapButton('replaceCity') &&
    game.until('the city to come in', () => Module._tovik_city_buildings() === 10, undefined, 5000);
}

// A run plays: it starts and two taps cut.
async function plays(game) {
  if (!(await game.startRun())) return false;
  const counts = await game.cutRun(2);
  return counts.length === 3 && counts[2] > counts[0];
}

// IndexedDB with a quota of a few bytes: a file's contents do not fit, the transaction that
// copies them is aborted at its end as browsers do (QuotaExceededError, no error event).
function tinyQuota() {
  window.tovikQuota = 64;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const bytes = value && value.contents ? value.contents.byteLength || value.contents.length || 0 : 0;
    const req = put.call(this, value, key);
    if (bytes > window.tovikQuota) {
      const t = this.transaction;
      if (!t.tovikFull) {
        t.tovikFull = true;
        Object.defineProperty(t, 'error', { get: () => new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
        // At its end: once every write of the copy is asked for.
        queueMicrotask(() => { try { t.abort(); } catch (e) { /* ended already */ } });
      }
    }
    return req;
  };
}

async function quotaRunsOut(browser, url, shots, city) {
  await at(browser, url, 'a storage quota that runs out', [tinyQuota], async (game) => {
    const { page } = game;
    const cameIn = await importCity(game, city);
    const answered = cameIn && await game.until('the save to end', () =>
      Module.tovikWeb.syncCount() > 0 && !Module.tovikWeb.syncBusy(), undefined, 5000);
    const told = await shotOfNotice(game, FULL, path.join(shots, 'storage-full.png'));
    check('a quota failure while saving the city ends the save and says so on screen', cameIn && answered && told,
      `city came in ${cameIn}, save ended ${answered}; notice: ${(await notices(game)).join(' / ') || 'none'}`);
    // Another save that does not fit: it runs, and the player is not told again.
    const before = await page.evaluate(() => Module.tovikWeb.syncCount());
    await page.evaluate(() => Module.tovikWeb.persist());
    const again = await game.until('the next save', (n) => Module.tovikWeb.syncCount() > n && !Module.tovikWeb.syncBusy(), before, 5000);
    check('later saves still run, and the message is told once', again && count(await notices(game), FULL) === 1,
      `${(await page.evaluate(() => Module.tovikWeb.syncCount())) - before} more saves`);
    check('with the storage full the game plays on', await plays(game));
    // Room again: the next save keeps the city, and a reload finds it.
    await page.evaluate(() => { window.tovikQuota = Infinity; });
    const n = await page.evaluate(() => Module.tovikWeb.syncCount());
    await page.evaluate(() => Module.tovikWeb.persist());
    const kept = await game.until('a save that fits', (k) => Module.tovikWeb.syncCount() > k && !Module.tovikWeb.syncBusy(), n, 5000);
    await page.reload();
    const back = await game.ready();
    check('once there is room again the next save keeps the city through a reload', kept && back &&
      (await game.api('tovik_city_buildings')) === 10, `${back ? await game.api('tovik_city_buildings') : '?'} buildings`);
  });
}

async function noIndexedDb(browser, url, shots, city) {
  const none = () => { Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined }); };
  const text = "Your city can't be saved in this browser: it keeps no files, so your city lasts until the page closes";
  await at(browser, url, 'no IndexedDB', [none], async (game) => {
    const told = await shotOfNotice(game, text, path.join(shots, 'no-indexeddb.png'));
    check('without IndexedDB the game starts and says the city is kept for the visit', told,
      (await notices(game)).join(' / ') || 'no message');
    const cameIn = await importCity(game, city);
    check('without IndexedDB a city kept for the visit, and runs play', cameIn && await plays(game) &&
      (await game.api('tovik_city_buildings')) === 10);
  });
}

async function noLocalStorage(browser, url, shots) {
  const blocked = () => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true, get: () => { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  };
  const text = "Your coins and settings can't be saved in this browser: it keeps no values, so they last until the page closes";
  await at(browser, url, 'localStorage blocked', [blocked], async (game) => {
    const told = await shotOfNotice(game, text, path.join(shots, 'no-localstorage.png'));
    check('with localStorage blocked the game starts and says what is kept for the visit', told,
      (await notices(game)).join(' / ') || 'no message');
    const ran = await plays(game);
    const over = ran && await game.fallToGameOver();
    const money = await game.api('tovik_money');
    const sold = over && await game.tapButton('sellBuilding') &&
      await game.until('the coins', (m) => Module._tovik_money() > m, money, 3000);
    check('with localStorage blocked runs play and coins count for the visit', ran && sold,
      `${money} -> ${await game.api('tovik_money')} coins`);
  });
}

// navigator.vibrate stood in for: the pulses are recorded, not felt.
function recordPulses() {
  window.tovikPulses = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true, value: function (p) { window.tovikPulses.push(p); return true; },
  });
}

async function vibration(browser, url, shots) {
  await at(browser, url, 'vibration', [recordPulses], async (game) => {
    const { page } = game;
    const pulses = () => page.evaluate(() => window.tovikPulses.slice());
    const go = await game.startRun();
    const counts = go ? await game.cutRun(2) : [];
    await sleep(100);
    const felt = await pulses();
    check('a cut calls navigator.vibrate with a short pulse', counts.length === 3 && felt.length >= 2 &&
      felt.every((ms) => ms > 0 && ms <= 50), `counts ${counts.join(' -> ')}, pulses ${felt.join(', ') || 'none'}`);
    // The switch in the sound menu, beside the sound switches, stored like them.
    const open = await game.tapButton('openSoundMenu') &&
      await game.until('the sound menu', () => JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 3000);
    const there = open && !!(await game.objectPoint('muteHapticsSwitch'));
    await sleep(300);
    await game.screenshot(path.join(shots, 'sound-menu-vibration.png'));
    const off = there && await game.tapButton('muteHaptics');
    await sleep(100);
    const stored = await page.evaluate(() => localStorage.getItem('tovik.muteHaptics'));
    await game.tapButton('closeSoundMenu');
    await game.until('the sound menu to close', () => !JSON.parse(UTF8ToString(Module._tovik_state())).panels.soundMenu, undefined, 3000);
    // Switched off: neither the fall that ends this run nor the cuts of the next one pulse.
    const before = (await pulses()).length;
    const over = await game.fallToGameOver();
    await game.tapButton('sellBuilding', 3000);
    const next = over && await game.startRun();
    const more = next ? await game.cutRun(2) : [];
    await sleep(100);
    const after = (await pulses()).length;
    check('the Vibration switch (muteHaptics) stops the pulses, stored like the sound switches',
      there && off && stored === '1' && more.length === 3 && after === before,
      `switch shown ${there}, stored ${stored}, next run's counts ${more.join(' -> ')}, ${after - before} pulses after`);
  });
}

// The bundle's scene stamped for another build: the game does not start, and the page says
// which build the scene was made for and which build it is.
async function sceneOfAnotherBuild(browser, url) {
  const game = await openGame(browser, PHONE);
  try {
    let own = '', other = '';
    await game.context.route('**/assets/scene.json', async (route) => {
      const shipped = await (await route.fetch()).text();
      own = (shipped.match(/"id": "([0-9a-f]{16})"/) || [])[1] || '';
      // Another id of the same length: the file keeps the size files.json gives it.
      other = own === '0123456789abcdef' ? 'fedcba9876543210' : '0123456789abcdef';
      await route.fulfill({ status: 200, contentType: 'application/json', body: shipped.replace(own, other) });
    });
    await game.page.goto(url);
    const said = await game.until('the page to say why the game cannot run',
      () => document.getElementById('status').textContent.includes('was made for build'));
    const text = await game.page.evaluate(() => document.getElementById('status').textContent);
    check('a scene of another build stops the start and says which builds meet',
      said && own && text.includes(`was made for build ${other}`) && text.includes(`this program is build ${own}`) &&
      (await game.page.evaluate(() => typeof Module._tovik_frames !== 'function' || Module._tovik_frames() === 0)),
      text.replace(/\s+/g, ' ').slice(0, 300));
  } finally {
    await game.context.close();
  }
}
