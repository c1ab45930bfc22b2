// Plays the page as a person does: real clicks and keys on elements found
// by their role and accessible name, in headless Chromium or Firefox.
import puppeteer from 'puppeteer-core';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const Browsers = {
  chromium: '/usr/lib/chromium/chromium',
  firefox: '/usr/lib/firefox-esr/firefox-esr',
};

export function profile() { return mkdtempSync(join(tmpdir(), 'quintavo-web-')); }

// A browser of the kind, on a profile of its own (kept across a relaunch
// when given). `blockStorage`: the browser's own setting that keeps every
// site from storing data. `args` (Chromium's) and `prefs` (Firefox's) come
// on top, and `env` is the browser's environment.
export async function launch(kind, { userDataDir = profile(), blockStorage = false, args = [], prefs = {},
  env = process.env } = {}) {
  if (kind === 'chromium') {
    if (blockStorage) {
      mkdirSync(join(userDataDir, 'Default'), { recursive: true });
      writeFileSync(join(userDataDir, 'Default', 'Preferences'),
          JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    }
    return puppeteer.launch({
      browser: 'chrome', executablePath: Browsers.chromium, headless: true, userDataDir,
      args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--allow-file-access-from-files', ...args],
      ignoreDefaultArgs: ['--mute-audio'], env,
    });
  }
  return puppeteer.launch({
    browser: 'firefox', executablePath: Browsers.firefox, headless: true, userDataDir,
    extraPrefsFirefox: {
      'media.autoplay.default': 0,
      ...(blockStorage ? { 'network.cookie.cookieBehavior': 2 } : {}),
      ...prefs,
    },
    env,
  });
}

// The clock's second lasts `ms` here, so that fifteen minutes pass in seconds.
export async function quickClock(page, ms) {
  await page.evaluateOnNewDocument((ms) => {
    const real = globalThis.setInterval;
    globalThis.setInterval = (call, interval, ...rest) => real(call, interval === 1000 ? ms : interval, ...rest);
  }, ms);
}

// Every sound the page starts and stops, in order, and the most that
// ever played at once.
export async function listen(page) {
  await page.evaluateOnNewDocument(() => {
    globalThis.soundLog = [];
    globalThis.mostPlaying = 0;
    const playing = new Set();
    const start = AudioBufferSourceNode.prototype.start, stop = AudioBufferSourceNode.prototype.stop;
    AudioBufferSourceNode.prototype.start = function (...args) {
      soundLog.push('start ' + this.buffer.length);
      playing.add(this);
      this.addEventListener('ended', () => playing.delete(this));
      mostPlaying = Math.max(mostPlaying, playing.size);
      return start.apply(this, args);
    };
    AudioBufferSourceNode.prototype.stop = function (...args) {
      soundLog.push('stop');
      playing.delete(this);
      return stop.apply(this, args);
    };
  });
}

// The element of this role and accessible name, once it is there; within
// `root` (a box) when given. A plain query each tenth of a second: it comes
// back sooner than Firefox's own waiting for one.
export async function named(root, role, name, { timeout = 10000 } = {}) {
  const selector = `aria/${name}[role="${role}"]`;
  for (const end = Date.now() + timeout; ;) {
    const found = await root.$(selector);
    if (found) return found;
    if (Date.now() > end) throw new Error(`no ${role} named "${name}"`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The box on top: its title (its accessible name) and its text.
export async function topBox(page) {
  await page.waitForFunction(() => document.querySelectorAll('dialog[open]').length > 0, { timeout: 10000 });
  return page.evaluate(() => {
    const open = [...document.querySelectorAll('dialog[open]')];
    const top = open[open.length - 1];
    return {
      title: top.querySelector('.title').textContent,
      // What it shows, and what a screen reader is given instead, if anything.
      text: [...top.querySelector('.text').childNodes]
          .filter((n) => !n.classList || !n.matches('.spoken, .warning-sign')).map((n) => n.textContent).join(''),
      spoken: top.querySelector('.text .spoken')?.textContent,
      warning: !!top.querySelector('.warning-sign'),
      modal: top.matches(':modal'),
      open: open.length,
    };
  });
}

// Waits for a box with this title, checks its text and closes it with OK.
export async function confirm(page, title, text) {
  const dialog = await named(page, 'dialog', title);
  const box = await topBox(page);
  assert.equal(box.title, title);
  if (text instanceof RegExp) assert.match(box.text, text);
  else if (text !== undefined) assert.equal(box.text, text);
  assert.ok(box.modal, 'the box is modal');
  const ok = await named(dialog, 'button', 'OK');
  await ok.click();
  // Gone from the page once the game has gone on past the box.
  const label = await dialog.evaluate((d) => d.getAttribute('aria-labelledby'));
  await page.waitForFunction((l) => !document.querySelector(`dialog[aria-labelledby="${l}"]`), {}, label);
  return box;
}

// Types the name at the prompt and reads the greeting; `url`, where the
// page is to be opened first, if anywhere.
export async function start(page, url, name) {
  if (url) await page.goto(url);
  const prompt = await named(page, 'dialog', 'Quintavo');
  const field = await named(prompt, 'textbox', 'Come ti chiami?');
  await field.type(name);
  await (await named(prompt, 'button', 'OK')).click();
  await confirm(page, 'Quintavo', ' ' + name + ' vediamo se sei un vero campione  ');
  // The window, or first a box about the record.
  await page.waitForFunction(() => !document.getElementById('stage').hidden || document.querySelector('dialog[open]'));
}

// A counter as it shows and as it is named, which agree.
export async function counter(page, which) {
  const key = which === 'errate' ? 'lblScore1' : 'lblScore';
  const shown = await page.evaluate((key) => document.querySelector(`[data-key="${key}"]`).textContent, key);
  await named(page, 'note', `Risposte ${which}: ${shown}`);
  return Number(shown);
}

// The buttons a run presses most, found by their names once for each page
// load (a query by name takes Firefox a good part of a second).
const found = new WeakMap();
export async function controls(page) {
  const url = await page.evaluate(() => location.href + ' ' + performance.timeOrigin);  // this load of the page
  let known = found.get(page);
  if (!known || known.url !== url) {
    const names = ['do basso', 're', 'mi', 'fa', 'sol', 'la', 'si', 'do alto'];
    known = { url, newSound: await named(page, 'button', 'Nuovo suono'), keys: [] };
    for (const name of names) known.keys.push(await named(page, 'button', name));
    found.set(page, known);
  }
  return known;
}

const wrongCount = (page) => page.evaluate(() => Number(document.querySelector('[data-key="lblScore1"]').textContent));

// One correct answer, guessing as a child does, key after key: a wrong key
// counts and is told at once. Gives how many wrong keys it took.
export async function answer(page) {
  const { newSound, keys } = await controls(page);
  await newSound.click();
  const notes = ['do', 're', 'mi', 'fa', 'sol', 'la', 'si', 'do'];
  for (let k = 0; k < keys.length; ++k) {
    const wrongBefore = await wrongCount(page);
    await keys[k].click();
    const result = await page.waitForFunction((before) => {
      if (document.querySelector('dialog[open]')) return 'right';
      return Number(document.querySelector('[data-key="lblScore1"]').textContent) > before ? 'wrong' : false;
    }, { timeout: 10000 }, wrongBefore).then((h) => h.jsonValue());
    if (result === 'right') {
      await confirm(page, 'Quintavo', 'Bravo sei davvero un musicista formidabile. La nota è ' + notes[k]);
      return k;
    }
    await page.waitForFunction((n) => document.getElementById('notice').textContent === 'sbagliato, risposte errate: ' + n,
        { timeout: 5000 }, wrongBefore + 1);
  }
  throw new Error('no key gave the success message');
}

// New sound, then key after key until the right answer's box opens; the
// box is left open.
export async function openRightAnswersBox(page) {
  const { newSound, keys } = await controls(page);
  await newSound.click();
  for (const key of keys) {
    await key.click();
    if (await page.evaluate(() => !!document.querySelector('dialog[open]'))) return;
  }
  throw new Error('no key opened a box');
}

export async function menu(page, ...path) {
  for (const entry of path) await (await named(page, 'menuitem', entry)).click();
}

export async function exitRun(page, name) {
  await menu(page, 'Esci');
  const date = new Date().toLocaleDateString('it-IT', { dateStyle: 'short' });
  await confirm(page, 'Data ' + date, 'Ciao ' + name + ', alla prossima sfida!');
}

export async function ended(page) {
  await named(page, 'heading', 'La partita è finita');
  await named(page, 'button', 'Gioca ancora');
}

// "Gioca ancora", and the page again.
export async function playAgain(page) {
  const again = await named(page, 'button', 'Gioca ancora');
  await Promise.all([page.waitForNavigation(), again.click()]);
}

// The record as the browser keeps it: both files' texts.
export async function stored(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('quintavo', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('record');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('record').objectStore('record').get('best');
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result || null);
      };
    };
  }));
}
