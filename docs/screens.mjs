// The README's pictures of the page on a phone and a tablet, taken in
// headless Chromium as each device, after two rounds played with taps:
// the phone sideways, then turned upright (the message to turn it), and
// the tablet upright.
//
//   node docs/screens.mjs build/web     (after ./web.sh and npm ci in tests/web)
import { join, resolve } from 'node:path';
import * as play from '../tests/web/lib.js';
import { serve } from '../tests/web/serve.js';

const site = resolve(process.argv[2] || 'build/web');
const docs = new URL('.', import.meta.url).pathname;
const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;

const device = (width, height) => ({
  viewport: { width, height, hasTouch: true, isMobile: true, isLandscape: width > height, deviceScaleFactor: 1 },
  userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
});
const settle = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 300))));

async function tap(page, selector) {
  const [x, y] = await page.evaluate((selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height * 0.85];
  }, selector);
  await page.touchscreen.tap(x, y);
}

// New sound, then the keys from do up until the right one; its box closed with a tap.
async function round(page) {
  await tap(page, '[data-key="Command1"]');
  for (let k = 1; k <= 8; ++k) {
    const wrong = await page.evaluate(() => document.querySelector('[data-key="lblScore1"]').textContent);
    await tap(page, `[data-key="Command2(${k})"]`);
    const right = await page.waitForFunction((wrong) => document.querySelector('dialog.box[open]') ? 'right'
        : document.querySelector('[data-key="lblScore1"]').textContent !== wrong && 'wrong', {}, wrong)
        .then((h) => h.jsonValue());
    if (right === 'right') break;
  }
  await tap(page, 'dialog.box[open] button.ok');
  await page.waitForFunction(() => !document.querySelector('dialog.box[open]'));
}

async function played(browser, width, height) {
  const page = await browser.newPage();
  await page.emulate(device(width, height));
  await play.start(page, url, 'Giulia');
  for (let i = 0; i < 2; ++i) await round(page);
  await settle(page);
  return page;
}

const browser = await play.launch('chromium');
try {
  const phone = await played(browser, 844, 390);
  await phone.screenshot({ path: join(docs, 'phone-sideways.png') });
  await phone.emulate(device(390, 844));
  await phone.waitForFunction(() => document.getElementById('turn').open);
  await settle(phone);
  await phone.screenshot({ path: join(docs, 'phone-upright.png') });
  const tablet = await played(browser, 768, 1024);
  await tablet.screenshot({ path: join(docs, 'tablet-upright.png') });
} finally {
  await browser.close();
  server.close();
}
