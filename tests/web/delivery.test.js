// How the game reaches a school: the site played offline once opened and
// its server gone, and the single file opened from file://.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as play from './lib.js';
import { kinds, root } from './site.js';
import { serve } from './serve.js';

// The sounds decoded, by how long each buffer is: the twelve have two lengths.
const decodedSounds = (page) => page.evaluate(() => soundLog.filter((l) => l.startsWith('start') && l !== 'start 0'));

for (const kind of kinds) {
  describe(kind, () => {
    it('plays offline once the site has been opened and its server is gone', async () => {
      const server = await serve(root);
      const url = `http://127.0.0.1:${server.address().port}/`;
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await page.goto(url);
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await new Promise((resolve) => server.close(resolve));
        server.closeAllConnections?.();
        await play.listen(page);
        await play.start(page, url, 'Nina');
        await play.answer(page);
        assert.ok((await decodedSounds(page)).length >= 2, 'the sounds came from the kept site');
        await play.exitRun(page, 'Nina');
        await play.confirm(page, 'Quintavo', 'Ok ho registrato il tuo record, C A M P I O N E');
        await play.ended(page);
      } finally {
        await browser.close();
        server.close();
      }
    });

    it('plays the single file opened from file://', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.listen(page);
        const file = pathToFileURL(join(root, 'quintavo.html')).href;
        await play.start(page, file, 'Teo');
        assert.equal(await page.evaluate(() => location.protocol), 'file:');
        await play.answer(page);
        assert.ok((await decodedSounds(page)).length >= 2, 'the inlined sounds play');
        assert.equal(await page.evaluate(() => document.querySelector('#tiles image').getAttribute('href').slice(0, 5)),
            'data:');
        await play.exitRun(page, 'Teo');
        await play.confirm(page, 'Quintavo', 'Ok ho registrato il tuo record, C A M P I O N E');
        await play.ended(page);
      } finally {
        await browser.close();
      }
    });
  });
}
