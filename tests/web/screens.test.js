// The window on the screens it meets, played with taps: on each, the whole
// window in view, scaled as one, the page never scrolling and the white
// keys big enough to touch; on a phone upright, the message to turn it,
// over a window that waits as it does behind a box, until the phone turns.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as play from './lib.js';
import { kinds, served } from './site.js';

const Screens = [
  { name: 'a phone upright', width: 390, height: 844, mobile: true, turn: true },
  { name: 'a phone sideways', width: 844, height: 390, mobile: true },
  { name: 'a tablet upright', width: 768, height: 1024, mobile: true },
  { name: 'a tablet sideways', width: 1024, height: 768, mobile: true },
  { name: 'a Chromebook', width: 1366, height: 768, mobile: false },
  { name: 'a whiteboard', width: 1920, height: 1080, mobile: false },
];
const PhoneSideways = Screens[1];
const Turn = /^Gira il telefono/;
const Android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

// The screen as a device shows it, with touch: Chromium as the device
// itself, Firefox in a viewport of its size (its protocol emulates no more).
async function screen(page, kind, s) {
  const viewport = { width: s.width, height: s.height, hasTouch: true, isMobile: s.mobile,
    isLandscape: s.width > s.height, deviceScaleFactor: s.mobile ? 2 : 1 };
  if (kind === 'chromium') await page.emulate({ viewport, userAgent: s.mobile ? Android : await page.browser().userAgent() });
  else await page.setViewport({ width: s.width, height: s.height });
  if (page.url() === 'about:blank') return;  // (no viewport of its own: its visual viewport is a desktop's)
  await page.waitForFunction((w, h) => Math.round(visualViewport.width) === w && Math.round(visualViewport.height) === h,
      {}, s.width, s.height);
  // The resize events come with the next frame, before its callbacks.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
}

// A tap at the middle of the element, or, for a white key, low down where
// no black key lies over it.
async function tap(page, selector) {
  const [x, y] = await page.evaluate((selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height * (selector.includes('Command2') ? 0.85 : 0.5)];
  }, selector);
  await page.touchscreen.tap(x, y);
}
const key = (k) => `[data-key="${k}"]`;

// The kinds of pointer that pressed on the page: the taps are touches in both browsers.
async function notePointers(page) {
  await page.evaluateOnNewDocument(() => {
    globalThis.pointers = new Set();
    addEventListener('pointerdown', (event) => pointers.add(event.pointerType), true);
  });
}
const pointers = (page) => page.evaluate(() => [...pointers]);
const forgetPointers = (page) => page.evaluate(() => pointers.clear());  // the name prompt's OK is clicked

// What shows of each element the window gives a screen reader, found by its
// role (a label: its text; else its box), with its name; the message to
// turn the screen and the boxes too.
async function exposed(page) {
  const found = [];
  for (const role of ['menubar', 'menuitem', 'button', 'image', 'note', 'timer', 'dialog', 'alertdialog', 'textbox']) {
    for (const handle of await page.$$(`aria/[role="${role}"]`)) {
      found.push(await handle.evaluate((el, role) => {
        let r = el.getBoundingClientRect();
        if (role === 'note' || role === 'timer') {
          const text = document.createRange();
          text.selectNodeContents(el);
          r = text.getBoundingClientRect();
        }
        const name = el.getAttribute('aria-label') || el.textContent.trim() ||
            document.getElementById(el.getAttribute('aria-labelledby'))?.textContent;
        return { role, name, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      }, role));
    }
  }
  return found;
}

// The whole window in view and the page still: nothing scrolls, even asked to.
async function assertFits(page, s, when) {
  const inView = (e) => e.left >= -0.5 && e.top >= -0.5 && e.right <= s.width + 0.5 && e.bottom <= s.height + 0.5;
  const seen = await exposed(page);
  assert.deepEqual(seen.filter((e) => !inView(e)), [], `${s.name}, ${when}: all that is named in view`);
  const modal = await page.evaluate(() => !!document.querySelector('dialog:modal'));
  if (!modal) {
    assert.ok(seen.filter((e) => e.role === 'menuitem').length >= 8 && seen.filter((e) => e.role === 'button').length >= 20,
        `${s.name}, ${when}: the window's entries and buttons are found (${seen.length})`);
  }
  const shown = await page.evaluate(() => {
    // Every element of the window, each as it shows: a label by its text,
    // which may stop short of its box ("Tempo restante"), the rest by their boxes.
    const all = [...document.querySelectorAll('#stage [data-key], #menubar > .slot > [role^=menuitem]')]
        .filter((el) => el.getClientRects().length).map((el) => {
          let r = el.getBoundingClientRect();
          if (el.classList.contains('label')) {
            const text = document.createRange();
            text.selectNodeContents(el);
            r = text.getBoundingClientRect();
          }
          return { key: el.dataset.key || el.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        });
    scrollTo(200, 200);
    const doc = document.documentElement;
    return {
      all, scroll: [doc.scrollWidth, doc.scrollHeight, scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop],
      stage: document.getElementById('stage').getBoundingClientRect().toJSON(),
    };
  });
  assert.ok(shown.all.length >= 40, `${s.name}: the window's elements (${shown.all.length})`);
  assert.deepEqual(shown.all.filter((e) => !inView(e)), [], `${s.name}, ${when}: every element in view`);
  assert.deepEqual(shown.scroll, [s.width, s.height, 0, 0, 0, 0], `${s.name}, ${when}: the page does not scroll`);
  // Scaled as one to fill the screen one way, centred the other, proportions kept (813 by 544).
  const { width, height, left, top } = shown.stage;
  assert.ok(Math.abs(width - s.width) < 1 || Math.abs(height - s.height) < 1, `${s.name}: the window fills the screen`);
  assert.ok(Math.abs(width / height - 813 / 544) < 0.005, `${s.name}: proportions ${width} × ${height}`);
  assert.ok(Math.abs(left - (s.width - width) / 2) < 1 && Math.abs(top - (s.height - height) / 2) < 1, `${s.name}: centred`);
}

// The white keys' touch: each at least 24 pixels high and across, across
// counting only up to the next key, which lies over it.
async function whiteKeys(page) {
  return page.evaluate(() => {
    const keys = [...Array(11)].map((_, i) => document.querySelector(`[data-key="Command2(${i + 1})"]`).getBoundingClientRect());
    return Math.min(...keys.map((r, i) => Math.min(r.height, r.width, i < 10 ? keys[i + 1].left - r.left : r.width)));
  });
}

const state = (page) => page.evaluate(() => ({
  right: document.querySelector('[data-key="lblScore"]').textContent,
  wrong: document.querySelector('[data-key="lblScore1"]').textContent,
  sounds: soundLog.length,
  boxes: document.querySelectorAll('dialog.box[open]').length,
  notes: [...document.querySelectorAll('.oval')].filter((o) => !o.hidden).length,
}));
const focused = (page) => page.evaluate(() => document.activeElement.dataset.key || document.activeElement.id ||
    document.activeElement.className);
const turnShown = (page) => page.evaluate(() => document.getElementById('turn').matches(':modal'));

// New sound, then key after key until the right answer's box, each a tap;
// the box checked in view and closed with a tap on OK. Gives the wrong keys.
async function round(page, s) {
  await tap(page, key('Command1'));
  for (let k = 1; k <= 8; ++k) {
    const before = await state(page);
    await tap(page, key(`Command2(${k})`));
    const result = await page.waitForFunction((wrong) => {
      if (document.querySelector('dialog.box[open]')) return 'right';
      return document.querySelector('[data-key="lblScore1"]').textContent !== wrong ? 'wrong' : false;
    }, { timeout: 10000 }, before.wrong).then((h) => h.jsonValue());
    if (result === 'right') {
      const box = await play.named(page, 'dialog', 'Quintavo');
      assert.match((await play.topBox(page)).text, /^Bravo sei davvero un musicista formidabile/);
      await assertFits(page, s, 'with the right answer\'s box');
      const ok = await play.named(box, 'button', 'OK');
      const r = await ok.boundingBox();
      await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
      await page.waitForFunction(() => !document.querySelector('dialog.box[open]'));
      return k - 1;
    }
    await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('sbagliato'));
  }
  throw new Error('no key gave the right answer');
}

for (const kind of kinds) {
  describe(kind, () => {
    const site = served();

    for (const s of Screens.filter((s) => !s.turn)) {
      it(`shows the whole window on ${s.name} (${s.width} × ${s.height}) and plays it with taps`, async () => {
        const browser = await play.launch(kind);
        try {
          const page = await browser.newPage();
          await play.listen(page);
          await notePointers(page);
          await screen(page, kind, s);
          await play.start(page, site.url, 'Ada');
          await forgetPointers(page);
          await assertFits(page, s, 'at the start');
          assert.ok(await whiteKeys(page) >= 24, `${s.name}: white keys ${await whiteKeys(page)} px`);
          assert.equal(await turnShown(page), false);
          let wrong = 0;
          for (let i = 0; i < 2; ++i) wrong += await round(page, s);
          assert.deepEqual(await state(page).then((t) => [t.right, t.wrong]), ['2', String(wrong)]);
          await assertFits(page, s, 'after two rounds');
          assert.deepEqual(await pointers(page), ['touch']);
        } finally {
          await browser.close();
        }
      });
    }

    it('asks on a phone upright to turn it, the window waiting behind, and shows it as it was once turned', async () => {
      const upright = Screens[0];
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.listen(page);
        await screen(page, kind, upright);
        await play.start(page, site.url, 'Ada');
        const message = await play.named(page, 'alertdialog', 'Gira il telefono o il tablet di lato per giocare.');
        const shown = await message.evaluate((m) => ({
          text: m.textContent.trim(), modal: m.matches(':modal'), ariaModal: m.getAttribute('aria-modal'),
          focused: m.contains(document.activeElement),
        }));
        assert.match(shown.text, Turn);
        assert.deepEqual([shown.modal, shown.ariaModal, shown.focused], [true, 'true', true]);
        assert.ok(await whiteKeys(page) < 24, 'upright, the keys would be too small');
        await assertFits(page, upright, 'asked to turn');

        // Taps, keys and Escape reach nothing; the clock goes on.
        const before = await state(page);
        const clock = () => page.evaluate(() => document.querySelector('[data-key="lblconto"]').textContent);
        const clockBefore = await clock();
        await tap(page, key('Command1'));
        await tap(page, key('Command2(3)'));
        await tap(page, '#menubar [role=menuitem]:last-child');
        for (const k of ['Enter', ' ', 'Tab', 'F10', 'Escape', 'Escape']) await page.keyboard.press(k);
        await page.waitForFunction((c) => document.querySelector('[data-key="lblconto"]').textContent !== c, {}, clockBefore);
        assert.deepEqual(await state(page), before, 'nothing of the game moved');
        assert.equal(await turnShown(page), true, 'Escape leaves the message');
        assert.equal(await page.evaluate(() => document.getElementById('notice').textContent), '');

        // Turned: the window as it was, the focus back on New sound, and played.
        await screen(page, kind, PhoneSideways);
        assert.equal(await turnShown(page), false);
        assert.equal(await focused(page), 'Command1');
        assert.deepEqual(await state(page), before);
        assert.notEqual(await clock(), clockBefore);
        await assertFits(page, PhoneSideways, 'turned');
        assert.ok(await whiteKeys(page) >= 24);
        await round(page, PhoneSideways);

        // Turned upright over a box: the box waits under the message, and is as it was once turned back.
        await tap(page, key('Command1'));
        for (let k = 1; k <= 8 && !(await state(page)).boxes; ++k) {
          await tap(page, key(`Command2(${k})`));
          await page.waitForFunction(() => document.querySelector('dialog.box[open]') ||
              document.getElementById('notice').textContent.startsWith('sbagliato'));
        }
        assert.equal((await state(page)).boxes, 1);
        await screen(page, kind, upright);
        assert.equal(await turnShown(page), true);
        await tap(page, 'dialog.box[open] button.ok');
        assert.equal((await state(page)).boxes, 1, 'the box under the message takes no tap');
        await screen(page, kind, PhoneSideways);
        assert.equal(await turnShown(page), false);
        assert.equal(await focused(page), 'ok');
        await tap(page, 'dialog.box[open] button.ok');
        await page.waitForFunction(() => !document.querySelector('dialog.box[open]'));
        assert.equal((await state(page)).right, '2');
      } finally {
        await browser.close();
      }
    });

    it('takes no note the microphone hears under the message, and takes it once the phone is turned',
        { skip: kind !== 'chromium' && 'Firefox\'s microphone is listen.test.js\'s sound server' }, async () => {
      // Chromium's fake microphone, hearing silence: the notes are the test's.
      const silence = join(play.profile(), 'silence.wav');
      const header = Buffer.alloc(44);
      header.write('RIFF', 0);
      header.writeUInt32LE(36 + 96000, 4);
      header.write('WAVEfmt ', 8);
      header.writeUInt32LE(16, 16);
      header.writeUInt16LE(1, 20);
      header.writeUInt16LE(1, 22);
      header.writeUInt32LE(48000, 24);
      header.writeUInt32LE(96000, 28);
      header.writeUInt16LE(2, 32);
      header.writeUInt16LE(16, 34);
      header.write('data', 36);
      header.writeUInt32LE(96000, 40);
      writeFileSync(silence, Buffer.concat([header, Buffer.alloc(96000)]));
      const browser = await play.launch(kind, { args: ['--use-fake-device-for-media-stream',
        '--use-fake-ui-for-media-stream', '--use-file-for-fake-audio-capture=' + silence] });
      try {
        const page = await browser.newPage();
        await play.listen(page);
        await screen(page, kind, PhoneSideways);
        await play.start(page, site.url, 'Ada');
        await play.menu(page, 'Microfono');
        await (await play.named(page, 'menuitemcheckbox', 'Rispondi suonando o cantando')).click();
        await page.waitForFunction(() => !document.querySelector('[role=meter]').hidden);
        await tap(page, key('Command1'));
        await new Promise((resolve) => setTimeout(resolve, 2500));  // the game's note and its ring: no answer in them
        await screen(page, kind, Screens[0]);
        assert.equal(await turnShown(page), true);
        const underMessage = await state(page);
        // (What the microphone's listener hands the game, as it does for a note held.)
        await page.evaluate(() => { for (let pitch = 0; pitch < 12; ++pitch) Bridge.heard(pitch); });
        assert.deepEqual(await state(page), underMessage);
        await screen(page, kind, PhoneSideways);
        await page.evaluate(() => Bridge.heard(5));  // fa
        const heard = await state(page);
        assert.ok(heard.boxes === 1 || heard.wrong !== underMessage.wrong, 'the note heard is an answer');
      } finally {
        await browser.close();
      }
    });

    it('keeps a box the game opens under the message under it: time up, while the phone is upright', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.quickClock(page, 25);  // fifteen minutes in about 23 seconds
        await screen(page, kind, Screens[0]);
        await play.start(page, site.url, 'Ada');
        await page.waitForFunction(() => document.querySelector('dialog.box[open]'), { timeout: 60000 });
        assert.equal(await turnShown(page), true);
        // On top: a tap on the box's OK lands on the message.
        const top = await page.evaluate(() => {
          const r = document.querySelector('dialog.box[open] button.ok').getBoundingClientRect();
          return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2).closest('dialog').id;
        });
        assert.equal(top, 'turn');
        await tap(page, 'dialog.box[open] button.ok');
        assert.equal(await page.evaluate(() => document.querySelectorAll('dialog.box[open]').length), 1);
        await screen(page, kind, PhoneSideways);
        const date = new Date().toLocaleDateString('it-IT', { dateStyle: 'short' });
        assert.equal(await focused(page), 'ok', 'the box has the focus');
        await play.confirm(page, 'Data ' + date, 'Ciao a presto. Ore 0');
        await play.ended(page);
      } finally {
        await browser.close();
      }
    });

    it('lets a pinch zoom the page, the window not fitted again', { skip: kind !== 'chromium' && 'a pinch is Chromium\'s' },
        async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await screen(page, kind, PhoneSideways);
        await play.start(page, site.url, 'Ada');
        const transform = () => page.evaluate(() => document.getElementById('stage').style.transform);
        const before = await transform();
        const cdp = await page.createCDPSession();
        await cdp.send('Input.synthesizePinchGesture', { x: 400, y: 200, scaleFactor: 2, gestureSourceType: 'mouse' });  // (headless takes no touch pinch)
        await page.waitForFunction(() => visualViewport.scale > 1.5);
        assert.equal(await transform(), before);
        assert.equal(await turnShown(page), false);
      } finally {
        await browser.close();
      }
    });
  });
}
