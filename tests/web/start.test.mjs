// The start screen: the page shows, pixel for pixel, what the memory host's picture of the same
// program shows, scaled by whole pixels without smoothing, with the driver's arrow as its pointer
// while the driver shows it, and none while it is hidden.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { colourAt, journey, kEmblem, readPicture } from './harness.mjs';

test('the start screen is the memory host\'s picture, pixel for pixel', async (t) => {
  // 1280 x 800 at one device pixel a CSS pixel: scale 2, no bars, as the picture is taken.
  await journey(t, {}, async (player) => {
    const picture = readPicture('start.png');
    const shot = await player.shot('start');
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
    assert.equal(differing, 0, `${differing} device pixels differ, the first at ${first}`);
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
