// The site under test, served for one test file; the browsers to run.
import { before, after } from 'node:test';
import { serve } from './serve.js';

export const root = process.env.QUINTAVO_WEB_SITE;
export const kinds = (process.env.QUINTAVO_BROWSERS || 'chromium,firefox').split(',');

// The served site's address, for the tests of a `describe`.
export function served() {
  const site = { url: '', server: null };
  before(async () => {
    site.server = await serve(root);
    site.url = `http://127.0.0.1:${site.server.address().port}/`;
  });
  after(() => site.server.close());
  return site;
}
