// The browser's own zoom, as a player uses it: Ctrl + and Ctrl − on the keyboard of a headed
// Chromium in an X display of the journey's own, which changes the page's density and its size in
// CSS pixels but not its device pixels. At every step the screen is laid out again in whole
// device pixels, just where it was, and a real click on a tile still slides it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { serve } from '../../scripts/serve.mjs';
import { DevTools, startDisplay } from './devtools.mjs';
import { Board, cellAim, colourAt, expectBoard, kSite, measuredLayout, plainPage, Player } from './harness.mjs';

// In, in, in to 150 %, then out past 100 % to 80 %.
const kSteps = [
  ['ctrl+plus', 1.1], ['ctrl+plus', 1.25], ['ctrl+plus', 1.5], ['ctrl+minus', 1.25],
  ['ctrl+minus', 1.1], ['ctrl+minus', 1], ['ctrl+minus', 0.9], ['ctrl+minus', 0.8],
];

// Device pixels of a whole-scale shot that differ from the top left pixel of their screen pixel's
// block, or that are not black outside the screen.
function unevenPixels(shot, { scale, offsetX, offsetY, width, height }) {
  let count = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const inside = x >= offsetX && x < offsetX + width && y >= offsetY && y < offsetY + height;
      const want = inside ? colourAt(shot, x - ((x - offsetX) % scale), y - ((y - offsetY) % scale)) : '000000';
      count += colourAt(shot, x, y) === want ? 0 : 1;
    }
  }
  return count;
}

test('the page follows the browser\'s zoom in whole device pixels, and a click lands at every step', async (t) => {
  const display = await startDisplay(t);
  const xdotool = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display } });
  const { server, url } = await serve(kSite);
  t.after(() => new Promise((done) => server.close(done)));
  // A window whose page, below the browser's own bars, fits the screen at twice its size.
  const tools = await DevTools.launch({ url, width: 1280, height: 900, display });
  t.after(() => tools.close());
  const page = await tools.firstPage();
  await page.waitUntil('the page to load', "document.getElementById('help-button') !== null");
  await page.evaluate(`(${plainPage})()`);
  const player = new Player(t, page, null);
  const look = async (name) => {
    const shot = await player.shot(name);
    return { shot, layout: measuredLayout(shot, await page.evaluate('devicePixelRatio')) };
  };
  let start;
  await player.waitFor('the first frame at scale 2', async () => {
    start = await look('start');
    return start.layout.scale === 2;
  });
  player.layout = start.layout;
  const board = new Board(player.cells(start.shot));

  // Where the page's top left corner lies on the X screen: a pointer moved there by X, as the page
  // saw it.
  await page.evaluate("addEventListener('pointermove', (e) => { window.seen = [e.clientX, e.clientY]; }); 0");
  xdotool('mousemove', '640', '500');
  await page.waitUntil('the pointer to reach the page', 'window.seen !== undefined', 5);
  const [seenX, seenY] = await page.evaluate('window.seen');
  const origin = { x: 640 - seenX, y: 500 - seenY };

  for (const [i, [keys, zoom]] of kSteps.entries()) {
    xdotool('key', keys);
    await page.waitUntil(`zoom ${zoom}`, `Math.abs(devicePixelRatio - ${zoom}) < 0.01`);
    let now;
    await player.waitFor(`the screen at zoom ${zoom} where it was at 100 %`, async () => {
      now = await look(`zoom-${zoom}`);
      const { scale, offsetX, offsetY } = now.layout;
      return scale === 2 && offsetX === start.layout.offsetX && offsetY === start.layout.offsetY;
    });
    assert.equal(unevenPixels(now.shot, now.layout), 0, `uneven device pixels at zoom ${zoom}`);
    player.layout = now.layout;

    // The empty cell starts at (4, 4): presses on (4, 3) and (4, 4) in turn slide one tile back
    // and forth.
    const row = i % 2 ? 4 : 3;
    const aim = cellAim(4, row);
    const { offsetX, offsetY, width, height } = now.layout;
    const x = origin.x + Math.floor(offsetX + ((aim.x + 0.5) * width) / 640);
    const y = origin.y + Math.floor(offsetY + ((aim.y + 0.5) * height) / 400);
    xdotool('mousemove', String(x), String(y), 'click', '1');
    board.slide(4, row);
    await expectBoard(player, board, `the tile at (4, ${row}) slid at zoom ${zoom}`);
  }
});
