// The browser test on other screens: a 3x phone and a tablet with their frame times printed, a
// small phone, the portrait game in a landscape window (the bars beside it take taps), a
// phone with a notch and a home indicator (safe-area insets), and a slow canvas (the pixel
// ratio steps down). Each but the first leaves a screenshot in the shots folder.
import path from 'node:path';

import { openGame } from './lib/browser.mjs';
import { frameLine, sleep } from './lib/game_page.mjs';
import { check, note } from './lib/results.mjs';
import { serveBundle } from './lib/server.mjs';

const SLOW_SHARE = 0.005;
const PROBE_FRAMES = 600;
// The most pixels the canvas's backing store holds (web_runtime.js).
const BUDGET = 1100000;

export async function screens(browser, dir, shots) {
  const server = await serveBundle(dir);
  const url = server.origin + '/index.html';
  try {
    await phoneFrames(browser, url);
    await smallPhone(browser, url, shots);
    await tablet(browser, url, shots);
    await landscape(browser, url, shots);
    await safeAreas(browser, url, shots);
    await slowCanvas(browser, url);
  } finally {
    await server.stop();
  }
}

// Opens the game at the size, runs f(game), closes it.
async function at(browser, url, screen, f, initScripts = []) {
  const game = await openGame(browser, { ...screen, initScripts });
  try {
    await game.page.goto(url);
    const loaded = await game.ready();
    const name = `${screen.width}x${screen.height}@${screen.dpr}`;
    if (!check(`${name}: the game runs`, loaded, game.errors.join('; '))) return;
    await f(game, name);
    check(`${name}: no page errors`, game.errors.length === 0, game.errors.join('; '));
  } finally {
    await game.context.close();
  }
}

// A run with three floors cut, then a screenshot; true if the cuts counted.
async function runShot(game, file) {
  const go = await game.startRun();
  const counts = go ? await game.cutRun(3) : [];
  await sleep(300);
  const size = await game.screenshot(file);
  return { ok: go && counts.length > 1 && counts[counts.length - 1] > counts[0] && size > 10000, counts };
}

// The canvas as wide as the game's fit covers (3:4 at most), centred in the stage.
function expectedCss(vw, vh) {
  const w = Math.min(vw, Math.round(vh * 3 / 4));
  return { w, h: Math.min(vh, Math.round(w * 21 / 9)) };
}

// A 3x phone: a whole run under the frame-time probe.
async function phoneFrames(browser, url) {
  const screen = { width: 390, height: 844, dpr: 3 };
  await at(browser, url, screen, async (game, name) => {
    if (!check(`${name}: a run starts`, await game.startRun())) return;
    const f = await probedRun(game, name);
    check(`${name}: the frame-time probe measured a whole run`, f.frames >= PROBE_FRAMES, `${f.frames} frames`);
  });
}

async function smallPhone(browser, url, shots) {
  const screen = { width: 360, height: 640, dpr: 2 };
  await at(browser, url, screen, async (game, name) => {
    const box = await game.canvasBox();
    check(`${name}: the canvas fills the screen at 2x`, box.w === 360 && box.h === 640 && box.pw === 720 && box.ph === 1280,
      `${box.w} x ${box.h}, ${box.pw} x ${box.ph} pixels`);
    const file = path.join(shots, 'phone-360x640.png');
    const run = await runShot(game, file);
    check(`${name}: a run plays, screenshot`, run.ok, `counts ${run.counts.join(' -> ')}, ${file}`);
  });
}

async function tablet(browser, url, shots) {
  const screen = { width: 820, height: 1180, dpr: 2 };
  await at(browser, url, screen, async (game, name) => {
    const box = await game.canvasBox();
    const want = expectedCss(820, 1180);
    // 2x would be 3.9 million pixels: the pixel budget (1.1 million) takes it lower.
    const ratio = box.pw / box.w;
    check(`${name}: the canvas fills the tablet, its backing store within the pixel budget`,
      box.w === want.w && box.h === want.h && ratio > 1 && ratio < 2 && box.pw * box.ph <= BUDGET + 4000,
      `${box.w} x ${box.h}, ${box.pw} x ${box.ph} pixels (${ratio.toFixed(2)}x)`);
    const start = await game.startRun();
    if (!check(`${name}: a run starts`, start)) return;
    const f = await probedRun(game, name);
    check(`${name}: the frame-time probe measured a whole run`, f.frames >= PROBE_FRAMES, `${f.frames} frames`);
    const file = path.join(shots, 'tablet-820x1180.png');
    const run = await runShot(game, file);
    check(`${name}: a run plays, screenshot`, run.ok, `counts ${run.counts.join(' -> ')}, ${file}`);
  });
}

// A run measured with the frame-time probe, then ended and sold. The figures are printed,
// not judged: a machine busy with other work stalls frames, and the goal (under 0.5% of
// frames over 20 ms) is measured by tests/web/frame_times.mjs, run on its own.
async function probedRun(game, name) {
  const f = await game.probeRun(PROBE_FRAMES);
  console.log('frame time, ' + frameLine(name, f));
  note(`${name}: ${(f.over20 * 100).toFixed(2)}% of the run's frames over 20 ms (the goal: under ${SLOW_SHARE * 100}%)`);
  await game.fallToGameOver();
  await game.tapButton('sellBuilding', 3000);
  return f;
}

// The portrait game in a landscape window: an upright column with the backdrop beside it,
// and a tap on the bars is a tap anywhere (it cuts in a run, presses no button).
async function landscape(browser, url, shots) {
  const screen = { width: 844, height: 390, dpr: 3 };
  await at(browser, url, screen, async (game, name) => {
    const { page } = game;
    const box = await game.canvasBox();
    const want = expectedCss(844, 390);
    check(`${name}: an upright column of 3:4, centred, at 2x`, box.w === want.w && box.h === want.h &&
      Math.abs(box.x - (844 - box.w) / 2) <= 1 && box.pw === box.w * 2,
      `${box.w} x ${box.h} at x ${box.x}, ${box.pw} x ${box.ph} pixels`);
    const backdrop = await page.evaluate(() => getComputedStyle(document.body).backgroundImage);
    check(`${name}: the bars show the backdrop`, /backdrop\.png/.test(backdrop), backdrop);
    // At the title a tap on the bar presses nothing: no run starts.
    const presses = await game.api('tovik_presses');
    await page.touchscreen.tap(40, 200);
    await sleep(300);
    const title = await game.state();
    check(`${name}: a tap on the bar reaches the game as a press over nothing`,
      (await game.api('tovik_presses')) === presses + 1 && !title.started, `started ${title.started}`);
    const go = await game.startRun();
    check(`${name}: a run starts`, go);
    if (!go) return;
    // Cuts by taps on the bars, left and right.
    const counts = await game.cutRun(2, [30, 200]);
    const more = await game.cutRun(1, [814, 120]);
    const all = counts.concat(more.slice(1));
    check(`${name}: taps on the bars beside the game cut`, all.length === 4 && all[3] > all[0], `counts ${all.join(' -> ')}`);
    await sleep(300);
    const file = path.join(shots, 'landscape-844x390.png');
    const size = await game.screenshot(file);
    check(`${name}: screenshot`, size > 10000, file);
  });
}

// A phone with a notch and a home indicator: the canvas stays inside the safe area, the
// backdrop shows in the strips above and below it.
async function safeAreas(browser, url, shots) {
  const screen = { width: 390, height: 844, dpr: 3 };
  await at(browser, url, screen, async (game, name) => {
    const { page } = game;
    const cdp = await page.context().newCDPSession(page);
    const insets = { top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0 };
    const set = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }).then(() => true, (e) => String(e));
    if (!check(`${name}: the browser takes safe-area insets`, set === true, String(set))) return;
    await game.until('the canvas to leave the notch', () => Module.canvas.getBoundingClientRect().top >= 47, undefined, 3000);
    await sleep(100);
    const box = await game.canvasBox();
    check(`${name}: with a notch (47 px) and a home indicator (34 px) the canvas keeps clear of both`,
      box.y >= 47 && box.y + box.h <= 844 - 34 && box.w === 390 && box.pw * box.ph <= BUDGET + 4000,
      `canvas at y ${box.y}, ${box.w} x ${box.h}`);
    const file = path.join(shots, 'safe-area-390x844.png');
    const run = await runShot(game, file);
    check(`${name}: a run plays inside the safe area, screenshot`, run.ok, `counts ${run.counts.join(' -> ')}, ${file}`);
  });
}

// A canvas too slow to draw whole frames in time (every frame drawn whole stalls): the
// pixel ratio steps down, said in the log.
async function slowCanvas(browser, url) {
  const screen = { width: 390, height: 844, dpr: 3 };
  await at(browser, url, screen, async (game, name) => {
    const before = await game.canvasBox();
    await game.page.evaluate(() => {
      const web = Module.tovikWeb, draw = web.draw;
      // A frame drawn whole starts with a region over the whole canvas (web_runtime.js).
      web.draw = function (ptr, count, clear) {
        const f = HEAPF32, o = ptr >> 2;
        if (count > 0 && f[o] === 2 && f[o + 6] === 1) {
          for (const end = performance.now() + 40; performance.now() < end;) { /* a slow raster */ }
        }
        return draw.call(this, ptr, count, clear);
      };
    });
    const go = await game.startRun();
    if (go) await game.cutRun(5);
    const lowered = await game.until('the ratio to step down', (w) => Module.canvas.width < w, before.pw, 5000);
    const after = await game.canvasBox();
    const line = game.log.find((l) => l.startsWith('canvas: '));
    check(`${name}: whole frames that miss the display lower the pixel ratio, with a log line`, go && lowered && !!line,
      `${(before.pw / before.w).toFixed(2)}x -> ${(after.pw / after.w).toFixed(2)}x; ${line || 'no log line'}`);
  });
}
