// Frame times of the web build on phone- and tablet-sized screens: each screen plays a run
// (cuts, then the fall) with the page's frame-time probe, every frame waiting for the canvas
// to be rasterised, and prints the percentiles and the share of frames over 20 ms. Given
// two bundles it measures them in turns, so that a busy machine weighs on both alike.
//
//   node tests/web/frame_times.mjs [--dir build/web[,OTHER]] [--screens 390x844@3,820x1180@2]
//                                  [--runs N] [--chromium PATH]
import path from 'node:path';

import { launch, openGame } from './lib/browser.mjs';
import { frameLine } from './lib/game_page.mjs';
import { serveBundle } from './lib/server.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const dirs = option('--dir', 'build/web').split(',').map((d) => path.resolve(d));
const screens = option('--screens', '390x844@3,820x1180@2').split(',').map((s) => {
  const m = /^(\d+)x(\d+)@([\d.]+)$/.exec(s);
  if (!m) { console.error(`frame_times: bad screen "${s}" (WIDTHxHEIGHT@RATIO)`); process.exit(2); }
  return { width: +m[1], height: +m[2], dpr: +m[3], name: s };
});
// The goal: under 0.5% of the run's frames over 20 ms.
const GOAL = 0.005;
const runs = Math.max(1, parseInt(option('--runs', '1'), 10) || 1);
const browser = await launch(option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium'));
const servers = await Promise.all(dirs.map((d) => serveBundle(d)));
try {
  for (const screen of screens) {
    for (let r = 0; r < runs; ++r) {
      for (let i = 0; i < dirs.length; ++i) {
        const game = await openGame(browser, screen);
        try {
          await game.page.goto(servers[i].origin + '/index.html');
          if (!(await game.ready()) || !(await game.startRun())) { console.log(`${screen.name}: the game did not start`); continue; }
          const f = await game.probeRun(600);
          const box = await game.canvasBox();
          console.log(frameLine(`${path.relative(process.cwd(), dirs[i]) || '.'} ${screen.name} (canvas ${box.pw}x${box.ph})`, f) +
            (f.over20 < GOAL ? ' (within the goal)' : ` (over the goal of ${GOAL * 100}%)`));
        } finally {
          await game.context.close();
        }
      }
    }
  }
} finally {
  await browser.close();
  for (const s of servers) await s.stop();
}
