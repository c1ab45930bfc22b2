// The browser's capture path for listening by ear, in headless Chromium and
// Firefox (bench/listen-figures.sh runs it; never a test): each take of
// clean notes of the listener's corpus reaches the page as a microphone
// (Chromium: its fake device playing the file once; Firefox: its loopback
// device, a private PulseAudio source the take is played into), and the
// page decides its notes through its own path: the AudioWorklet's blocks,
// handed to the listener in WebAssembly on the page's thread.
//
// The delay of a note runs from its onset in the captured stream (where it
// first reaches a tenth of its peak, as the corpus dates it, found in the
// blocks the page got) to the decision (the listener handing the note on),
// both on the page's clock: a sample is dated by the arrival of its block
// less the samples after it in the block, so the delay holds the rest of
// the note heard, the gathering into blocks and the page's own work, not
// the browser's way from the device to the worklet. CPU: the browser's
// whole tree of processes with the game's window up, listening off and on.
//
//   node listen.mjs SITE CORPUS
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import * as play from '../../tests/web/lib.js';
import { serve } from '../../tests/web/serve.js';
import { notesInTurn, soundServer } from '../../tests/web/microphone.js';
import { cpuTicks } from './cpu.mjs';

const site = resolve(process.argv[2]);
const corpus = resolve(process.argv[3]);
const Instruments = ['recorder', 'recorder-high', 'flute', 'voice', 'choir', 'piano'];
const Entry = 'Rispondi suonando o cantando';
const CpuSeconds = 15, CpuRounds = 3;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The notes of each take: their keys and where each becomes audible, in seconds.
const takes = new Map();
for (const row of readFileSync(`${corpus}/corpus.tsv`, 'utf8').split('\n').map((l) => l.split('\t'))) {
  if (row[0] !== 'note' || row[4] !== 'clean' || row[2] !== '44100') continue;
  if (!takes.has(row[3])) takes.set(row[3], { file: `${corpus}/${row[1]}`, notes: [] });
  takes.get(row[3]).notes.push({ midi: Number(row[5]), audible: Number(row[9]) / 44100 });
}

// Before the page's code: every block the worklet sends, as it arrives, by
// its length and its loudness every millisecond.
async function probe(page) {
  await page.evaluateOnNewDocument(() => {
    globalThis.probe = { arrivals: [], ends: [], envelope: [], step: 0, fed: 0, decisions: [], busy: 0 };
    const Real = globalThis.AudioWorkletNode;
    if (!Real) return;
    globalThis.AudioWorkletNode = class extends Real {
      constructor(...args) {
        super(...args);
        probe.rate = this.context.sampleRate;
        probe.step = Math.round(probe.rate / 1000);
        let carry = 0, loudest = 0;
        this.port.addEventListener('message', (event) => {
          const samples = event.data.samples;
          if (!samples) return;
          probe.fed += samples.length;
          probe.arrivals.push(performance.now());
          probe.ends.push(probe.fed);
          for (const s of samples) {
            loudest = Math.max(loudest, Math.abs(s));
            if (++carry === probe.step) {
              probe.envelope.push(loudest);
              carry = 0;
              loudest = 0;
            }
          }
        });
      }
    };
  });
}

// The game's window with listening on, each decision and the listener's own time noted.
async function listeningPage(browser, url) {
  const page = await browser.newPage();
  await probe(page);
  await play.start(page, url, 'Figure');
  await page.evaluate(() => {
    const heard = Bridge.heard, block = Bridge.microphoneBlock;
    Bridge.heard = (pitchClass) => {
      probe.decisions.push({ at: performance.now(), fed: probe.fed, pitchClass });
      heard(pitchClass);
    };
    Bridge.microphoneBlock = (samples, at) => {
      const from = performance.now();
      const result = block(samples, at);
      probe.busy += performance.now() - from;
      return result;
    };
  });
  await toggleListening(page);
  await page.waitForFunction(() => probe.fed > 0, { timeout: 20000 });
  return page;
}

async function toggleListening(page) {
  await play.menu(page, 'Microfono');
  await (await play.named(page, 'menuitemcheckbox', Entry)).click();
}

// The delays, names and misses of a take heard.
function figures(take, seen) {
  const { arrivals, ends, envelope, step, decisions, rate } = seen;
  const ms = step / rate;  // seconds per point of the envelope
  // The first note, where it first reaches a tenth of its peak; the others after it as the take has them.
  const first = envelope.findIndex((v) => v > 0.003);
  if (first < 0) return null;
  const peak = Math.max(...envelope.slice(first, first + Math.round(0.8 / ms)));
  const start = Math.max(0, first - Math.round(0.05 / ms));
  const onset0 = (start + envelope.slice(start).findIndex((v) => v >= peak / 10)) * ms;
  const onsets = take.notes.map((n) => onset0 + n.audible - take.notes[0].audible);
  // A sample of the stream, by its time in it, on the page's clock.
  const wallOf = (t) => {
    const k = t * rate;
    const b = ends.findIndex((end) => end > k);
    return b < 0 ? null : arrivals[b] - (ends[b] - 1 - k) / rate * 1000;
  };
  const delays = [];
  let wrong = 0, missed = 0;
  take.notes.forEach((note, i) => {
    const from = onsets[i] * rate, to = i + 1 < onsets.length ? onsets[i + 1] * rate : Infinity;
    const decided = decisions.find((d) => d.fed > from && d.fed <= to + 512);
    if (!decided) return ++missed;
    if (decided.pitchClass !== note.midi % 12) ++wrong;
    delays.push(decided.at - wallOf(onsets[i]));
  });
  return { notes: take.notes.length, delays, wrong, missed };
}

const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN;
};

async function cpu(browser, page, seconds) {
  const pid = browser.process().pid;
  const before = cpuTicks(pid);
  const busy = await page.evaluate(() => probe.busy);
  await sleep(seconds * 1000);
  const listener = (await page.evaluate(() => probe.busy)) - busy;
  return { tree: (cpuTicks(pid) - before) / seconds, listener: listener / seconds / 10 };  // % of a core
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const microphone = await soundServer();
const fmt = (x) => x.toFixed(1);
try {
  for (const kind of ['chromium', 'firefox']) {
    console.log(`${kind}: ${kind === 'chromium' ? 'its fake device playing each take once'
        : 'its loopback device, a PulseAudio source each take is played into'}`);
    console.log('  instrument   notes decided wrong missed   delay: median    95th pct   (ms)');
    // A browser whose microphone plays `file`, once (Chromium), or hears the sound server's (Firefox).
    const launch = (file) => (kind === 'firefox'
      ? play.launch(kind, { env: microphone.env, prefs: {
        'media.navigator.streams.fake': false, 'media.navigator.permission.disabled': true,
        'media.audio_loopback_dev': microphone.microphoneName } })
      : play.launch(kind, { args: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
        `--use-file-for-fake-audio-capture=${file}`] }));
    const all = [];
    for (const instrument of Instruments) {
      const take = takes.get(instrument);
      const seconds = take.notes[take.notes.length - 1].audible + 1.5;
      const browser = await launch(take.file + '%noloop');
      try {
        const page = await listeningPage(browser, url);
        if (kind === 'firefox') {
          await sleep(3000);  // Firefox's audio stands still a moment as the microphone starts
          await microphone.play(take.file);
        }
        await sleep(kind === 'firefox' ? 1000 : seconds * 1000);
        const seen = await page.evaluate(() => probe);
        const f = figures(take, seen);
        await page.close();
        if (!f) {
          console.log(`  ${instrument.padEnd(14)} nothing heard`);
          continue;
        }
        all.push(...f.delays);
        console.log(`  ${instrument.padEnd(14)} ${String(f.notes).padStart(4)} ${String(f.delays.length).padStart(6)} ` +
            `${String(f.wrong).padStart(5)} ${String(f.missed).padStart(6)}   ${fmt(percentile(f.delays, 0.5)).padStart(13)} ` +
            `${fmt(percentile(f.delays, 0.95)).padStart(10)}`);
      } finally {
        await browser.close();
      }
    }
    console.log(`  ${'all'.padEnd(14)} ${''.padStart(4)} ${String(all.length).padStart(6)} ${''.padStart(5)} ${''.padStart(6)}   ` +
        `${fmt(percentile(all, 0.5)).padStart(13)} ${fmt(percentile(all, 0.95)).padStart(10)}`);

    // CPU with the window up, listening on and off by turns: hearing a child
    // play on and on (Chromium's file) or a quiet room (Firefox's source).
    const browser = await launch(notesInTurn(['do', 're', 'mi', 'fa', 'sol', 'la', 'si'], 1.5));
    try {
      const page = await listeningPage(browser, url);
      const off = [], on = [], listener = [];
      for (let round = 0; round < CpuRounds; ++round) {
        await sleep(3000);  // the microphone under way
        const heard = await cpu(browser, page, CpuSeconds);
        on.push(heard.tree);
        listener.push(heard.listener);
        await toggleListening(page);
        await sleep(1000);
        off.push((await cpu(browser, page, CpuSeconds)).tree);
        await toggleListening(page);
      }
      const median = (xs) => percentile(xs, 0.5);
      console.log(`  CPU of the browser's processes, % of a core, median of ${CpuRounds} rounds of ${CpuSeconds} s: ` +
          `listening off ${fmt(median(off))}, on ${fmt(median(on))} (${fmt(median(on) - median(off))} more); ` +
          `the listener on the page's thread ${median(listener).toFixed(2)}`);
      console.log(`    rounds off ${off.map(fmt).join(' ')}; on ${on.map(fmt).join(' ')}`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
  await microphone.stop();
}
