// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser: what it shows, plays, sounds and keeps.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, startServer, waitForExit } from './support.mjs';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A new profile each time: nothing kept from another test. Whatever the page asks of another host
// (a link the game opens) is answered here and goes nowhere.
async function openPage(query = '', { beforeLoad } = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  await context.route((url) => url.hostname !== '127.0.0.1',
    (route) => route.fulfill({ status: 200, contentType: 'text/html', body: 'elsewhere' }));
  if (beforeLoad) await context.addInitScript(beforeLoad);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.base + 'kax.html' + query);
  return { context, page, errors };
}

// The pixels that differ between the canvas and a picture of the page's origin, counted in the page
// over rows from first to last.
function differingPixels(page, pictureUrl, rows = [0, 480]) {
  return page.evaluate(async ([url, [first, last]]) => {
    const picture = new Image();
    picture.src = url;
    await picture.decode();
    const scratch = document.createElement('canvas');
    scratch.width = picture.width;
    scratch.height = picture.height;
    const context = scratch.getContext('2d');
    context.drawImage(picture, 0, 0);
    const want = context.getImageData(0, 0, picture.width, picture.height).data;
    const shown = document.getElementById('canvas');
    const got = shown.getContext('2d').getImageData(0, 0, shown.width, shown.height).data;
    if (want.length !== got.length) return -1;
    let differing = 0;
    for (let i = first * picture.width * 4; i < last * picture.width * 4; i += 4)
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) differing += 1;
    return differing;
  }, [pictureUrl, rows]);
}

// Until the canvas shows the picture (over those rows); the number of differing pixels at the end.
async function waitForPicture(page, pictureUrl, rows) {
  let differing = -1;
  for (let tries = 0; tries < 240 && differing !== 0; ++tries) {
    differing = await differingPixels(page, pictureUrl, rows);
    if (differing !== 0) await page.waitForTimeout(250);
  }
  return differing;
}

async function gameStarted(page) {
  await page.waitForFunction(() => window.Module && (Module.calledRun || Module.loadFailed), null,
    { timeout: 60000 });
  assert.equal(await page.evaluate(() => Module.loadFailed), undefined);
}

// The settings file's table rows: name and score of each.
function tableRows(settingsText) {
  const value = /"HiScore"=hex:([0-9a-f,\\\s]*)/.exec(settingsText);
  if (!value) return [];
  const bytes = value[1].split(/[^0-9a-f]+/).filter(Boolean).map((hex) => parseInt(hex, 16));
  const rows = [];
  for (let at = 0; at + 20 <= bytes.length; at += 20) {
    const name = String.fromCharCode(...bytes.slice(at, at + 10).filter((byte) => byte !== 0));
    const score = Buffer.from(bytes.slice(at + 12, at + 16)).readInt32LE(0);
    rows.push({ name, score });
  }
  return rows;
}

test('the page opens on the opening picture the desktop shows', async () => {
  const { context, page, errors } = await openPage('?lang=de');
  // The opening picture stands still until a key or a click: it is shown once it matches.
  await gameStarted(page);
  assert.equal(await waitForPicture(page, 'e2e/opening.png'), 0,
    'pixels that differ from tests/e2e/data/opening.png');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the end-to-end demo replays in the page to the desktop\'s score', async () => {
  const { context, page, errors } = await openPage('?lang=de&replay=e2e/game.dem&timedemo');
  const { status, output, failed } = await waitForExit(page);
  assert.equal(status, 0, failed || output.join('\n'));
  assert.ok(output.includes('score 93'), output.join('\n'));
  assert.deepEqual(errors, []);
  await context.close();
});

test('the sound plays through the browser\'s audio callbacks', async () => {
  // Counts the calls of the audio node's handler, and those that filled the output with sound.
  const { context, page, errors } = await openPage('?lang=de', {
    beforeLoad: () => {
      window.audioCalls = { all: 0, sounding: 0 };
      const create = AudioContext.prototype.createScriptProcessor;
      AudioContext.prototype.createScriptProcessor = function (...args) {
        const node = create.apply(this, args);
        let handler = null;
        Object.defineProperty(node, 'onaudioprocess', {
          get: () => handler,
          set: (wrapped) => {
            handler = (event) => {
              wrapped(event);
              window.audioCalls.all += 1;
              if (event.outputBuffer.getChannelData(0).some((sample) => sample !== 0))
                window.audioCalls.sounding += 1;
            };
            EventTarget.prototype.addEventListener.call(node, 'audioprocess', handler);
          },
        });
        return node;
      };
    },
  });
  await gameStarted(page);
  // The opening picture's music.
  await page.waitForFunction(() => window.audioCalls.sounding >= 5, null, { timeout: 60000 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a name entered is still in the table, with its run, after the page is loaded again', async () => {
  // The demo enters the name E2E for its score; the settings file is a scratch one in IndexedDB.
  const { context, page, errors } = await openPage('?lang=de&replay=e2e/game.dem&timedemo&settings=e2e');
  const { status, output, failed } = await waitForExit(page);
  assert.equal(status, 0, failed || output.join('\n'));
  await page.waitForFunction(() => Module.storage.writes > 0 && !Module.storage.pending, null,
    { timeout: 60000 });
  await page.goto(server.base + 'kax.html?lang=de');
  await gameStarted(page);
  const stored = await page.evaluate(() =>
    Module.FS.readFile('/home/web_user/.config/kax/e2e.reg', { encoding: 'utf8' }));
  assert.ok(tableRows(stored).some((row) => row.name === 'E2E' && row.score === 93), stored);
  // The row's run, kept beside the table for sending.
  const runs = await page.evaluate(() => Module.FS.readdir('/home/web_user/.config/kax/runs'));
  assert.equal(runs.filter((name) => name.endsWith('.dem')).length, 1, runs.join(' '));
  assert.equal(await page.locator('#kax-notice').isHidden(), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page says so when the browser refuses to keep anything, and plays on', async () => {
  const { context, page, errors } = await openPage('?lang=en', {
    beforeLoad: () => {
      // As a private window that refuses IndexedDB does.
      IDBFactory.prototype.open = () => {
        throw new DOMException('A mutation operation was attempted on a database that did not allow mutations.',
          'InvalidStateError');
      };
    },
  });
  await gameStarted(page);
  const notice = page.locator('#kax-notice');
  await notice.waitFor({ state: 'visible' });
  assert.match(await notice.textContent(), /keeps nothing/);
  assert.equal(await page.evaluate(() => Module.storage.refused), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('full screen by the page\'s button and by Alt+Enter', async () => {
  const { context, page, errors } = await openPage('?lang=de');
  await gameStarted(page);
  const fullScreen = (wanted) => page.waitForFunction((on) => (document.fullscreenElement !== null) === on,
    wanted, { timeout: 30000 });
  // Held as a player holds keys: the game sees the press in its next frame, and the browser lets its
  // request for full screen through at the release.
  const nextFrames = () => page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.down('Enter');
    await nextFrames();
    await page.keyboard.up('Enter');
    await page.keyboard.up('Alt');
  };
  await page.click('#kax-full-screen');
  await fullScreen(true);
  await altEnter(); // the game's own key leaves it, and the picture is the page's size again
  await fullScreen(false);
  await page.waitForFunction(() => canvas.width === 640 && canvas.height === 480, null, { timeout: 30000 });
  await altEnter();
  await fullScreen(true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a link of the closing picture opens in a new tab', async () => {
  const { context, page, errors } = await openPage('?lang=de');
  await gameStarted(page);
  await waitForPicture(page, 'e2e/opening.png');
  const canvas = page.locator('#canvas');
  await canvas.click({ position: { x: 600, y: 300 } }); // the opening picture ends
  for (let tries = 0; tries < 240 && (await differingPixels(page, 'e2e/opening.png')) === 0; ++tries)
    await page.waitForTimeout(250);
  await page.keyboard.press('Escape'); // from the hub to the closing picture
  // The closing picture's sign, above where the pointer is.
  assert.equal(await waitForPicture(page, 'e2e/closing.png', [60, 240]), 0);
  const opened = context.waitForEvent('page');
  await canvas.click({ position: { x: 340, y: 370 } });
  const tab = await opened;
  assert.notEqual(tab, page);
  await tab.waitForLoadState();
  assert.match(tab.url(), /\/README\.html$/); // the manual, beside the page
  assert.equal(await page.evaluate(() => Module.exitStatus), 0); // the link ends the game
  assert.deepEqual(errors, []);
  await context.close();
});
