// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's figures, one run each: the page's download (each file as served, and gzip -9
// and brotli at their highest, as a web server would compress them), the time from the page's
// request to the first picture the game puts on its canvas (loopback, so the wire adds almost
// nothing), and the timedemo of tests/e2e/data/game.dem in the page against the desktop build.
//   node bench/web/figures.mjs [DESKTOP_BUILD_BIN]      (after make web; default build/release/bin)
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { E2eDataDir, PageDir, SourceDir, launchBrowser, startServer, waitForExit } from '../../web/tests/support.mjs';

const PageFiles = ['kax.html', 'kax-page.js', 'kax.css', 'kax.js', 'kax.wasm', 'kax.stg', 'kax-en.stg',
  'kax-attract.dem'];
const kib = (bytes) => (bytes / 1024).toFixed(0).padStart(6) + ' KiB';

function downloadSizes() {
  let total = { raw: 0, gzip: 0, brotli: 0 };
  console.log('file                 as served      gzip -9       brotli');
  for (const name of PageFiles) {
    const bytes = readFileSync(join(PageDir, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    console.log(`${name.padEnd(18)} ${kib(bytes.length)}   ${kib(gzip)}   ${kib(brotli)}`);
    total = { raw: total.raw + bytes.length, gzip: total.gzip + gzip, brotli: total.brotli + brotli };
  }
  console.log(`${'all'.padEnd(18)} ${kib(total.raw)}   ${kib(total.gzip)}   ${kib(total.brotli)}`);
  console.log('(a German game loads all but kax-en.stg, an English one all of them)');
}

async function firstPicture(browser, base) {
  const context = await browser.newContext();
  // The first frame the game hands to the canvas (SDL's window surface is a 2D context).
  await context.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (window.firstPictureMs === undefined) window.firstPictureMs = performance.now();
      return put.apply(this, args);
    };
  });
  const page = await context.newPage();
  await page.goto(base + 'kax.html?lang=de');
  await page.waitForFunction(() => window.firstPictureMs !== undefined, null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.firstPictureMs);
  await context.close();
  return ms;
}

async function pageTimedemo(browser, base) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base + 'kax.html?lang=de&replay=e2e/game.dem&timedemo');
  const { output } = await waitForExit(page);
  await context.close();
  return output.find((line) => line.startsWith('frames ')) || output.join(' ');
}

function desktopTimedemo(bin) {
  const out = execFileSync(join(bin, 'kax'), ['--language', 'de', '--window', '--replay',
    join(E2eDataDir, 'game.dem'), '--timedemo'], {
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', LANG: 'de_DE.UTF-8' },
  }).toString();
  return out.split('\n').find((line) => line.startsWith('frames ')) || out;
}

downloadSizes();
const server = await startServer();
const browser = await launchBrowser();
try {
  console.log(`first picture: ${(await firstPicture(browser, server.base)).toFixed(0)} ms after the page's request`);
  console.log(`timedemo in the page: ${await pageTimedemo(browser, server.base)}`);
  console.log(`timedemo on the desktop: ${desktopTimedemo(process.argv[2] || join(SourceDir, 'build/release/bin'))}`);
} finally {
  await browser.close();
  await server.close();
}
