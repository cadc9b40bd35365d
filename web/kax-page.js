// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's glue around the game (kax.js): lays the archives out beside the game in its file
// system, keeps the player's files in the browser's IndexedDB, turns the page's parameters into the
// game's command line and shows what the game and the browser say.
//
// Parameters: ?replay=FILE plays a demo from the page's folder (&timedemo as fast as it goes),
// ?settings=NAME plays over the settings file NAME.reg instead of the player's own, ?lang=de|en
// overrides the browser's language, ?collector=URL sends scores there instead of to POST /submit of
// the page's own server (a collector, kax-collect serve, that serves the page under /play/).
(function () {
  'use strict';

  const GameFolder = '/kax'; // the game's own path is /kax/kax (platform/system/Paths.h)
  const UserFolder = '/home/web_user/.config'; // $HOME/.config, where the settings file lives
  const DataFolder = '/home/web_user/.local/share'; // $HOME/.local/share, where the table's runs live

  const params = new URLSearchParams(location.search);
  const browserLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || 'de';
  const language = ['de', 'en'].includes(params.get('lang')) ? params.get('lang')
    : browserLanguage.toLowerCase().startsWith('de') ? 'de' : 'en';
  document.documentElement.lang = language;

  const Texts = {
    de: {
      fullScreen: 'Vollbild',
      loading: 'Lädt …',
      storageRefused: 'Dieser Browser speichert für diese Seite nichts (ein privates Fenster?): ' +
        'Einstellungen und Bestenliste gehen verloren, sobald die Seite geschlossen wird.',
      failed: 'Das Spiel konnte nicht geladen werden: ',
      ended: 'Das Spiel ist beendet. Neu laden, um wieder zu spielen.',
      sendName: 'Name',
      sendMail: 'E-Mail',
      send: 'Ergebnis senden',
      sending: 'Wird gesendet …',
      noOwnScore: 'Du hast noch kein eigenes Ergebnis.',
      notComposed: 'Das Ergebnis konnte nicht verschlüsselt werden (das Archiv hat keinen gültigen Schlüssel).',
      notRunning: 'Das Spiel läuft nicht: neu laden, um zu senden.',
      placed: (a) => `${a.player}: ${a.score} Punkte, Platz ${a.place} der Bestenliste.`,
      duplicate: (a) => `Schon angekommen: ${a.score} Punkte, Platz ${a.place} der Bestenliste.`,
      refused: 'Nicht angenommen: ',
      unreachable: 'Der Sammler ist nicht erreichbar: ',
    },
    en: {
      fullScreen: 'Full screen',
      loading: 'Loading …',
      storageRefused: 'This browser keeps nothing for this page (a private window?): the settings ' +
        'and the table are lost when the page is closed.',
      failed: 'The game could not be loaded: ',
      ended: 'The game has ended. Reload the page to play again.',
      sendName: 'Name',
      sendMail: 'Mail',
      send: 'Send score',
      sending: 'Sending …',
      noOwnScore: 'You have no score of your own yet.',
      notComposed: 'The score could not be encrypted (the archive holds no usable key).',
      notRunning: 'The game is not running: reload the page to send.',
      placed: (a) => `${a.player}: ${a.score} points, place ${a.place} on the leaderboard.`,
      duplicate: (a) => `Already there: ${a.score} points, place ${a.place} on the leaderboard.`,
      refused: 'Not accepted: ',
      unreachable: 'The collector cannot be reached: ',
    },
  };
  const text = Texts[language];

  const status = document.getElementById('kax-status');
  const notice = document.getElementById('kax-notice');
  document.getElementById('kax-full-screen').textContent = text.fullScreen;
  status.textContent = text.loading;

  function tell(message) {
    notice.textContent = message;
    notice.hidden = false;
  }

  // What the page's tests and the player can read of the storage's state.
  const storage = { refused: false, writes: 0, pending: false };

  function refuseStorage(error) {
    storage.refused = true;
    console.warn('storage refused:', error);
    tell(text.storageRefused);
  }

  // The send button: the game makes the player's best row with its run into the same message and
  // sealed run as the mail; the page posts them and shows the collector's answer.
  const sendForm = document.getElementById('kax-send');
  const sendAnswer = document.getElementById('kax-send-answer');
  document.getElementById('kax-send-name-label').textContent = text.sendName;
  document.getElementById('kax-send-mail-label').textContent = text.sendMail;
  document.getElementById('kax-send-button').textContent = text.send;
  const collectorParam = params.get('collector');
  const collector = collectorParam && /^https?:\/\//.test(collectorParam) ? collectorParam
    : new URL('/submit', location.href).href;
  // The game takes the keys on the whole page: typing into the form stays the form's.
  for (const type of ['keydown', 'keyup', 'keypress'])
    sendForm.addEventListener(type, (event) => event.stopPropagation());

  function answerSent(message) {
    sendAnswer.textContent = message;
    sendAnswer.hidden = false;
  }

  async function sendScore(name, mail) {
    if (!Module.calledRun || Module.exitStatus !== undefined) return text.notRunning;
    const made = JSON.parse(Module.ccall('kaxScoreSubmission', 'string', ['string', 'string', 'string'],
      [settingsFile, name, mail]));
    if (made.failure === 'no own score') return text.noOwnScore;
    if (made.failure) return text.notComposed;
    let response;
    try {
      response = await fetch(collector, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ message: made.message, run: made.run }),
      });
    } catch (error) {
      return text.unreachable + error.message;
    }
    const answer = await response.json().catch(() => ({ reason: 'HTTP ' + response.status }));
    answer.player = made.player;
    if (answer.status === 'verified') return text.placed(answer);
    if (answer.status === 'duplicate') return text.duplicate(answer);
    return text.refused + (answer.reason || 'HTTP ' + response.status);
  }

  sendForm.addEventListener('submit', (event) => {
    event.preventDefault();
    const button = document.getElementById('kax-send-button');
    button.disabled = true;
    answerSent(text.sending);
    sendScore(sendForm.elements.name.value, sendForm.elements.mail.value).then(answerSent, (error) => {
      answerSent(text.unreachable + error.message);
    }).finally(() => {
      button.disabled = false;
      Module.canvas.focus();
    });
  });

  const args = ['--window', '--language', language];
  const settingsName = params.get('settings');
  const settingsFile = settingsName && /^[a-z0-9-]{1,32}$/.test(settingsName)
    ? UserFolder + '/kax/' + settingsName + '.reg' : '';
  if (settingsFile) args.push('--settings', settingsFile);
  const replay = params.get('replay');
  // The English pictures, texts and voices only for a game in English.
  const archives = ['kax.stg', 'kax-attract.dem'].concat(language === 'en' ? ['kax-en.stg'] : []);
  const files = archives.map((name) => ({ url: name, path: GameFolder + '/' + name }));
  if (replay && /^[A-Za-z0-9_-][A-Za-z0-9._/-]*$/.test(replay) && !replay.includes('..')) {
    files.push({ url: replay, path: GameFolder + '/replay.dem' });
    args.push('--replay', GameFolder + '/replay.dem');
    if (params.has('timedemo')) args.push('--timedemo');
  }

  // Writes the player's files to IndexedDB; a store asked for while one is under way follows it.
  let again = false;
  function keepUserFiles() {
    if (storage.pending) {
      again = true;
      return;
    }
    storage.pending = true;
    Module.FS.syncfs(false, (error) => {
      storage.pending = false;
      if (error) refuseStorage(error);
      else storage.writes += 1;
      if (again) {
        again = false;
        keepUserFiles();
      }
    });
  }

  function loadFiles() {
    Module.addRunDependency('kax-files');
    Promise.all(files.map((file) => fetch(file.url).then((response) => {
      if (!response.ok) throw new Error(file.url + ': ' + response.status);
      return response.arrayBuffer();
    }).then((bytes) => ({ path: file.path, bytes: new Uint8Array(bytes) })))).then((loaded) => {
      for (const file of loaded) Module.FS.writeFile(file.path, file.bytes);
      Module.removeRunDependency('kax-files');
    }).catch((error) => {
      status.textContent = '';
      Module.loadFailed = error.message;
      tell(text.failed + error.message);
    });
  }

  // The player's files from IndexedDB before the game reads them. Refused storage leaves them in the
  // page's memory: the game plays on, and the notice says what is lost.
  function loadUserFiles() {
    const FS = Module.FS;
    for (const folder of [UserFolder, DataFolder]) {
      FS.mkdirTree(folder);
      FS.mount(FS.filesystems.IDBFS, {}, folder);
    }
    Module.addRunDependency('kax-user-files');
    let done = false;
    const finish = (error) => {
      if (done) return;
      done = true;
      if (error) refuseStorage(error);
      Module.removeRunDependency('kax-user-files');
    };
    try {
      FS.syncfs(true, finish);
    } catch (error) {
      finish(error);
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    output: [], // the game's standard output, line by line (a replay's score, a timedemo's figures)
    errors: [], // and its standard error
    storage,
    keepUserFiles,
    tellError: tell, // a failure that ends the game
    print(line) {
      Module.output.push(line);
      console.log(line);
    },
    printErr(line) {
      Module.errors.push(line);
      console.warn(line);
    },
    preRun: [() => {
      Module.FS.mkdir(GameFolder);
      loadFiles();
      loadUserFiles();
    }],
    onRuntimeInitialized() {
      status.textContent = '';
      Module.canvas.focus();
    },
    onExit(code) {
      Module.exitStatus = code;
      status.textContent = text.ended;
    },
  };
})();
