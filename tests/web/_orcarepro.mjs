import puppeteer from 'puppeteer-core';
import * as play from './lib.js';
import { serve } from './serve.js';
import { soundServer, recorderNote } from './microphone.js';
const mic = await soundServer();
const server = await serve('/work/wt/webmic/build/web');
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/lib/firefox-esr/firefox-esr', headless: process.argv[2] !== 'headful',
  extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.navigator.streams.fake': false, 'media.navigator.permission.disabled': true, 'media.audio_loopback_dev': mic.microphoneName }, env: mic.env });
try {
  const page = await browser.newPage();
  page.on('console', (m) => console.log('console:', m.text()));
  await play.start(page, url, 'Ada');
  await page.evaluate(() => { globalThis.told = []; new MutationObserver(() => { const t = document.getElementById('notice').textContent; if (t) told.push(t); }).observe(document.getElementById('notice'), { childList: true, characterData: true, subtree: true });
    const h = Bridge.heard; Bridge.heard = (pc) => { console.log('heard ' + pc); h(pc); };
    const ss = Bridge.soundStarted; Bridge.soundStarted = (at, s) => { console.log('sound ' + at.toFixed(3) + ' ' + s.toFixed(3) + ' now ' + Sounds.audio().currentTime.toFixed(3)); ss(at, s); };
    const mb = Bridge.microphoneBlock; let n = 0; Bridge.microphoneBlock = (x, at) => { const m = Math.max(...x.map(Math.abs)); if (n++ % 20 === 0 || (m > 0.05 && n % 4 === 0)) console.log('block ' + n + ' at ' + at.toFixed(3) + ' now ' + Sounds.audio().currentTime.toFixed(3) + ' max ' + m.toFixed(3) + ' perf ' + performance.now().toFixed(0)); return mb(x, at); };
  });
  await play.menu(page, 'Microfono');
  await (await play.named(page, 'menuitemcheckbox', 'Rispondi suonando o cantando')).click();
  await new Promise((r) => setTimeout(r, 500));
  await page.keyboard.press('Enter');
  await new Promise((r) => setTimeout(r, 2000));
  for (const n of process.argv.slice(3)) { await mic.play(recorderNote(n)); await new Promise((r) => setTimeout(r, 2500)); }
  await new Promise((r) => setTimeout(r, 1000));
  console.log(await page.evaluate(() => told.join(' | ') + ' focus ' + document.activeElement.textContent + ' wrong ' + document.querySelector('[data-key="lblScore1"]').textContent));
} finally { await browser.close(); server.close(); await mic.stop(); }
