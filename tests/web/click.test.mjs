// A click beside the empty cell slides that tile; a click anywhere else moves nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Board, cellAim, expectBoard, journey } from './harness.mjs';

test('a click beside the empty cell slides that tile, and only that', async (t) => {
  await journey(t, {}, async (player) => {
    const board = new Board(await player.cellsNow('start'));
    // x y: a click that must move nothing, or the cell whose tile it slides.
    const clicks = [
      { x: 278, y: 168, hit: null, what: 'a tile far from the empty cell' },
      { x: 326, y: 216, hit: null, what: 'the empty cell itself' },
      { ...cellAim(4, 3), hit: [4, 3], what: 'the tile above the empty cell' },
      { ...cellAim(4, 4), hit: [4, 4], what: 'the same tile, now below the empty cell' },
      { x: 310, y: 216, hit: [3, 4], what: 'the tile left of the empty cell' },
    ];
    for (const { x, y, hit, what } of clicks) {
      await player.click(x, y);
      if (hit) {
        board.slide(...hit);
        await expectBoard(player, board, `a click on ${what}`);
      } else {
        await player.page.waitForTimeout(300);
        assert.equal((await player.cellsNow('kept')).join(), board.expected().join(),
                     `a click on ${what} moved something`);
      }
    }
    player.expectQuietConsole();
  });
});

test('the right button slides nothing and opens no menu of the browser\'s', async (t) => {
  await journey(t, {}, async (player) => {
    const opened = await player.page.evaluate(() => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      return document.getElementById('screen-area').dispatchEvent(event);
    });
    assert.equal(opened, false, 'the context menu was not held back');
    player.expectQuietConsole();
  });
});
