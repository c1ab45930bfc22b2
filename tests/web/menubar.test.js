// The menu bar reached from the keyboard as on the desktops: F10 at once,
// Alt once it is let go with no other key between; Escape goes back to the
// control that had the focus.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as play from './lib.js';
import { kinds, served } from './site.js';

const focused = (page) => page.evaluate(() => {
  const active = document.activeElement;
  return active.getAttribute('role') === 'menuitem' ? 'menu: ' + active.textContent : active.textContent;
});

// Each case from Nuovo suono: the keys pressed (down and up in this order)
// and where the focus is after each step.
const Cases = [
  { what: 'F10 opens the menu bar at once', steps: [['down F10', 'menu: Il gioco'], ['up F10', 'menu: Il gioco']] },
  { what: 'Alt opens it once let go', steps: [['down Alt', 'Nuovo suono'], ['up Alt', 'menu: Il gioco']] },
  { what: 'Alt with another key between does not',
    steps: [['down Alt', 'Nuovo suono'], ['down ArrowLeft', 'Nuovo suono'], ['up ArrowLeft', 'Nuovo suono'],
            ['up Alt', 'Nuovo suono']] },
];

for (const kind of kinds) {
  describe(kind, () => {
    const site = served();

    it('reaches the menu bar by F10, and by Alt once it is let go with no other key between', async () => {
      const browser = await play.launch(kind);
      try {
        const page = await browser.newPage();
        await play.start(page, site.url, 'Ada');
        for (const c of Cases) {
          assert.equal(await focused(page), 'Nuovo suono', c.what + ': from Nuovo suono');
          for (const [step, expected] of c.steps) {
            const [how, key] = step.split(' ');
            await (how === 'down' ? page.keyboard.down(key) : page.keyboard.up(key));
            assert.equal(await focused(page), expected, c.what + ', after ' + step);
          }
          if ((await focused(page)).startsWith('menu: ')) await page.keyboard.press('Escape');
        }
      } finally {
        await browser.close();
      }
    });
  });
}
