// Chromium for the browser test: Debian's, headless, with the browser's real autoplay policy
// (sound only after the player's gesture), and pages on phone- and tablet-sized touch screens.
import { chromium } from 'playwright-core';
import { GamePage } from './game_page.mjs';

export const launchArgs = ['--disable-gpu', '--no-sandbox', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--autoplay-policy=user-gesture-required'];

export function launch(executablePath) {
  return chromium.launch({ executablePath, headless: true, args: launchArgs });
}

// A fresh context (its own storage) with one page at the given size, the init scripts run
// ahead of the page's own; returns the page's GamePage (context in .context).
export async function openGame(browser, { width, height, dpr, initScripts = [] }) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: dpr, isMobile: true, hasTouch: true,
  });
  for (const s of initScripts) await context.addInitScript(s);
  const game = new GamePage(await context.newPage());
  game.context = context;
  return game;
}
