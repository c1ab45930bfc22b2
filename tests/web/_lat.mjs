import puppeteer from 'puppeteer-core';
import { createServer } from 'node:http';
const server = createServer((q, r) => r.writeHead(200, {'Content-Type': 'text/html'}).end('<p>x</p>'));
await new Promise((res) => server.listen(0, '127.0.0.1', res));
const headless = process.argv[2] !== 'headful';
const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/lib/firefox-esr/firefox-esr', headless,
  extraPrefsFirefox: { 'media.autoplay.default': 0 } });
const page = await browser.newPage();
await page.goto('http://127.0.0.1:' + server.address().port + '/');
console.log(await page.evaluate(async () => {
  const c = new AudioContext({ latencyHint: 'interactive' });
  await c.resume();
  const o = c.createOscillator(); o.connect(c.destination); o.start();
  await new Promise(r => setTimeout(r, 1500));
  return JSON.stringify({ state: c.state, rate: c.sampleRate, base: c.baseLatency, out: c.outputLatency });
}));
await browser.close(); server.close();
