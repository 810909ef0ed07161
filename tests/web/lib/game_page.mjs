// The game in one browser page, as the browser test plays it: the page's test hooks
// (Module._tovik_*, web_main.cpp) read back, taps on buttons found by the operation they
// are bound to, runs cut when the drill is near the beam's end, and the frame-time probe.
import fs from 'node:fs';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];    // page errors, console errors, failed requests, HTTP errors
    this.warnings = [];  // console warnings (the browser's autoplay complaint is one)
    this.log = [];       // the game's log lines and the rest of the console
    page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
    page.on('console', (m) => {
      const t = m.type();
      if (t === 'error') this.errors.push('console error: ' + m.text());
      else if (t === 'warning') this.warnings.push(m.text());
      else this.log.push(m.text());
    });
    page.on('requestfailed', (r) => this.errors.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
    page.on('response', (r) => { if (r.status() >= 400) this.errors.push(`HTTP ${r.status()}: ${r.url()}`); });
  }

  // A test hook of the page: Module._name(...args).
  api(name, ...args) { return this.page.evaluate(([n, a]) => Module['_' + n](...a), [name, args]); }
  // The game's state as --state gives it under "game".
  state() { return this.page.evaluate(() => JSON.parse(UTF8ToString(Module._tovik_state()))); }

  async until(what, fn, arg, timeout = 15000) {
    try {
      await this.page.waitForFunction(fn, arg, { timeout, polling: 'raf' });
      return true;
    } catch (e) {
      console.log(`     (waited ${timeout / 1000} s for ${what})`);
      return false;
    }
  }
  // The same, polled on a timer: for a page that runs no animation frames (hidden).
  async untilTimed(what, fn, arg, timeout = 5000) {
    try {
      await this.page.waitForFunction(fn, arg, { timeout, polling: 50 });
      return true;
    } catch (e) {
      console.log(`     (waited ${timeout / 1000} s for ${what})`);
      return false;
    }
  }
  ready(timeout = 30000) {
    return this.until('the game to run', () => typeof Module !== 'undefined' && Module.calledRun &&
      typeof Module._tovik_frames === 'function' && Module._tovik_frames() >= 5, undefined, timeout);
  }

  // The page hidden or shown again as a phone does when the player leaves it and comes back
  // (its visibility state and the event; headless Chromium never hides a page by itself).
  setVisible(visible) {
    return this.page.evaluate((v) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (v ? 'visible' : 'hidden') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => !v });
      document.dispatchEvent(new Event('visibilitychange'));
    }, visible);
  }
  // The canvas: its size in CSS pixels and where it is on the page, and its backing store.
  canvasBox() {
    return this.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height, pw: Module.canvas.width, ph: Module.canvas.height };
    });
  }

  canvasSize() { return this.page.evaluate(() => [Module.canvas.width, Module.canvas.height]); }
  // Canvas pixels to page coordinates.
  async toPage(x, y) {
    const box = await this.page.locator('#canvas').boundingBox();
    const size = await this.canvasSize();
    return [box.x + x * box.width / size[0], box.y + y * box.height / size[1]];
  }
  async buttonCentre(op) {
    const r = await this.page.evaluate((o) => {
      const buf = Module._malloc(16);
      const name = Module._malloc(64);
      stringToUTF8(o, name, 64);
      const found = Module._tovik_button_rect(name, buf);
      const v = Array.from(HEAPF32.subarray(buf >> 2, (buf >> 2) + 4));
      Module._free(buf);
      Module._free(name);
      return found ? v : null;
    }, op);
    return r ? this.toPage(r[0] + r[2] / 2, r[1] + r[3] / 2) : null;
  }
  async objectPoint(name) {
    const r = await this.page.evaluate((o) => {
      const buf = Module._malloc(8);
      const str = Module._malloc(64);
      stringToUTF8(o, str, 64);
      const found = Module._tovik_object_point(str, buf);
      const v = Array.from(HEAPF32.subarray(buf >> 2, (buf >> 2) + 2));
      Module._free(buf);
      Module._free(str);
      return found ? v : null;
    }, name);
    return r ? this.toPage(r[0], r[1]) : null;
  }
  async tapButton(op, timeout = 5000) {
    let at = null;
    for (const end = Date.now() + timeout; !at && Date.now() < end;) {
      at = await this.buttonCentre(op);
      if (!at) await sleep(50);
    }
    if (!at) return false;
    await this.page.touchscreen.tap(at[0], at[1]);
    return true;
  }
  // A point of the canvas with no UI on it: taps there only cut.
  async freeSpot() {
    const [w, h] = await this.canvasSize();
    for (const fy of [0.55, 0.45, 0.65, 0.35, 0.75]) {
      for (const fx of [0.5, 0.3, 0.7]) {
        if (!(await this.api('tovik_ui_at', w * fx, h * fy))) return this.toPage(w * fx, h * fy);
      }
    }
    return this.toPage(w * 0.5, h * 0.55);
  }

  // Starts a run from the title screen; true once the game says it started.
  async startRun() {
    return await this.tapButton('startGame', 8000) &&
      await this.until('the run to start', () => JSON.parse(UTF8ToString(Module._tovik_state())).started, undefined, 3000);
  }
  // Cuts up to `cuts` times, each when the drill is near the beam's end, tapping at `spot`
  // (page coordinates; a free spot of the canvas unless given); returns the counts seen.
  async cutRun(cuts, spot = null) {
    spot = spot || await this.freeSpot();
    const counts = [await this.api('tovik_count')];
    for (let i = 0; i < cuts; ++i) {
      const near = await this.until('the drill to near the beam end', () => {
        const d = Module._tovik_cut_distance();
        return (d > 0.18 && d < 0.7) || Module._tovik_first_move_hint() === 1;
      }, undefined, 8000);
      if (!near) break;
      await this.page.touchscreen.tap(spot[0], spot[1]);
      await this.until('the count to grow', (c) => Module._tovik_count() > c, counts[counts.length - 1], 2000);
      counts.push(await this.api('tovik_count'));
    }
    return counts;
  }
  // Lets the hero walk off the beam and waits for the game-over panel.
  fallToGameOver() {
    return this.until('the game-over panel', () =>
      JSON.parse(UTF8ToString(Module._tovik_state())).panels.gameOverPanel === true, undefined, 25000);
  }

  // Records `frames` frames of a run (cuts, then the fall) with the frame-time probe, each
  // frame waiting for the canvas to be rasterised; returns the figures in ms.
  async probeRun(frames) {
    await this.api('tovik_probe_start', frames, 1);
    await this.cutRun(8);
    await this.until(`${frames} probed frames`, (n) => Module._tovik_probe_frames() >= n, frames, 30000);
    return this.probeFigures();
  }
  async probeFigures() {
    const p = (q) => this.api('tovik_probe_percentile', 0, q);
    const has = await this.page.evaluate(() => typeof Module._tovik_probe_share_over === 'function');
    let over20 = -1;
    if (has) {
      over20 = await this.api('tovik_probe_share_over', 0, 20);
    } else {
      // A build from before the share was there: found from the percentiles.
      let lo = 0, hi = 100;
      for (let i = 0; i < 30; ++i) {
        const mid = (lo + hi) / 2;
        if ((await p(mid)) > 20) hi = mid; else lo = mid;
      }
      over20 = (100 - hi) / 100;
    }
    return {
      frames: await this.api('tovik_probe_frames'),
      p50: await p(50), p90: await p(90), p95: await p(95), p99: await p(99), p995: await p(99.5), max: await p(100),
      game50: await this.api('tovik_probe_percentile', 2, 50),
      between50: await this.api('tovik_probe_percentile', 1, 50),
      over20,
      whole: has ? await this.api('tovik_probe_whole_share') : -1,
    };
  }

  async screenshot(file) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    await this.page.screenshot({ path: file });
    return fs.existsSync(file) ? fs.statSync(file).size : 0;
  }
}

// One line of probe figures.
export function frameLine(label, f) {
  const ms = (v) => v.toFixed(1);
  return `${label}: ${f.frames} frames of a run, work per frame p50 ${ms(f.p50)} / p90 ${ms(f.p90)} / p95 ${ms(f.p95)} / ` +
    `p99 ${ms(f.p99)} / p99.5 ${ms(f.p995)} / max ${ms(f.max)} ms, ${(f.over20 * 100).toFixed(2)}% over 20 ms, ` +
    (f.whole >= 0 ? `${(f.whole * 100).toFixed(1)}% drawn whole ` : '') +
    `(game ${ms(f.game50)} ms, ${ms(f.between50)} ms between frames)`;
}
