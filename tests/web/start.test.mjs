// The start screen: the page shows, pixel for pixel, what the memory host's picture of the same
// program shows, scaled by whole pixels without smoothing, with the driver's arrow as its pointer
// while the driver shows it, and none while it is hidden.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { colourAt, journey, kEmblem, readPicture } from './harness.mjs';

// The page as the memory host's picture `name` shows it, device pixel for device pixel.
async function expectPicture(player, name) {
  const picture = readPicture(name);
  const shot = await player.shot(name);
  assert.equal(shot.width, picture.width);
  assert.equal(shot.height, picture.height);
  let differing = 0;
  let first = '';
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (colourAt(shot, x, y) !== colourAt(picture, x, y)) {
        differing += 1;
        first ||= `(${x}, ${y}): ${colourAt(shot, x, y)} where the picture has ${colourAt(picture, x, y)}`;
      }
    }
  }
  assert.equal(differing, 0, `${name}: ${differing} device pixels differ, the first at ${first}`);
}

test('the start screen is the memory host\'s picture, pixel for pixel', async (t) => {
  // 1280 x 800 at one device pixel a CSS pixel: scale 2, no bars, as the picture is taken.
  await journey(t, {}, async (player) => {
    await expectPicture(player, 'start.png');
    player.expectQuietConsole();
  });
});

// The page fetches most of the double-byte glyphs only once its first frame shows. Held back, they
// keep no part of the start screen away, and a menu whose words need them waits for them.
test('the first frame needs none of the glyphs that come after it; a menu waits for them', async (t) => {
  let hand = null;
  const held = new Promise((done) => {
    hand = done;
  });
  let asked = false;
  const prepare = (page) => page.route('**/*.bin', async (route) => {
    asked = true;
    await held;
    await route.continue();
  });
  await journey(t, { prepare }, async (player) => {
    await expectPicture(player, 'start.png');
    await player.waitFor('the glyphs to be asked for', async () => asked, 5);
    const draws = () => player.page.evaluate(() => window.slideDraws);
    const before = await draws();
    await player.press(kEmblem.x, kEmblem.y);
    await player.move(40, 40);
    await player.page.waitForTimeout(500);
    assert.equal(await draws(), before, 'the menu drew before its glyphs came');
    hand();
    await player.waitFor('the menu to show', async () => (await draws()) > before, 5);
    await expectPicture(player, 'file-menu.png');
    await player.release();
    player.expectQuietConsole();
  });
});

test('the pointer is the driver\'s arrow at the current scale, and none while hidden', async (t) => {
  await journey(t, {}, async (player) => {
    const cursorNow = () => player.page.evaluate(
      () => getComputedStyle(document.getElementById('screen-area')).cursor);
    // The arrow's image is made once the first frame is on the screen.
    await player.waitFor('the arrow as the pointer', async () => (await cursorNow()) !== 'none', 5);
    const cursor = await cursorNow();
    assert.match(cursor, /url\("data:image\/png;base64,/);
    // The image the page made is the arrow, 16 x 16 screen pixels at scale 2.
    const size = await player.page.evaluate(async (css) => {
      const url = css.match(/url\("([^"]+)"\)/)[1];
      const image = new Image();
      image.src = url;
      await image.decode();
      return [image.width, image.height];
    }, cursor);
    assert.deepEqual(size, [32, 32]);

    // The program hides its pointer while it is over the emblem with the File menu open.
    await player.press(kEmblem.x, kEmblem.y);
    await player.waitFor('the pointer to hide', async () => (await cursorNow()) === 'none', 5);
    await player.move(150, 150);
    await player.waitFor('the pointer to show again', async () => (await cursorNow()) === cursor, 5);
    await player.release();
    player.expectQuietConsole();
  });
});
