// Listening by ear in headless Chromium and Firefox, each with a
// microphone of the test's: Chromium's fake device playing a file of the
// recorder's notes round and round (--use-file-for-fake-audio-capture, which
// loops it), Firefox's loopback device (media.audio_loopback_dev) on a
// private PulseAudio whose microphone the test plays notes into, one at a
// time (microphone.js). A whole run answered by the recorder alone, with
// its record checked afterwards; with listening off no microphone asked
// for; the choice kept for the next run; each fault said, listening off and
// play going on by clicks.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as play from './lib.js';
import { kinds, root, served } from './site.js';
import { notesInTurn, recorderNote, soundServer } from './microphone.js';

const Entry = 'Rispondi suonando o cantando';
const Names = ['do', 're', 'mi', 'fa', 'sol', 'la', 'si'];
// A note of the file every 2.5 s: each one after an answer comes once the
// key's sound (1.5 s) and its ring are over, when the game listens again.
const Every = 2.5;
// The game's own note, or a key's, and its ring in the room: no answer comes
// in them, so a child plays once they are over.
const GamesSound = 2000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser of the kind with a microphone. `how`: "notes" (Chromium plays
// the file of notes; Firefox hears the server's microphone), "refused" (the
// browser's permission denied), "server" (both on the sound server, which
// may have no microphone). Gives the browser and, but for Chromium's
// notes, the sound server.
async function withMicrophone(kind, how, { server, userDataDir, blockStorage } = {}) {
  const env = server ? server.env : process.env;
  if (kind === 'chromium') {
    const args = how === 'server' ? ['--use-fake-ui-for-media-stream']
        : ['--use-fake-device-for-media-stream', how === 'refused' ? '--use-fake-ui-for-media-stream=deny'
            : '--use-fake-ui-for-media-stream',
          ...(how === 'notes' ? ['--use-file-for-fake-audio-capture=' + notesInTurn(Names, Every)] : [])];
    return play.launch(kind, { args, env, userDataDir, blockStorage });
  }
  const prefs = {
    'media.navigator.streams.fake': false,
    'media.audio_loopback_dev': server.microphoneName || 'mic',
    'media.navigator.permission.disabled': how !== 'refused',
    ...(how === 'refused' ? { 'permissions.default.microphone': 2 } : {}),
  };
  return play.launch(kind, { prefs, env, userDataDir, blockStorage });
}

// Every stream the page asks for, kept to be looked at, and every notice
// said to a screen reader, from the page's first script on.
async function watch(page) {
  await page.evaluateOnNewDocument(() => {
    globalThis.streamsAsked = [];
    const devices = navigator.mediaDevices;
    if (devices) {
      const ask = devices.getUserMedia.bind(devices);
      devices.getUserMedia = (constraints) => {
        const asked = ask(constraints);
        streamsAsked.push(asked);
        return asked;
      };
    }
    globalThis.notices = [];
    globalThis.loudest = 0;
    document.addEventListener('DOMContentLoaded', () => {
      const notice = document.getElementById('notice');
      new MutationObserver(() => { if (notice.textContent) notices.push(notice.textContent); })
          .observe(notice, { childList: true, characterData: true, subtree: true });
      new MutationObserver((changes) => {
        for (const c of changes) if (c.target.getAttribute('role') === 'meter')
          loudest = Math.max(loudest, Number(c.target.getAttribute('aria-valuenow')));
      }).observe(document.getElementById('client'), { subtree: true, attributeFilter: ['aria-valuenow'] });
    });
  });
}

// The streams asked for so far: how many, and how many tracks are still live.
const streams = (page) => page.evaluate(async () => {
  let live = 0;
  for (const asked of streamsAsked) {
    const stream = await asked.catch(() => null);
    if (stream) live += stream.getTracks().filter((t) => t.readyState === 'live').length;
  }
  return { asked: streamsAsked.length, live };
});

const notices = (page) => page.evaluate(() => notices);

// Once the page's audio runs on with the microphone: Firefox's stands still
// for a second or two as the microphone starts, its clock too.
async function capturing(page) {
  await page.waitForFunction(() => streamsAsked.length > 0);
  for (let tries = 0; ; ++tries) {
    const from = await page.evaluate(() => Sounds.audio().currentTime);
    await sleep(500);
    if (await page.evaluate(() => Sounds.audio().currentTime) - from > 0.4) return;
    if (tries > 20) throw new Error('the page\'s audio stands still');
  }
}

// The entry "Rispondi suonando o cantando" in the menu Microfono: clicked,
// and its state as a screen reader reads it.
async function toggleListening(page) {
  await play.menu(page, 'Microfono');
  await (await play.named(page, 'menuitemcheckbox', Entry)).click();
}
const listening = (page) => page.evaluate((name) => {
  const entry = [...document.querySelectorAll('[role=menuitemcheckbox]')].find((e) => e.textContent.endsWith(name));
  return entry.getAttribute('aria-checked') === 'true';
}, Entry);
// The meter's value as a screen reader reads it; null while it is not on view.
const meter = (page) => page.evaluate(() => {
  const m = document.querySelector('[role=meter]');
  return m && !m.hidden ? { name: m.getAttribute('aria-label'), value: Number(m.getAttribute('aria-valuenow')) } : null;
});

// New sound, then notes heard until the success box opens, which is
// closed: Chromium's file plays on by itself; into Firefox's microphone
// the recorder plays do, re, mi... one at a time, each once the game's
// sound before it is over. Checks that each note heard was told, and that
// the box names the last. Gives how many were wrong.
async function answerByEar(page, server) {
  const { newSound } = await play.controls(page);
  const told = (await notices(page)).length;
  await newSound.click();
  let wrong = 0;
  const wrongCount = () => page.evaluate(() => Number(document.querySelector('[data-key="lblScore1"]').textContent));
  const before = await wrongCount();
  const outcome = (timeout) => page.waitForFunction((count) => {
    if (document.querySelector('dialog[open]')) return 'right';
    return Number(document.querySelector('[data-key="lblScore1"]').textContent) > count ? 'wrong' : false;
  }, { timeout }, before + wrong).then((h) => h.jsonValue());
  for (let n = 0; ; ++n) {
    let result;
    if (server) {
      if (n === Names.length) throw new Error('no note of the recorder gave the success message');
      await sleep(GamesSound);
      await server.play(recorderNote(Names[n]));
      result = await outcome(5000);
    } else {
      result = await outcome((Names.length + 2) * Every * 1000);
    }
    if (result === 'right') break;
    ++wrong;
  }
  // A notice is said a moment after it is given (window.js).
  await page.waitForFunction((told, count) => notices.slice(told).filter((t) => t.startsWith('ho sentito ')).length >= count,
      { timeout: 2000 }, told, wrong + 1).catch(() => {});
  const heard = (await notices(page)).slice(told).filter((t) => t.startsWith('ho sentito '));
  assert.equal(heard.length, wrong + 1, 'each note heard is told: ' + heard.join('; '));
  heard.slice(0, -1).forEach((t, i) => assert.match(t, new RegExp(`^ho sentito \\S+, sbagliato, risposte errate: ${before + i + 1}$`)));
  const note = heard[heard.length - 1].slice('ho sentito '.length);
  assert.ok(Names.includes(note), heard[heard.length - 1]);
  await play.confirm(page, 'Quintavo', 'Bravo sei davvero un musicista formidabile. La nota è ' + note);
  return wrong;
}

async function unchecked(page, why) {
  const box = await play.confirm(page, 'Quintavo', 'Non sento il microfono: ' + why);
  assert.ok(box.warning, 'a warning');
  assert.equal(await listening(page), false, 'the entry unchecks itself');
  assert.equal(await meter(page), null, 'the meter goes');
  assert.equal((await streams(page)).live, 0, 'no track left live');
}

for (const kind of kinds) {
  describe(kind, () => {
    const site = served();
    let server = null;
    before(async () => { server = await soundServer(); });
    after(() => server.stop());

    it('plays a whole run by recorder alone, with the record kept', async () => {
      const browser = await withMicrophone(kind, 'notes', { server: kind === 'firefox' ? server : null });
      try {
        const page = await browser.newPage();
        await watch(page);
        await play.start(page, site.url, 'Viola');
        assert.equal(await listening(page), false, 'off at first');
        await toggleListening(page);
        assert.equal(await listening(page), true);
        await play.named(page, 'meter', 'Livello del microfono');
        await capturing(page);
        let wrong = await answerByEar(page, kind === 'firefox' && server);
        wrong += await answerByEar(page, kind === 'firefox' && server);
        assert.equal(await play.counter(page, 'esatte'), 2);
        assert.equal(await play.counter(page, 'errate'), wrong);
        assert.ok(await page.evaluate(() => loudest) > 30, 'the meter showed the notes');
        assert.equal((await streams(page)).asked, 1, 'one stream asked for');
        await play.exitRun(page, 'Viola');
        await play.confirm(page, 'Quintavo', 'Ok ho registrato il tuo record, C A M P I O N E');
        await play.ended(page);
        assert.deepEqual(await streams(page), { asked: 1, live: 0 }, 'the microphone closed at the end');
        assert.deepEqual(await play.stored(page), { 'note.txt': '2\r\n', 'nnote.txt': 'Viola\r\n' });
      } finally {
        await browser.close();
      }
    });

    it('asks for no microphone while listening is off, closes it when turned off, and keeps the choice', async () => {
      const userDataDir = play.profile();
      const browser = await withMicrophone(kind, 'server', { server, userDataDir });
      try {
        const page = await browser.newPage();
        await watch(page);
        await play.start(page, site.url, 'Ugo');
        await play.answer(page);
        assert.deepEqual(await streams(page), { asked: 0, live: 0 }, 'nothing asked for with listening off');
        assert.equal(server.captureStreams(), 0, 'no recording stream on the sound server');
        assert.equal(await meter(page), null, 'no meter');
        await toggleListening(page);
        await page.waitForFunction(() => streamsAsked.length > 0);
        assert.deepEqual(await streams(page), { asked: 1, live: 1 });
        assert.equal((await meter(page)).name, 'Livello del microfono');
        for (let i = 0; i < 50 && server.captureStreams() === 0; ++i) await sleep(100);
        if (kind === 'firefox') assert.equal(server.captureStreams(), 1, 'one recording stream on the sound server');
        await toggleListening(page);
        assert.deepEqual(await streams(page), { asked: 1, live: 0 }, 'turned off, every track stopped');
        for (let i = 0; i < 50 && server.captureStreams() > 0; ++i) await sleep(100);
        assert.equal(server.captureStreams(), 0, 'no recording stream left on the sound server');
        assert.equal(await meter(page), null);
        await toggleListening(page);

        // The next run listens from its start, until turned off; then the one after does not.
        await page.reload();
        await play.start(page, null, 'Ugo');
        assert.equal(await listening(page), true, 'on at the start, as left');
        await page.waitForFunction(() => streamsAsked.length === 1);
        assert.notEqual(await meter(page), null);
        await toggleListening(page);
        await page.reload();
        await play.start(page, null, 'Ugo');
        assert.equal(await listening(page), false, 'off at the start, as left');
        await play.answer(page);
        assert.deepEqual(await streams(page), { asked: 0, live: 0 });
      } finally {
        await browser.close();
      }
    });

    it('listens in the single file opened from file://, and plays on where the storage is blocked', async () => {
      const browser = await withMicrophone(kind, 'server', { server, blockStorage: true });
      try {
        const page = await browser.newPage();
        await watch(page);
        const storageBlocked = () => play.confirm(page, 'Quintavo', /^Si può giocare lo stesso, ma questa volta il record/);
        await play.start(page, pathToFileURL(join(root, 'quintavo.html')).href, 'Teo');
        await storageBlocked();
        await toggleListening(page);
        assert.equal(await listening(page), true);
        await capturing(page);
        await server.play(recorderNote('sol'));
        await page.waitForFunction(() => loudest > 30, { timeout: 10000 });
        await page.reload();
        await play.start(page, null, 'Teo');
        await storageBlocked();
        assert.equal(await listening(page), false, 'not kept where the browser keeps nothing');
        assert.equal((await streams(page)).asked, 0);
      } finally {
        await browser.close();
      }
    });

    // Each fault: how the browser is started, what happens once listening
    // is on, if anything, and the reason said.
    const Faults = [
      { what: 'permission refused', how: 'refused',
        why: 'il permesso di usarlo è stato negato (si può dare nelle impostazioni del browser per questa pagina)' },
      { what: 'no microphone', how: 'server', microphone: false, why: 'nessun microfono collegato' },
      // While a box is open: the game, waiting in it, is told once the box has closed.
      { what: 'the microphone gone while listening', how: 'server', why: 'il microfono si è fermato o è stato scollegato',
        // Firefox's loopback device ends with its source; Chromium's with the sound server.
        gone: async (own) => (kind === 'firefox' ? own.unplug() : own.stop()) },
    ];
    for (const fault of Faults) {
      it(`says why it cannot listen, ${fault.what}, and plays on by clicks`, async () => {
        const own = fault.how === 'server' ? await soundServer({ microphone: fault.microphone !== false }) : null;
        const browser = await withMicrophone(kind, fault.how, { server: own || (kind === 'firefox' ? server : null) });
        try {
          const page = await browser.newPage();
          await watch(page);
          await play.start(page, site.url, 'Ivo');
          await toggleListening(page);
          if (fault.gone) {
            await capturing(page);
            await play.menu(page, 'Help');
            await play.named(page, 'dialog', 'Quintavo');
            await fault.gone(own);
            await page.waitForFunction(() => streamsAsked.length === 1);
            await page.waitForFunction(async () => (await streamsAsked[0]).getTracks()[0].readyState === 'ended');
            await sleep(500);
            assert.equal((await play.topBox(page)).open, 1, 'the failure waits for the box to close');
            await play.confirm(page, 'Quintavo', /^Per iniziare a giocare/);
          }
          await unchecked(page, fault.why);
          await play.answer(page);
          assert.equal(await play.counter(page, 'esatte'), 1);
          await play.exitRun(page, 'Ivo');
          await play.confirm(page, 'Quintavo', 'Ok ho registrato il tuo record, C A M P I O N E');
          await play.ended(page);
        } finally {
          await browser.close();
          if (own) await own.stop();
        }
      });
    }
  });
}
