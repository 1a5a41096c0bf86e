// The page on the screens players bring: desktops, small windows and phones either way up, at the
// densities displays have. At a whole scale every screen pixel is a uniform square of device
// pixels, none missing, none doubled; where the page is fitted instead it fills nine tenths of its
// limiting side at least, sharply; either way a click or a tap slides a tile. The page follows a
// change of density at run time, and a sideways wheel does not take the player Back.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  cellAim, colourAt, decodePng, kBoard, kScreenHeight, kScreenWidth, measuredLayout, plainPage, Player,
  readPicture, startSite,
} from './harness.mjs';

const kDensities = [1, 1.25, 1.5, 1.75, 2, 2.625, 3];
// CSS pixels: a desktop window, a small one, a phone standing and lying.
const kViewports = [
  { name: 'desktop', width: 1280, height: 800, touch: false },
  { name: 'small', width: 500, height: 300, touch: false },
  { name: 'phone standing', width: 390, height: 844, touch: true },
  { name: 'phone lying', width: 844, height: 390, touch: true },
];

// The start picture is at scale 2: its pixel (2 x, 2 y) is screen pixel (x, y).
function startColour(picture, x, y) {
  return colourAt(picture, x * 2, y * 2);
}

// Every device pixel of a whole-scale shot: the start picture's inside the screen, black outside.
function wholeDifferences(shot, layout, picture) {
  const { scale, offsetX, offsetY } = layout;
  let count = 0;
  let first = '';
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const sx = Math.floor((x - offsetX) / scale);
      const sy = Math.floor((y - offsetY) / scale);
      const inside = sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight;
      const want = inside ? startColour(picture, sx, sy) : '000000';
      const got = colourAt(shot, x, y);
      if (got !== want) {
        count += 1;
        first ||= `(${x}, ${y}): ${got} where ${want} belongs`;
      }
    }
  }
  return count ? `${count} device pixels differ, the first at ${first}` : '';
}

// In a fitted shot of two device pixels a screen pixel or more, the middle of each screen pixel
// shows its own colour: no row or column is lost, and smoothing reaches no further than its edge.
function fittedDifferences(shot, layout, picture, player) {
  let count = 0;
  let first = '';
  for (let y = 0; y < kScreenHeight; ++y) {
    for (let x = 0; x < kScreenWidth; ++x) {
      const got = player.screenColour(shot, x, y);
      const want = startColour(picture, x, y);
      if (got !== want) {
        count += 1;
        first ||= `screen (${x}, ${y}): ${got} where ${want} belongs`;
      }
    }
  }
  return count ? `${count} screen pixels differ, the first at ${first}` : '';
}

async function openAt(browser, url, { width, height, touch }, ratio) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch,
  });
  const page = await context.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => messages.push(`error: ${error.message}`));
  await page.addInitScript(plainPage);
  // The whole screen's rule on every screen: a phone would open in the board view, which
  // view.test.mjs looks at.
  await page.addInitScript(() => localStorage.setItem('slide-view', 'screen'));
  await page.goto(url);
  await page.waitForFunction(() => !document.getElementById('loading') ||
                                   document.getElementById('loading').hidden);
  return { context, page, messages };
}

// The shot once the first frame is on the page, and the layout the player sees in it. Under a
// density set through the DevTools protocol the shot must come from there too.
async function settledShot(page, ratio, session = null) {
  for (let tries = 0; ; ++tries) {
    const png = session
      ? Buffer.from((await session.send('Page.captureScreenshot', { format: 'png' })).data, 'base64')
      : await page.screenshot();
    const shot = decodePng(png);
    const layout = measuredLayout(shot, ratio);
    if (layout.width > 0 || tries > 50) {
      return { shot, layout };
    }
    await page.waitForTimeout(100);
  }
}

// The empty cell: the one whose middle has nothing dark in it, where every tile has its number.
// Telling it by that holds however smoothing has mixed the edges.
async function emptyCell(player, session) {
  const { shot } = await settledShot(player.page, player.layout.ratio, session);
  const empty = [];
  for (let row = 0; row < 4; ++row) {
    for (let col = 0; col < 4; ++col) {
      const x0 = kBoard.x + col * kBoard.cell + 3;
      const y0 = kBoard.y + row * kBoard.cell + 3;
      const colours = player.region(shot, { x0, y0, x1: x0 + kBoard.cell - 7, y1: y0 + kBoard.cell - 7 });
      const dark = colours.match(/.{6}/g).some((c) => parseInt(c.slice(0, 2), 16) < 0x60);
      if (!dark) {
        empty.push(row * 4 + col);
      }
    }
  }
  return empty.join();
}

// A tap or a click on the tile above the empty cell slides it down, and one on it slides it back.
async function expectSlide(player, touch, what, session = null) {
  for (const [row, empty] of [[3, '11'], [4, '15']]) {
    const aim = cellAim(4, row);
    if (touch) {
      const at = player.pagePoint(aim.x, aim.y);
      await player.page.touchscreen.tap(at.x, at.y);
    } else {
      await player.click(aim.x, aim.y);
    }
    await player.waitFor(`${what}: the tile to slide`,
                         async () => (await emptyCell(player, session)) === empty, 5);
  }
}

test('every screen: whole squares or a sharp fit, and a tile slides', async (t) => {
  const { url, browser } = await startSite(t);
  const picture = readPicture('start.png');
  const seen = { whole: 0, fitted: 0 };
  for (const viewport of kViewports) {
    for (const ratio of kDensities) {
      const what = `${viewport.name} ${viewport.width} x ${viewport.height} at ${ratio}`;
      const { context, page, messages } = await openAt(browser, url, viewport, ratio);
      try {
        const { shot, layout } = await settledShot(page, ratio);
        const player = new Player(t, page, layout);
        if (layout.scale > 0) {
          seen.whole += 1;
          assert.equal(wholeDifferences(shot, layout, picture), '', what);
        } else {
          seen.fitted += 1;
          // The limiting side: the page is narrower than the screen's shape, or lower.
          const narrow = shot.width * kScreenHeight <= shot.height * kScreenWidth;
          const share = narrow ? layout.width / shot.width : layout.height / shot.height;
          assert.ok(share >= 0.9, `${what}: the fitted picture fills ${share} of its side`);
          const aspect = (layout.width / layout.height) / (kScreenWidth / kScreenHeight);
          assert.ok(Math.abs(aspect - 1) < 0.01, `${what}: the picture is ${aspect} too wide`);
          if (layout.width >= 2 * kScreenWidth) {
            assert.equal(fittedDifferences(shot, layout, picture, player), '', what);
          }
        }
        await expectSlide(player, viewport.touch, what);
        assert.deepEqual(messages, [], `${what}: the page said something on its console`);
      } finally {
        await context.close();
      }
    }
  }
  // Both kinds met, or the table tests one rule only.
  assert.ok(seen.whole >= 5 && seen.fitted >= 5, JSON.stringify(seen));
});

test('a change of density at run time lays the page out anew, and the next click lands', async (t) => {
  const { url, browser } = await startSite(t);
  const viewport = { width: 700, height: 450, touch: false };
  const { context, page, messages } = await openAt(browser, url, viewport, 1);
  try {
    const session = await context.newCDPSession(page);
    const picture = readPicture('start.png');
    // As a window moved to another display: a new density, and its size in CSS pixels a little
    // changed with it (the protocol's override alone fires nothing in the page). About 700 x 450:
    // at 2.5 fitted (a whole 2 would fill 0.73 of the fit), at 2 whole, at 1.5 fitted again, at 1
    // whole.
    for (const [ratio, width, whole] of [[2.5, 700, false], [2, 704, true], [1.5, 708, false],
                                         [1, 702, true]]) {
      await session.send('Emulation.setDeviceMetricsOverride', {
        width, height: viewport.height, deviceScaleFactor: ratio, mobile: false,
      });
      await page.waitForTimeout(300);
      const { shot, layout } = await settledShot(page, ratio, session);
      assert.equal(shot.width, Math.round(width * ratio));
      assert.equal(layout.scale > 0, whole, `density ${ratio}: ${JSON.stringify(layout)}`);
      const player = new Player(t, page, layout);
      if (layout.scale > 0) {
        assert.equal(wholeDifferences(shot, layout, picture), '', `density ${ratio}`);
      } else if (layout.width >= 2 * kScreenWidth) {
        assert.equal(fittedDifferences(shot, layout, picture, player), '', `density ${ratio}`);
      }
      await expectSlide(player, false, `density ${ratio}`, session);
    }
    assert.deepEqual(messages, []);
  } finally {
    await context.close();
  }
});

test('a sideways wheel or swipe leaves the page where it is', async (t) => {
  const { url, browser } = await startSite(t);
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  // A page before the game's, so that Back has somewhere to go.
  await page.goto(`${url}manifest.webmanifest`);
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('loading').hidden);
  await page.mouse.move(640, 400);
  for (const dx of [-400, 400, -1200]) {
    await page.mouse.wheel(dx, 0);
  }
  // Back would come with the next pointer event, up to a second later.
  await page.mouse.move(650, 410);
  await page.waitForTimeout(1500);
  await page.mouse.click(650, 410);
  await page.waitForTimeout(500);
  assert.equal(page.url(), url);
  const prevented = await page.evaluate(() => {
    const wheel = new WheelEvent('wheel', { deltaX: -300, bubbles: true, cancelable: true });
    document.getElementById('screen-area').dispatchEvent(wheel);
    return wheel.defaultPrevented;
  });
  assert.ok(prevented, 'the page let the browser have a sideways wheel');
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).overscrollBehaviorX),
               'none');
  await context.close();
});
