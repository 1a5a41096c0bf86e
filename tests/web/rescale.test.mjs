// The page's scale: the largest whole number of device pixels a screen pixel that fits the page,
// centred on black, crisp, following the page's size as it changes; at two device pixels a CSS
// pixel the scale counts device pixels.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { colourAt, expectedLayout, journey, kScreenHeight, kScreenWidth, readPicture } from './harness.mjs';

// Every device pixel of the page: inside the screen the start picture's, scaled by whole pixels;
// outside it black. The start picture is at scale 2.
function differences(shot, layout, picture) {
  const { scale, offsetX, offsetY } = layout;
  let count = 0;
  let first = '';
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const sx = Math.floor((x - offsetX) / scale);
      const sy = Math.floor((y - offsetY) / scale);
      const inside = sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight;
      const want = inside ? colourAt(picture, sx * 2, sy * 2) : '000000';
      const got = colourAt(shot, x, y);
      if (got !== want) {
        count += 1;
        first ||= `(${x}, ${y}): ${got} where ${want} belongs`;
      }
    }
  }
  return count ? `${count} device pixels differ, the first at ${first}` : '';
}

async function expectScaled(player, width, height, ratio, what) {
  const layout = expectedLayout(width, height, ratio);
  player.layout = layout;
  const picture = readPicture('start.png');
  let why = '';
  await player.waitFor(`${what} at scale ${layout.scale}`, async () => {
    why = differences(await player.shot(`${width}x${height}`), layout, picture);
    return why === '';
  }, 5).catch((error) => {
    error.message += `: ${why}`;
    throw error;
  });
  return layout;
}

test('the screen follows the page\'s size at whole scales', async (t) => {
  await journey(t, {}, async (player) => {
    // width height scale: a page that fits the screen once, twice with bars on both sides, three
    // times with bars above and below, and one smaller than the screen, which shows its corner.
    const sizes = [
      [700, 500, 1], [1400, 810, 2], [1990, 1300, 3], [500, 300, 1], [1280, 800, 2],
    ];
    for (const [width, height, scale] of sizes) {
      await player.page.setViewportSize({ width, height });
      const layout = await expectScaled(player, width, height, 1, `a page of ${width} x ${height}`);
      assert.equal(layout.scale, scale);
    }
    player.expectQuietConsole();
  });
});

test('on a dense display the scale counts device pixels', async (t) => {
  // 800 x 500 CSS pixels are 1600 x 1000 device pixels: scale 2, where CSS pixels would give 1.
  await journey(t, { width: 800, height: 500, scale: 2 }, async (player) => {
    const layout = await expectScaled(player, 800, 500, 2, 'a dense page');
    assert.equal(layout.scale, 2);
    // A click lands where the player sees it: the tile above the empty cell slides down.
    const before = await player.cellsNow('dense-start');
    await player.click(326, 200);
    await player.waitFor('the tile to slide', async () => {
      const after = await player.cellsNow('dense-slid');
      return after[11] === before[15] && after[15] === before[11];
    }, 5);
    player.expectQuietConsole();
  });
});
