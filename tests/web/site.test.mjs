// The site as a player meets it: every failure told in one plain line on the page; a server that
// survives a malformed address and serves as a static host should; and an app that installs,
// plays offline from a folder below the origin's root, and takes a new build at its next start.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync,
         writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { serve } from '../../scripts/serve.mjs';
import { cellAim, colourAt, expectedLayout, findChromium, kChromiumFlags, kEmblem, kSite, launchBrowser,
         plainPage, Player, readPicture } from './harness.mjs';

// A copy of the built site in a folder of its own, at games/slide/ below the served root.
function siteCopy(t) {
  const root = mkdtempSync(join(tmpdir(), 'slide-site-'));
  const site = join(root, 'games', 'slide');
  mkdirSync(join(root, 'games'));
  cpSync(kSite, site, { recursive: true });
  t.after(() => rmSync(root, { recursive: true, force: true }));
  return { root, site, file: (pattern) => join(site, readdirSync(site).find((n) => pattern.test(n))) };
}

async function troubleLine(page) {
  await page.waitForFunction(() => !document.getElementById('trouble').hidden, null,
                             { timeout: 10000 });
  return page.evaluate(() => ({
    line: document.getElementById('trouble').textContent,
    loading: !document.getElementById('loading').hidden,
    help: document.getElementById('help-button').checkVisibility(),
  }));
}

// What the player can do, in their words; what went wrong goes to the console.
const kFailures = [
  { what: 'slide.js missing', spoil: (copy) => rmSync(copy.file(/^slide\..*\.js$/)),
    line: /^SLIDE could not load: part of it is missing\. Reload the page, or try again later\.$/,
    detail: /slide\..*\.js: 404/ },
  { what: 'slide.wasm missing', spoil: (copy) => rmSync(copy.file(/\.wasm$/)),
    line: /^SLIDE could not load: part of it is missing\. Reload the page, or try again later\.$/,
    detail: /slide\..*\.wasm: 404/ },
  { what: 'slide.wasm damaged', spoil: (copy) => writeFileSync(copy.file(/\.wasm$/), 'not a program'),
    line: /^SLIDE could not start: part of it came damaged\. Reload the page; if that does not help, try another browser\.$/,
    detail: /\.wasm is damaged/ },
  { what: 'slide.js damaged', spoil: (copy) => writeFileSync(copy.file(/^slide\..*\.js$/), '}{'),
    line: /^SLIDE could not start: part of it came damaged\. Reload the page; if that does not help, try another browser\.$/,
    detail: /\.js is damaged/ },
  // The glyphs come after the first frame: a running page tells their trouble the same way.
  { what: 'the glyphs missing', spoil: (copy) => rmSync(copy.file(/\.bin$/)),
    line: /^SLIDE could not load: part of it is missing\. Reload the page, or try again later\.$/,
    detail: /slide\..*\.bin: 404/ },
  { what: 'the glyphs damaged', spoil: (copy) => writeFileSync(copy.file(/\.bin$/), 'not a font'),
    line: /^SLIDE could not start: part of it came damaged\. Reload the page; if that does not help, try another browser\.$/,
    detail: /\.bin is damaged/ },
  { what: 'no WebAssembly', init: () => { delete window.WebAssembly; },
    line: /^SLIDE cannot run in this browser\. Try another browser, or a newer version of this one\.$/,
    detail: /no WebAssembly/ },
  { what: 'opened from a file', file: true,
    line: /^SLIDE cannot run from a file on this computer: open it from its web address\.$/,
    detail: /serve the site folder over HTTP/ },
  { what: 'slide.wasm missing, to a player in Japanese', spoil: (copy) => rmSync(copy.file(/\.wasm$/)),
    locale: 'ja-JP', line: /^SLIDE を読み込めませんでした（一部が見つかりません）。/, detail: /404/ },
];

test('every failure shows one plain line, and the detail goes to the console', async (t) => {
  const browser = await launchBrowser();
  t.after(() => browser.close());
  for (const failure of kFailures) {
    const copy = siteCopy(t);
    failure.spoil?.(copy);
    const { server, url } = await serve(copy.root);
    try {
      const page = await (await browser.newContext({ locale: failure.locale ?? 'en-US' })).newPage();
      const logged = [];
      page.on('console', (message) => logged.push(message.text()));
      if (failure.init) {
        await page.addInitScript(failure.init);
      }
      await page.goto(failure.file ? pathToFileURL(join(copy.site, 'index.html')).href
                                   : `${url}games/slide/`);
      const { line, loading, help } = await troubleLine(page);
      assert.match(line, failure.line, failure.what);
      assert.doesNotMatch(line, /Aborted|ASSERTIONS|emscripten|RuntimeError/i, failure.what);
      assert.ok(!loading, `${failure.what}: the progress bar still shows`);
      assert.ok(!help, `${failure.what}: the help's control still shows`);
      assert.doesNotMatch(line, /rebuild|README|slide\.(js|wasm)/, failure.what);
      assert.ok(logged.some((text) => failure.detail.test(text)),
                `${failure.what}: the console has no detail: ${logged.join(' | ')}`);
      await page.context().close();
    } finally {
      server.close();
    }
  }
});

test('with JavaScript off the page says so alone, in the middle, and what to do', async (t) => {
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { server, url } = await serve(kSite);
  t.after(() => server.close());
  const page = await (await browser.newContext({ javaScriptEnabled: false,
                                                 viewport: { width: 1000, height: 600 } })).newPage();
  await page.goto(url);
  // Of all the page lays over its black, only the message: no progress bar that never moves, no
  // help for a game that cannot start.
  const seen = await page.evaluate(() => ['loading', 'help-button', 'hint', 'replay', 'trouble',
                                          'no-script']
    .filter((id) => document.getElementById(id)?.checkVisibility()));
  assert.deepEqual(seen, ['no-script']);
  const box = await page.locator('#no-script').boundingBox();
  assert.ok(Math.abs(box.x + box.width / 2 - 500) < 2 && Math.abs(box.y + box.height / 2 - 300) < 2,
            `the message is not in the middle: ${JSON.stringify(box)}`);
  assert.match(await page.locator('#no-script').innerText(),
               /^SLIDE needs JavaScript: turn it on for this page, or open it in another browser\./);
});

// A raw request, for what a browser would not send as written.
function get(url, path, headers = {}) {
  return new Promise((done, fail) => {
    const { hostname, port } = new URL(url);
    const asked = request({ hostname, port, path, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(parts) }));
    });
    asked.on('error', fail);
    asked.end();
  });
}

test('the server answers a malformed address with 400 and goes on, and serves as a static host', async (t) => {
  const copy = siteCopy(t);
  const { server, url } = await serve(copy.root);
  t.after(() => server.close());
  assert.equal((await get(url, '/%E0%A4%A')).status, 400);
  assert.equal((await get(url, '/games/slide/%')).status, 400);
  const page = await get(url, '/games/slide/');
  assert.equal(page.status, 200);
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');

  const folder = await get(url, '/games/slide?from=a');
  assert.equal(folder.status, 301);
  assert.equal(folder.headers.location, '/games/slide/?from=a');
  assert.equal((await get(url, '/games/nothing')).status, 404);
  assert.equal((await get(url, '/../etc/passwd')).status, 404);

  for (const [name, type] of [['manifest.webmanifest', 'application/manifest+json'],
                              ['sw.js', 'text/javascript; charset=utf-8'],
                              ['icon-192.png', 'image/png']]) {
    assert.equal((await get(url, `/games/slide/${name}`)).headers['content-type'], type, name);
  }
  const programName = readdirSync(copy.site).find((n) => n.endsWith('.wasm'));
  const raw = readFileSync(join(copy.site, programName));
  for (const [encoding, decode] of [['br', brotliDecompressSync], ['gzip', gunzipSync]]) {
    const program = await get(url, `/games/slide/${programName}`, { 'Accept-Encoding': encoding });
    assert.equal(program.headers['content-encoding'], encoding);
    assert.equal(program.headers['content-type'], 'application/wasm');
    // Most of the program is the font's glyphs, which shrink less than code.
    assert.ok(program.body.length < raw.length * 0.75, `${encoding}: ${program.body.length} bytes`);
    assert.ok(decode(program.body).equals(raw), `${encoding}: the program as sent decodes to the file`);
    // Named by its content: cacheable for good.
    assert.match(program.headers['cache-control'], /immutable/);
  }
  assert.equal((await get(url, `/games/slide/${programName}`)).body.length, raw.length);
  // The page itself must be asked for again: its name stays while its content changes.
  assert.equal(page.headers['cache-control'], 'no-cache');
  assert.equal((await get(url, '/games/slide/', { 'If-None-Match': page.headers.etag })).status, 304);
  assert.equal((await get(url, '/games/slide/',
                          { 'If-Modified-Since': page.headers['last-modified'] })).status, 304);
  assert.equal((await get(url, '/games/slide/', { 'If-None-Match': 'W/"other"' })).status, 200);
});

// The page in the persistent profile, its first frame drawn.
async function openPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('loading').hidden &&
                                   document.getElementById('trouble').hidden, null, { timeout: 10000 });
  return page;
}

test('installable, offline from a folder below the root, and a new build at the next start', async (t) => {
  const copy = siteCopy(t);
  const { server, url } = await serve(copy.root);
  t.after(() => server.close());
  const site = `${url}games/slide/`;
  const profile = mkdtempSync(join(tmpdir(), 'slide-profile-'));
  t.after(() => rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }));
  // Installability is reported only for a profile of one's own, not an incognito one.
  const context = await (await import('playwright-core')).chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: kChromiumFlags,
    viewport: { width: 1280, height: 800 },
  });
  t.after(() => context.close());
  await context.addInitScript(plainPage);

  let page = await openPage(context, site);
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
  assert.equal(scope, site);

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 10000 });
  assert.ok(await page.evaluate(() => document.getElementById('trouble').hidden), 'offline: a failure');
  const player = new Player(t, page, expectedLayout(1280, 800, 1));
  const start = readPicture('start.png');
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
            'offline, yet no worker serves the page');
  // 1280 x 800 is the start picture's own size and scale.
  await player.waitFor('the start screen offline', async () => {
    const shot = await player.shot('offline');
    for (let y = 0; y < shot.height; y += 4) {
      for (let x = 0; x < shot.width; x += 4) {
        if (colourAt(shot, x, y) !== colourAt(start, x, y)) {
          return false;
        }
      }
    }
    return true;
  }, 5);
  const before = await player.cellsNow('offline-before');
  const aim = cellAim(4, 3);
  await player.click(aim.x, aim.y);
  await player.waitFor('a tile to slide offline', async () => {
    const after = await player.cellsNow('offline-slid');
    return after[11] === before[15] && after[15] === before[11];
  }, 5);
  // The glyphs the first frame did without come from the worker's keeping too: the File menu and
  // the menu bar above it as the picture shows them.
  const menu = readPicture('file-menu.png');
  await player.press(kEmblem.x, kEmblem.y);
  await player.move(40, 40);
  await player.waitFor('the File menu offline', async () => {
    const shot = await player.shot('offline-menu');
    for (let y = 0; y < 2 * 90; ++y) {
      for (let x = 0; x < 2 * 90; ++x) {
        if (colourAt(shot, x, y) !== colourAt(menu, x, y)) {
          return false;
        }
      }
    }
    return true;
  }, 5);
  await player.release();
  assert.ok(await page.evaluate(() => document.getElementById('trouble').hidden), 'offline: a failure');
  await context.setOffline(false);

  // A second build: another page and another worker, with a cache of their own.
  const index = join(copy.site, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<title>SLIDE</title>',
                                                           '<title>SLIDE, built again</title>'));
  const worker = join(copy.site, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/(var kCache = kPrefix \+ ')[0-9a-f]+/,
                                                             '$1feedfacefeedface'));
  // The page under way keeps its build: the new one waits until no page of the old is open.
  await page.close();
  page = await openPage(context, site);
  assert.equal(await page.title(), 'SLIDE');
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  let title = '';
  for (let start = Date.now(); Date.now() - start < 10000 && title !== 'SLIDE, built again';) {
    await page.close();
    await new Promise((done) => setTimeout(done, 300));
    page = await openPage(context, site);
    title = await page.title();
  }
  assert.equal(title, 'SLIDE, built again');
  const names = await page.evaluate(() => caches.keys());
  assert.deepEqual(names, [`slide ${site} feedfacefeedface`]);
});
