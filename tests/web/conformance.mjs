// Runs the window's conformance tests, built for the web shell, in a page
// of headless Chromium made of the game's own page (index.html, style.css
// and its script), and exits as they do, with their output.
//
//   node conformance.mjs TEST-JS PAGE-DIR PICTURES-DIR
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { basename, join } from 'node:path';
import { launch } from './lib.js';

const [testJs, pageDir, picturesDir] = process.argv.slice(2);
const wasm = testJs.replace(/\.js$/, '.wasm');
const start = 'var Module = { print: (t) => console.log(t), printErr: (t) => console.log(t), ' +
    'onExit: (code) => { globalThis.testsExit = code; } };';
const files = {
  '/': [join(pageDir, 'index.html'), 'text/html; charset=utf-8'],
  '/style.css': [join(pageDir, 'style.css'), 'text/css'],
  '/quintavo.js': [testJs, 'text/javascript'],
  ['/' + basename(wasm)]: [wasm, 'application/wasm'],
};
const server = createServer(async (request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  if (path === '/start.js') return response.writeHead(200, { 'Content-Type': 'text/javascript' }).end(start);
  const file = files[path] || (path.startsWith('/pictures/') && [join(picturesDir, basename(path)), 'image/svg+xml']);
  const body = file && await readFile(file[0]).catch(() => null);
  if (!body) return response.writeHead(404).end();
  response.writeHead(200, { 'Content-Type': file[1] }).end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

const browser = await launch('chromium');
let code = 1;
try {
  const page = await browser.newPage();
  page.on('console', (message) => console.log(message.text()));
  page.on('pageerror', (error) => console.log('page error: ' + error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => globalThis.testsExit !== undefined, { timeout: 120000 });
  code = await page.evaluate(() => globalThis.testsExit);
} finally {
  await browser.close();
  server.close();
}
process.exit(code);
