// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A score sent from the page to the collector that serves it: kax-collect serve on loopback with a
// key of its own, the page under /play/ with an archive that carries that key.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { promisify } from 'node:util';
import { E2eDataDir, PageDir, SourceDir, launchBrowser, waitForExit } from './support.mjs';

// The collector and the key tools of a build for this machine (make test-web builds them).
const ToolsDir = process.env.KAX_TOOLS_DIR || join(SourceDir, 'build/release/bin');
const run = promisify(execFile);
const tool = (name, args, options = {}) =>
  run(join(ToolsDir, name), args, { maxBuffer: 64 << 20, ...options });

let scratch;
let collector;
let base;
let browser;

// The built archive with the collector's key in place of the game's own.
async function archiveWithKey(keyRecord, out) {
  const content = join(scratch, 'content');
  const built = join(PageDir, 'kax.stg');
  const { stdout } = await tool('stgpack', ['list', built]);
  for (const line of stdout.split('\n').filter(Boolean)) {
    const name = line.split('\t')[0];
    await mkdir(dirname(join(content, name)), { recursive: true });
    const { stdout: bytes } = await tool('stgpack', ['cat', built, name], { encoding: 'buffer' });
    await writeFile(join(content, name), bytes);
  }
  await copyFile(keyRecord, join(content, 'Data.txt'));
  await tool('stgpack', ['create', out, content]);
}

// Starts the collector on a free port; resolves with its address once it says it serves.
function startCollector(args) {
  const child = spawn(join(ToolsDir, 'kax-collect'), ['serve', '--listen', '127.0.0.1:0', ...args],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.on('exit', (code) => reject(new Error('kax-collect serve ended with ' + code)));
    createInterface({ input: child.stdout }).on('line', (line) => {
      const serving = /^serving on (http:\/\/\S+\/)$/.exec(line);
      if (serving) resolve({ child, base: serving[1] });
    });
  });
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'kax-submit-'));
  await tool('hiscore-keygen', [join(scratch, 'key'), '--no-passphrase', '--bits', '768']);
  const play = join(scratch, 'play');
  await mkdir(play);
  for (const name of await readdir(PageDir))
    if (name !== 'kax.stg') await copyFile(join(PageDir, name), join(play, name));
  await copyFile(join(E2eDataDir, 'game.dem'), join(play, 'game.dem'));
  await archiveWithKey(join(scratch, 'key/Data.txt'), join(play, 'kax.stg'));
  ({ child: collector, base } = await startCollector(['--key', join(scratch, 'key/secret.pgp'),
    '--db', join(scratch, 'scores.sqlite'), '--archive', join(play, 'kax.stg'), '--static', play,
    '--language', 'de']));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  if (collector) {
    const ended = new Promise((done) => collector.once('close', done));
    collector.removeAllListeners('exit');
    collector.kill('SIGTERM');
    await ended;
  }
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

async function openPage(context, query) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(base + 'play/kax.html' + query);
  await page.waitForFunction(() => window.Module && (Module.calledRun || Module.loadFailed), null,
    { timeout: 60000 });
  assert.equal(await page.evaluate(() => Module.loadFailed), undefined);
  return { page, errors };
}

// Presses the send button with the form filled in; the answer the page shows, and the body it sent.
async function send(page) {
  await page.fill('#kax-send-name', 'Erika Muster');
  await page.fill('#kax-send-mail', 'erika@example.org');
  const posted = [];
  const note = (request) => {
    if (request.url().endsWith('/submit')) posted.push(JSON.parse(request.postData()));
  };
  page.on('request', note);
  await page.evaluate(() => { document.getElementById('kax-send-answer').hidden = true; });
  await page.click('#kax-send-button');
  await page.waitForFunction(() => {
    const shown = document.getElementById('kax-send-answer');
    return !shown.hidden && !shown.textContent.startsWith('Wird gesendet');
  }, null, { timeout: 120000 });
  page.off('request', note);
  return { answer: await page.locator('#kax-send-answer').textContent(), body: posted[0] || null };
}

function postSubmission(body) {
  return fetch(base + 'submit', { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body) }).then(async (response) => ({ ...(await response.json()), code: response.status }));
}

test('the page sends its best row with its run to the collector that serves it', async () => {
  const context = await browser.newContext();
  // Nothing of one's own yet: said so, and nothing is posted.
  const fresh = await openPage(context, '?lang=de&settings=e2e');
  assert.deepEqual(await send(fresh.page), { answer: 'Du hast noch kein eigenes Ergebnis.', body: null });
  await fresh.page.close();

  // The demo plays a game to 93 points and names its row E2E; the row and its run are kept. The demo
  // names the archive it was recorded with byte for byte, the game's own key and all: it plays with
  // the built one. The run it leaves leaves the key out, so it replays with the collector's too.
  await context.route('**/play/kax.stg', (route) => route.fulfill({ path: join(PageDir, 'kax.stg') }));
  const played = await openPage(context, '?lang=de&replay=game.dem&timedemo&settings=e2e');
  const { status, output } = await waitForExit(played.page);
  assert.equal(status, 0, output.concat(await played.page.evaluate(() => Module.errors)).join('\n'));
  await played.page.waitForFunction(() => Module.storage.writes > 0 && !Module.storage.pending, null,
    { timeout: 60000 });
  await played.page.close();
  await context.unrouteAll();

  const { page, errors } = await openPage(context, '?lang=de&settings=e2e');
  const sent = await send(page);
  assert.equal(sent.answer, 'E2E: 93 Punkte, Platz 1 der Bestenliste.');
  const board = await (await fetch(base)).text();
  assert.match(board, /<td class="name">E2E<\/td><td class="score">93<\/td>/);
  assert.doesNotMatch(board, /ungeprüft/);

  // The same run under a message that claims a higher score.
  const { stdout: claimed } = await tool('hiscore-compose',
    [join(scratch, 'key/Data.txt'), 'E2E', 'Erika Muster', 'erika@example.org', '94']);
  const higher = await postSubmission({ message: claimed, run: sent.body.run });
  assert.equal(higher.code, 422, JSON.stringify(higher));
  assert.match(higher.reason, /ends with 93 points, not with the 94/);

  // The stored run cut short before its score, sent from the page: refused, with the reason shown.
  await page.evaluate(() => {
    const folder = '/home/web_user/.config/kax/runs';
    const name = Module.FS.readdir(folder).find((file) => file.endsWith('.dem'));
    const bytes = Module.FS.readFile(folder + '/' + name);
    Module.FS.writeFile(folder + '/' + name, bytes.slice(0, Math.floor(bytes.length * 0.7)));
  });
  const cut = await send(page);
  assert.match(cut.answer, /^Nicht angenommen: ./);
  const boardAfter = await (await fetch(base)).text();
  assert.equal(boardAfter.match(/<tr class=/g).length, 1, boardAfter);
  assert.deepEqual(errors, []);
  await context.close();
});
