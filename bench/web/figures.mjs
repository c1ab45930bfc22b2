// The page's figures in headless Chromium and Firefox, beside a bare page
// (bare.html): the delay from a click to its sound at the sound server's
// null sink, the time from navigation to the first window drawn, and the
// CPU while idle. Never a test: it prints figures.
//
//   node figures.mjs SITE [ROUNDS]     (figures.sh starts the sound server)
import { spawn } from 'node:child_process';
import { readdirSync, copyFileSync, mkdtempSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as play from '../../tests/web/lib.js';
import { cpuTicks as cpuOf } from './cpu.mjs';
import { serve } from '../../tests/web/serve.js';

const site = resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 20);
const Rate = 44100, Audible = 300;

// The site with the bare page beside it, served as a school's server would.
const root = mkdtempSync(join(tmpdir(), 'quintavo-bench-'));
for (const name of readdirSync(site)) symlinkSync(join(site, name), join(root, name));
copyFileSync(new URL('bare.html', import.meta.url), join(root, 'bare.html'));
const server = await serve(root);
const base = `http://127.0.0.1:${server.address().port}/`;

const now = () => Number(process.hrtime.bigint()) / 1e6;  // ms, one clock for clicks and samples
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? { median: s[Math.floor(s.length / 2)], min: s[0], max: s[s.length - 1] } : null;
};
const fmt = (s) => s ? `median ${s.median.toFixed(1)} ms (${s.min.toFixed(1)} to ${s.max.toFixed(1)})` : 'none';

// The sink's monitor, each piece of samples stamped with when it came.
function record() {
  const pieces = [];
  const parec = spawn('parec', ['-d', 'nullsink.monitor', '--raw', '--format=s16le', '--rate=' + Rate, '--channels=1',
                                '--latency-msec=5', '--process-time-msec=5']);
  parec.stdout.on('data', (chunk) => pieces.push({ at: now(), chunk }));
  return {
    // When the first audible sample after `from` reached the monitor.
    onset(from, within = 600) {
      for (const { at, chunk } of pieces) {
        const samples = chunk.length >> 1;
        const start = at - samples / Rate * 1000;
        if (at < from) continue;
        for (let i = 0; i < samples; ++i) {
          const t = start + i / Rate * 1000;
          if (t >= from && Math.abs(chunk.readInt16LE(i * 2)) > Audible) return t - from < within ? t - from : null;
        }
      }
      return null;
    },
    stop: () => parec.kill(),
  };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function centre(page, selector) {
  return page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }, selector);
}

// Clicks the point `rounds` times after quiets of 0.3 to 1.5 s; gives the delays and how many were lost.
async function clicks(page, points) {
  const recorder = record();
  await sleep(1500);  // the monitor gives nothing for its first half second
  const delays = [];
  let lost = 0;
  for (let i = 0; i < rounds; ++i) {
    await sleep(300 + (i * 397) % 1200);
    const [x, y] = points[i % points.length];
    const at = now();
    await page.mouse.click(x, y);
    await sleep(700);
    const delay = recorder.onset(at);
    if (delay === null) ++lost; else delays.push(delay);
  }
  recorder.stop();
  return { delays: stats(delays), lost };
}

async function idle(browser, page, seconds = 20) {
  await page.evaluate(() => {
    globalThis.frames = 0;
    const raf = globalThis.requestAnimationFrame;
    globalThis.requestAnimationFrame = (f) => { ++globalThis.frames; return raf(f); };
  });
  const pid = browser.process().pid;
  const before = cpuOf(pid);
  await sleep(seconds * 1000);
  const used = (cpuOf(pid) - before) / 100;  // clock ticks of 10 ms
  return { cpu: (used / seconds * 100).toFixed(2) + ' %', frames: await page.evaluate(() => globalThis.frames) };
}

// From navigation to the first window drawn: the name prompt on the screen.
async function firstWindow(browser, url, selector) {
  const times = [];
  for (let i = 0; i < Math.min(rounds, 10); ++i) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((selector) => {
      new MutationObserver((_, observer) => {
        if (!document.querySelector(selector)) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => { globalThis.drawnAt = performance.now(); }));
      }).observe(document, { subtree: true, childList: true, attributes: true });
    }, selector);
    await page.goto(url);
    await page.waitForFunction(() => globalThis.drawnAt !== undefined, { timeout: 20000 });
    times.push(await page.evaluate(() => globalThis.drawnAt));
    await page.close();
  }
  return stats(times);
}

for (const kind of ['chromium', 'firefox']) {
  const browser = await play.launch(kind);
  try {
    const bare = await browser.newPage();
    await bare.setViewport({ width: 813, height: 544 });
    await bare.goto(base + 'bare.html');
    await sleep(500);
    const barePoint = await centre(bare, '#play');
    const bareSound = await clicks(bare, [barePoint]);
    const bareIdle = await idle(browser, bare);
    await bare.close();

    const page = await browser.newPage();
    await page.setViewport({ width: 813, height: 544 });
    await play.start(page, base, 'Figure');
    const keys = [];
    for (const k of [9, 10, 11]) keys.push(await centre(page, `[data-key="Command2(${k})"]`));
    const gameSound = await clicks(page, keys);
    const gameIdle = await idle(browser, page);
    await page.close();

    const siteFirst = await firstWindow(browser, base, 'dialog[open]');
    const fileFirst = await firstWindow(browser, pathToFileURL(join(site, 'quintavo.html')).href, 'dialog[open]');
    const bareFirst = await firstWindow(browser, base + 'bare.html', '#play');

    console.log(`${kind}:`);
    console.log(`  click to sound, bare page: ${fmt(bareSound.delays)}, lost ${bareSound.lost} of ${rounds}`);
    console.log(`  click to sound, the game:  ${fmt(gameSound.delays)}, lost ${gameSound.lost} of ${rounds}` +
        (bareSound.delays && gameSound.delays ? `; ${(gameSound.delays.median / bareSound.delays.median).toFixed(2)} times the bare page's median` : ''));
    console.log(`  navigation to the first window: site ${fmt(siteFirst)}; single file ${fmt(fileFirst)}; bare page ${fmt(bareFirst)}`);
    console.log(`  idle for 20 s: the game ${gameIdle.cpu} of a core, ${gameIdle.frames} animation frames; ` +
        `bare page ${bareIdle.cpu}, ${bareIdle.frames} frames`);
  } finally {
    await browser.close();
  }
}
server.close();
