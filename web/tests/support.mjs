// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: a static server for build/web on loopback (with the end-to-end
// demos beside the page) and the system's Chromium, headless, driven by Playwright.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { delimiter, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const SourceDir = resolve(fileURLToPath(import.meta.url), '../../..');
export const PageDir = process.env.KAX_WEB_DIR || join(SourceDir, 'build/web');
export const E2eDataDir = join(SourceDir, 'tests/e2e/data');

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json',
};

// Serves the page's folder, and the end-to-end data under /e2e/. Only plain names below those
// folders are served.
export async function startServer() {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const inE2e = path.startsWith('/e2e/');
    const name = inE2e ? path.slice(5) : path.slice(1) || 'kax.html';
    if (!/^[A-Za-z0-9._-]+$/.test(name) || name.startsWith('.')) {
      response.writeHead(404).end();
      return;
    }
    const file = join(inE2e ? E2eDataDir : PageDir, name);
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': Types[extname(name)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { base, close: () => new Promise((done) => server.close(done)) };
}

// The Chromium on PATH (KAX_CHROMIUM names another).
export function chromiumPath() {
  if (process.env.KAX_CHROMIUM) return process.env.KAX_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(folder, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps web installs it)');
}

// Headless, with sound allowed without a click and no traffic beyond the loopback server.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      // Frames and timers run on while the page is not in front, as in a player's tab.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
}

// Resolves when the page's game has exited, with its status and its standard output.
export async function waitForExit(page, timeout = 240000) {
  await page.waitForFunction(() => window.Module && window.Module.exitStatus !== undefined, null,
    { timeout, polling: 250 });
  return page.evaluate(() => ({ status: Module.exitStatus, output: Module.output.slice() }));
}
