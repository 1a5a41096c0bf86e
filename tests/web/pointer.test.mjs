// The device pixel under the pointer, exactly, at the browser zooms and display densities players
// have: a headed Chromium in an X display of the journey's own, zoomed with real keys, or started
// at a real Xft/DPI that xsettingsd announces, and the X pointer moved one device pixel at a time
// across the edges of an open menu's items. A browser counts the pointer in single precision, so
// at 110 % device pixel 646 comes as 587.2727 CSS pixels, and 587.2727 x 1.1 is 645.99998: read
// with a plain floor, the first device pixel of an item lands in the cell before it.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { serve } from '../../scripts/serve.mjs';
import { DevTools, startDisplay } from './devtools.mjs';
import { colourAt, decodePng, kEmblem, kSite, measuredLayout, plainPage, Player } from './harness.mjs';

// The edges swept, on the pointer grid of the open File menu: its items span x 14 to 77, item 1
// y 32 to 47 and item 2 y 48 to 63. `across` says which way the sweep goes, `at` the screen
// pixel of the other coordinate, `from` and `to` the screen pixels either side of the edge.
const kEdges = [
  { what: 'the items\' left edge', across: 'x', from: 13, to: 14, at: 40 },
  { what: 'the items\' right edge', across: 'x', from: 77, to: 78, at: 40 },
  { what: 'the items\' top edge', across: 'y', from: 31, to: 32, at: 40 },
  { what: 'item 1 to item 2', across: 'y', from: 47, to: 48, at: 40 },
];

// Which item of the File menu shows selected, by the middle of its bar's left end: 0 for none.
function selectedItem(player, shot) {
  for (const k of [1, 2]) {
    if (player.screenColour(shot, 18, 16 * k + 20) === '000000') {
      return k;
    }
  }
  return 0;
}

// The item under screen pixel (x, y).
function itemAt(x, y) {
  if (x < 14 || x > 77) {
    return 0;
  }
  return y >= 32 && y <= 47 ? 1 : y >= 48 && y <= 63 ? 2 : 0;
}

// A browser in its own X display, at the page's crisp whole scale, its layout measured; `dpi`
// is announced through XSETTINGS before the browser starts.
async function openHeaded(t, { dpi = null, width = 1280, height = 900 } = {}) {
  const display = await startDisplay(t, { width: 4000, height: 3000 });
  const env = { ...process.env, DISPLAY: display };
  if (dpi !== null) {
    const folder = mkdtempSync(join(tmpdir(), 'slide-xsettings-'));
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    const config = join(folder, 'xsettingsd.conf');
    writeFileSync(config, `Xft/DPI ${Math.round(dpi * 1024)}\n`);
    const settings = spawn('xsettingsd', ['-c', config], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    t.after(() => settings.kill());
    // Announced once xsettingsd owns the settings' selection.
    await new Promise((done, fail) => {
      const late = setTimeout(() => fail(new Error('xsettingsd took no selection in 10 s')), 10000);
      let said = '';
      settings.stderr.on('data', (text) => {
        said += text;
        if (said.includes('Took ownership of selection')) {
          clearTimeout(late);
          done();
        }
      });
      settings.once('exit', (status) => fail(new Error(`xsettingsd ended (${status}): ${said}`)));
    });
  }
  const { server, url } = await serve(kSite);
  t.after(() => new Promise((done) => server.close(done)));
  const tools = await DevTools.launch({ url, width, height, display });
  t.after(() => tools.close());
  const page = await tools.firstPage();
  await page.waitUntil('the page to load', "document.getElementById('loading')?.hidden === true");
  await page.evaluate(`(${plainPage})()`);
  // What the page was told of the pointer last, for a failure to show.
  await page.evaluate("addEventListener('pointermove', (e) => { window.seen = [e.clientX, e.clientY]; }); 0");
  await page.evaluate("localStorage.setItem('slide-fit', 'crisp'); dispatchEvent(new Event('slidechoice'))");
  const player = new Player(t, page, null);
  const xdotool = (...args) => execFileSync('xdotool', args, { env });
  return { page, player, xdotool, env };
}

// The layout as the player sees it, once the page shows its whole scale at density `ratio`.
async function settle(player, ratio) {
  await player.page.waitUntil(`density ${ratio}`, `Math.abs(devicePixelRatio - ${ratio}) < 0.01`);
  await player.waitFor(`a whole scale at density ${ratio}`, async () => {
    player.layout = measuredLayout(await player.shot(`density-${ratio}`), ratio);
    return player.layout.scale > 0;
  });
}

// Where the page's top left device pixel lies on the X screen, as the compositor shows it: the
// page covered in red for a moment, and the corner of the red found in the X screen's own picture.
// (The page's origin may lie between two X pixels, where the pointer's position as the page gets
// it does not tell which way the picture was put.)
async function pageOrigin(page, env) {
  await page.evaluate(`(() => {
    const red = document.createElement('div');
    red.id = 'origin-mark';
    red.style.cssText = 'position: fixed; inset: 0; background: #f00; z-index: 9';
    document.body.appendChild(red);
  })()`);
  await page.waitForTimeout(300);
  const shot = decodePng(execFileSync('import', ['-window', 'root', '-crop', '800x800+0+0', 'png:-'],
                                      { env, maxBuffer: 1 << 26 }));
  await page.evaluate("document.getElementById('origin-mark').remove()");
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (colourAt(shot, x, y) === 'FF0000') {
        return { x, y };
      }
    }
  }
  throw new Error('the page\'s red is nowhere on the X screen');
}

// Opens the File menu with the button held, sweeps every edge one device pixel at a time from
// the last two device pixels before it to the first two after it, and lets go outside the menu.
// Returns each device pixel where the item shown selected was not the one under the pointer.
async function sweep(player, xdotool, origin) {
  const { offsetX, offsetY, scale } = player.layout;
  const move = (px, py) => xdotool('mousemove', String(origin.x + px), String(origin.y + py));
  move(offsetX + kEmblem.x * scale, offsetY + kEmblem.y * scale);
  xdotool('mousedown', '1');
  const wrong = [];
  try {
    // The menu's box covers the desktop below its items.
    await player.waitFor('the File menu to open', async () =>
      player.screenColour(await player.shot('menu'), 40, 72) === 'AAAAAA');
    for (const edge of kEdges) {
      const [offset, otherOffset] = edge.across === 'x' ? [offsetX, offsetY] : [offsetY, offsetX];
      const first = offset + edge.to * scale;
      for (let p = first - 2; p <= first + 1; ++p) {
        const screen = Math.floor((p - offset) / scale);
        const other = otherOffset + edge.at * scale + Math.floor(scale / 2);
        const [px, py] = edge.across === 'x' ? [p, other] : [other, p];
        const [sx, sy] = edge.across === 'x' ? [screen, edge.at] : [edge.at, screen];
        move(px, py);
        const want = itemAt(sx, sy);
        let seen = -1;
        try {
          await player.waitFor(`item ${want} at device pixel ${p}`, async () => {
            seen = selectedItem(player, await player.shot('sweep'));
            return seen === want;
          }, 1.5);
        } catch {
          const told = await player.page.evaluate('JSON.stringify(window.seen)');
          wrong.push(`${edge.what}: device pixel ${p} (screen ${sx}, ${sy}) showed item ${seen}, ` +
                     `not ${want}; the page was told ${told} CSS pixels`);
        }
      }
    }
  } finally {
    move(offsetX + 400 * scale, offsetY + 300 * scale);
    xdotool('mouseup', '1');
  }
  return wrong;
}

// The densities a display has, announced by XSETTINGS (96 dpi and none announced being 1), and at
// each the browser's zoom through its keys: the page's density is their product.
const kSettings = [
  { density: 1, zooms: [['ctrl+plus', 1.1], ['ctrl+plus', 1.25], ['ctrl+0', 1], ['ctrl+minus', 0.9]] },
  { density: 1.25, zooms: [['ctrl+0', 1], ['ctrl+plus', 1.1]] },
  { density: 2.625, zooms: [['ctrl+0', 1], ['ctrl+plus', 1.1]] },
];

for (const { density, zooms } of kSettings) {
  test(`the device pixel under the pointer at density ${density}, zoomed`, async (t) => {
    const { page, player, xdotool, env } = await openHeaded(t, density === 1 ? {} : {
      dpi: 96 * density, width: Math.round(1150 / density), height: Math.round(820 / density),
    });
    await settle(player, density);
    const origin = await pageOrigin(page, env);
    const wrong = [];
    for (const [keys, zoom] of zooms) {
      const ratio = Math.round(density * zoom * 1e6) / 1e6;
      xdotool('key', keys);
      await settle(player, ratio);
      wrong.push(...(await sweep(player, xdotool, origin)).map((line) => `density ${ratio}: ${line}`));
    }
    assert.deepEqual(wrong, []);
  });
}
