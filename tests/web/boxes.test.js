// The boxes' rules: the clock goes on while a box is open, and when the
// time runs out during a box, time-up opens on top of it and the operation
// behind never goes on. The clock's second is made short here.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as play from './lib.js';
import { kinds, served } from './site.js';

for (const kind of kinds) {
  describe(kind, () => {
    const site = served();

    it('opens time-up over a right answer\'s box, and the answer behind it is never counted', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.quickClock(page, 25);  // fifteen minutes in about 23 seconds
        await play.start(page, site.url, 'Ada');
        await play.openRightAnswersBox(page);
        const answered = await play.topBox(page);
        assert.match(answered.text, /^Bravo sei davvero un musicista formidabile/);
        // The clock runs on behind the box, to the end.
        await page.waitForFunction(() => document.querySelectorAll('dialog[open]').length === 2, { timeout: 60000 });
        const date = new Date().toLocaleDateString('it-IT', { dateStyle: 'short' });
        const timeUp = await play.topBox(page);
        assert.deepEqual([timeUp.title, timeUp.text, timeUp.modal], ['Data ' + date, 'Ciao a presto. Ore 0', true]);
        // (Behind a modal box the window is out of the screen reader's reach: read what it shows.)
        assert.equal(await page.evaluate(() => document.querySelector('[data-key="lblconto"]').textContent), '00:00:00');
        await play.confirm(page, 'Data ' + date, 'Ciao a presto. Ore 0');
        await play.ended(page);
        assert.equal(await page.evaluate(() => document.querySelectorAll('dialog.box').length), 0, 'every box is gone');
        // The answer behind the box was never counted, and so no record.
        assert.equal(await play.counter(page, 'esatte'), 0);
        assert.equal(await page.evaluate(() => [...document.querySelectorAll('.oval')].some((o) => !o.hidden)), false);
        assert.equal(await play.stored(page), null);
      } finally {
        await browser.close();
      }
    });

    it('ends a box in the turn it closes in: the operation behind it has moved the focus on before anything is told', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.start(page, site.url, 'Ugo');
        await play.openRightAnswersBox(page);
        // OK, and in that same turn, before the page runs anything else:
        // the box gone, the keys off, the focus on New sound, available.
        const after = await page.evaluate(() => {
          document.querySelector('dialog[open] button.ok').click();
          const focused = document.activeElement;
          return {
            focused: focused.getAttribute('aria-label') || focused.textContent,
            available: !focused.disabled,
            boxes: document.querySelectorAll('dialog.box').length,
            keysOn: [...document.querySelectorAll('[data-key^="Command2"]')].filter((k) => !k.disabled).length,
          };
        });
        assert.deepEqual(after, { focused: 'Nuovo suono', available: true, boxes: 0, keysOn: 0 });
      } finally {
        await browser.close();
      }
    });

    it('takes a tap on a touch screen as a click', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1024, height: 700, hasTouch: true, isMobile: true });
        await play.listen(page);
        await play.start(page, site.url, 'Tina');
        const tap = async (key) => page.touchscreen.tap(...await page.evaluate((key) => {
          const r = document.querySelector(`[data-key="${key}"]`).getBoundingClientRect();
          return [r.x + r.width / 2, r.y + r.height / 2];
        }, key));
        await tap('Command1');
        await tap('Command2(11)');  // fa alto is never the note
        await page.waitForFunction(() => document.getElementById('notice').textContent === 'sbagliato, risposte errate: 1');
        assert.equal((await page.evaluate(() => soundLog)).filter((l) => l.startsWith('start')).length, 2);
      } finally {
        await browser.close();
      }
    });

    it('takes Annulla, and Escape, at the name prompt as the empty name', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        for (const how of ['Annulla', 'Escape']) {
          await page.goto(site.url);
          const prompt = await play.named(page, 'dialog', 'Quintavo');
          await (await play.named(prompt, 'textbox', 'Come ti chiami?')).type('Dimenticato');
          if (how === 'Escape') await page.keyboard.press('Escape');
          else await (await play.named(prompt, 'button', 'Annulla')).click();
          await play.confirm(page, 'Quintavo', '  vediamo se sei un vero campione  ');
          await play.named(page, 'note', 'Sfidante');
          await play.exitRun(page, '');
          await play.ended(page);
        }
      } finally {
        await browser.close();
      }
    });

    it('keeps the keyboard\'s rules: Tab in order, Left and Right along the keys, Enter, a held key one press', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.start(page, site.url, 'Bea');
        const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label') ||
            document.activeElement.textContent);
        assert.equal(await focused(), 'Nuovo suono');
        await page.keyboard.press('Tab');
        assert.equal(await focused(), 'do basso');
        await page.keyboard.press('ArrowRight');
        assert.equal(await focused(), 'tasto nero tra do e re');
        await page.keyboard.press('ArrowRight');
        assert.equal(await focused(), 're');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');  // none below the lowest key
        assert.equal(await focused(), 'do basso');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await focused(), 'Nuovo suono');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');  // round to the last stop
        await page.keyboard.up('Shift');
        assert.equal(await focused(), 'Riascolto la nota');

        // Enter with the focus on no other button is New sound; on a key, that key.
        await (await play.named(page, 'image', 'Pentagramma')).focus();
        await page.keyboard.press('Enter');
        await page.keyboard.press('Tab');  // from the staff to the next stop, "re alto"
        assert.equal(await focused(), 're alto');
        // A key held down is one press: one wrong answer (re alto is never right).
        await page.keyboard.down('Enter');
        await page.keyboard.down('Enter');
        await page.keyboard.down('Enter');
        await page.keyboard.up('Enter');
        await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
        assert.equal(await play.counter(page, 'errate'), 1);
        assert.equal(await page.evaluate(() => document.getElementById('notice').getAttribute('aria-live')), 'assertive');
        await page.waitForFunction(() => document.getElementById('notice').textContent === 'sbagliato, risposte errate: 1');
        // New sound is disabled after a wrong answer: Enter on the staff does nothing then.
        await (await play.named(page, 'image', 'Pentagramma')).focus();
        await page.keyboard.press('Enter');
        assert.equal(await play.counter(page, 'errate'), 1);
      } finally {
        await browser.close();
      }
    });
  });
}
