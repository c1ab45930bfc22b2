// The record in the browser's storage, at its edges: a browser killed
// right after the record message, two tabs saving one after the other,
// storage that the browser's settings block.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as play from './lib.js';
import { kinds, served } from './site.js';

for (const kind of kinds) {
  describe(kind, () => {
    const site = served();

    it('keeps the record of a browser killed right after the record message', async () => {
      const userDataDir = play.profile();
      let browser = await play.launch(kind, { userDataDir });
      let page = await browser.newPage();
      await play.start(page, site.url, 'Ugo');
      await play.answer(page);
      await play.exitRun(page, 'Ugo');
      await play.named(page, 'dialog', 'Quintavo');
      assert.equal((await play.topBox(page)).text, 'Ok ho registrato il tuo record, C A M P I O N E');
      browser.process().kill('SIGKILL');
      await new Promise((resolve) => browser.process().once('exit', resolve));
      browser = await play.launch(kind, { userDataDir });
      try {
        page = await browser.newPage();
        await play.start(page, site.url, 'Ugo');
        await play.named(page, 'note', 'Il record è di Ugo con punti 1');
        assert.deepEqual(await play.stored(page), { 'note.txt': '1\r\n', 'nnote.txt': 'Ugo\r\n' });
      } finally {
        await browser.close();
      }
    });

    it('lets no two tabs mix their records: the later save finds the record it no longer beats', async () => {
      const browser = await play.launch(kind);
      try {
        const first = await browser.newPage();
        await play.start(first, site.url, 'Primo');
        const second = await browser.newPage();
        await play.start(second, site.url, 'Seconda');
        await play.answer(second);
        await play.answer(second);
        await play.exitRun(second, 'Seconda');
        await play.confirm(second, 'Quintavo', 'Ok ho registrato il tuo record, C A M P I O N E');
        await first.bringToFront();
        await play.answer(first);
        await play.exitRun(first, 'Primo');
        await play.confirm(first, 'Quintavo', 'Hai battuto il record di inizio partita, ma nel frattempo un altro ' +
            'giocatore ha fatto 2: il record resta suo.');
        await play.ended(first);
        assert.deepEqual(await play.stored(first), { 'note.txt': '2\r\n', 'nnote.txt': 'Seconda\r\n' });
      } finally {
        await browser.close();
      }
    });

    // Chromium lets its protocol set a site's quota; Firefox's has no such call.
    it('says once in Italian why a record could not be saved when the browser\'s space for the site is full',
        { skip: kind !== 'chromium' && 'only Chromium sets a quota from outside' }, async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.start(page, site.url, 'Leo');
        const cdp = await page.createCDPSession();
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin, quotaSize: 1 << 20 });
        // Something else of the site's fills its space.
        await page.evaluate(() => new Promise((resolve) => {
          const open = indexedDB.open('filler', 1);
          open.onupgradeneeded = () => open.result.createObjectStore('junk');
          open.onsuccess = () => {
            const db = open.result;
            const more = (n) => {
              const tx = db.transaction('junk', 'readwrite');
              tx.objectStore('junk').put(new Uint8Array(64 * 1024).map((_, i) => (i * 7 + n) & 255), n);
              tx.oncomplete = () => more(n + 1);
              tx.onabort = () => resolve(n);
            };
            more(0);
          };
        }));
        await play.answer(page);
        await play.exitRun(page, 'Leo');
        const told = await play.confirm(page, 'Quintavo', 'Non ho potuto salvare il tuo record.\n\n' +
            'Cartella del record: la memoria del browser per questa pagina\n' +
            'Motivo: lo spazio che il browser dà a questa pagina per i suoi dati è pieno.');
        assert.ok(told.warning);
        await play.ended(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin });
        assert.equal(await play.stored(page), null);
      } finally {
        await browser.close();
      }
    });

    it('plays on when the browser blocks the site\'s storage, and says so once in Italian', async () => {
      const browser = await play.launch(kind, { blockStorage: true });
      try {
        const page = await browser.newPage();
        await play.start(page, site.url, 'Ivo');
        const warned = await play.confirm(page, 'Quintavo', new RegExp(
            '^Si può giocare lo stesso, ma questa volta il record non verrà salvato.\\n\\n' +
            'Cartella del record: la memoria del browser per questa pagina\\n' +
            'Motivo: il browser non lascia salvare dati a questa pagina'));
        assert.ok(warned.warning);
        await play.answer(page);
        await play.exitRun(page, 'Ivo');
        await play.confirm(page, 'Quintavo', 'Non ho potuto salvare il tuo record: all\'inizio della partita non ' +
            'sono riuscito a leggere il record precedente, e l\'ho lasciato com\'era.');
        await play.ended(page);
      } finally {
        await browser.close();
      }
    });
  });
}
