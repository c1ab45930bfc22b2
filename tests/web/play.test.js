// Whole runs of the game in headless Chromium and Firefox, played with
// real clicks and keys on elements found by role and name, with the record
// the browser keeps checked afterwards.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as play from './lib.js';
import { kinds, served } from './site.js';

for (const kind of kinds) {
  describe(kind, () => {
    const site = served();

    it('plays whole runs: every box and counter, the record beaten, tied, and the tab closed', async () => {
      const url = site.url;
      const userDataDir = play.profile();
      const browser = await play.launch(kind, { userDataDir });
      try {
        const page = await browser.newPage();
        await play.listen(page);
        await play.start(page, url, 'Zoë Nuñez');
        await play.named(page, 'note', 'Ancora nessun record');
        const clock = await page.evaluate(() => document.querySelector('[data-key="lblconto"]').getAttribute('aria-label'));
        assert.match(clock, /^Tempo restante 00:1[45]:\d\d$/);
        await play.named(page, 'timer', clock);
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Nuovo suono');
        assert.equal(await play.counter(page, 'errate'), 0);
        assert.equal(await play.counter(page, 'esatte'), 0);
        await play.menu(page, 'Risposte', 'Risposte esatte');
        await play.confirm(page, 'Quintavo', 'Esatte 0');
        await play.menu(page, 'Risposte', 'Risposte errate');
        await play.confirm(page, 'Quintavo', 'Errate 0');
        await play.menu(page, 'Help');
        await play.confirm(page, 'Quintavo', 'Per iniziare a giocare clicca sul pulsante con la chiave di violino ' +
            'e poi suona sulla tastiera la nota ascoltata');

        let wrong = await play.answer(page);
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Nuovo suono',
            'after a right answer the focus is on Nuovo suono');
        wrong += await play.answer(page);
        assert.equal(await play.counter(page, 'esatte'), 2);
        assert.equal(await play.counter(page, 'errate'), wrong);
        await play.menu(page, 'Risposte', 'Risposte errate');
        await play.confirm(page, 'Quintavo', 'Errate ' + wrong);
        await play.named(page, 'image', 'Pentagramma');
        const log = await page.evaluate(() => soundLog);
        assert.ok(log.filter((l) => l.startsWith('start')).length >= 4, 'each click sounds: ' + log.join(', '));
        assert.equal(await page.evaluate(() => mostPlaying), 1, 'a new sound cuts off the one before');

        await play.exitRun(page, 'Zoë Nuñez');
        const told = await play.confirm(page, 'Quintavo', 'Ok ho registrato il tuo record, C A M P I O N E');
        assert.equal(told.spoken, 'Ok ho registrato il tuo record, campione');
        await play.ended(page);
        assert.deepEqual(await play.stored(page), { 'note.txt': '2\r\n', 'nnote.txt': 'Zoë Nuñez\r\n' });
        // Over: New sound and the keys answer no more.
        const soundsBefore = (await page.evaluate(() => soundLog)).length;
        await page.mouse.click(...await centre(page, 'Command1'));
        await page.mouse.click(...await centre(page, 'Command2(3)'));
        assert.equal((await page.evaluate(() => soundLog)).length, soundsBefore);

        // A tie keeps the old record.
        await play.playAgain(page);
        await play.start(page, null, 'Luca');
        await play.named(page, 'note', 'Il record è di Zoë Nuñez con punti 2');
        await play.answer(page);
        await play.answer(page);
        await play.exitRun(page, 'Luca');
        await play.ended(page);
        assert.deepEqual(await play.stored(page), { 'note.txt': '2\r\n', 'nnote.txt': 'Zoë Nuñez\r\n' });

        // The tab closed after beating it writes nothing.
        await play.start(page, url, 'Sara');
        for (let i = 0; i < 3; ++i) await play.answer(page);
        await page.close();
        const again = await browser.newPage();
        await play.start(again, url, 'Sara');
        await play.named(again, 'note', 'Il record è di Zoë Nuñez con punti 2');
      } finally {
        await browser.close();
      }
    });
  });
}

async function centre(page, key) {
  return page.evaluate((key) => {
    const r = document.querySelector(`[data-key="${key}"]`).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }, key);
}
