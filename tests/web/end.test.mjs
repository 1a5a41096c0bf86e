// The end: Escape, the right button or the File menu's "終  了" end the program; the page then
// shows the cleared screen and offers to play again, and a click starts the program anew.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { colourAt, journey, kEmblem, readPicture } from './harness.mjs';

const ways = {
  'Escape': async (player) => player.key('Escape'),
  'the right button': async (player) => player.click(500, 300, 'right'),
  'the quit item': async (player) => {
    // 終  了, the File menu's second item, at y 56; letting go there quits.
    await player.press(kEmblem.x, kEmblem.y);
    await player.page.waitForTimeout(300);
    await player.move(kEmblem.x, 56);
    await player.page.waitForTimeout(300);
    await player.release();
  },
};

async function offerShown(player) {
  return player.page.evaluate(() => !document.getElementById('replay').hidden);
}

for (const [way, take] of Object.entries(ways)) {
  test(`${way} ends the program, and a click plays again`, async (t) => {
    await journey(t, {}, async (player) => {
      await take(player);
      await player.waitFor('the offer to play again', () => offerShown(player), 5);
      const ended = await player.shot('ended');
      let lit = 0;
      for (let y = 0; y < ended.height; ++y) {
        for (let x = 0; x < ended.width; ++x) {
          lit += colourAt(ended, x, y) === '000000' ? 0 : 1;
        }
      }
      // The offer's line of text is all that shows on the cleared screen.
      assert.ok(lit > 0 && lit < 20000, `${lit} pixels are not black on the cleared screen`);
      const cursor = await player.page.evaluate(
        () => getComputedStyle(document.getElementById('screen-area')).cursor);
      assert.equal(cursor, 'default');

      // The release of the right button, or of the menu, came after the end: no restart yet.
      await player.page.waitForTimeout(300);
      assert.ok(await offerShown(player), 'the program started again without a click');

      await player.click(320, 200);
      await player.waitFor('the offer to go', async () => !(await offerShown(player)), 5);
      const picture = readPicture('start.png');
      await player.waitFor('the start screen again', async () => {
        const shot = await player.shot('again');
        for (let y = 0; y < shot.height; y += 3) {
          for (let x = 0; x < shot.width; x += 3) {
            if (colourAt(shot, x, y) !== colourAt(picture, x, y)) {
              return false;
            }
          }
        }
        return true;
      }, 5);
      player.expectQuietConsole();
    });
  });
}

test('Enter plays again too, and the offer says how', async (t) => {
  await journey(t, {}, async (player) => {
    await player.key('Escape');
    await player.waitFor('the offer to play again', () => offerShown(player), 5);
    const text = await player.page.evaluate(() => document.getElementById('replay').textContent);
    assert.match(text, /Click or press Enter to play again/);
    await player.key('Enter');
    await player.waitFor('the offer to go', async () => !(await offerShown(player)), 5);
    player.expectQuietConsole();
  });
});
