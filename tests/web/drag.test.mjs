// A drag: one press, then the pointer goes from cell to cell with the button held; each cell it
// enters is next to the empty cell by then, so each tile follows the one before. Outside the page
// the drag goes on, captured.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Board, cellAim, expectBoard, journey } from './harness.mjs';

test('a drag slides tile after tile', async (t) => {
  await journey(t, {}, async (player) => {
    const board = new Board(await player.cellsNow('start'));
    const path = [[4, 3], [3, 3], [3, 2], [2, 2], [2, 3], [1, 3]];
    const first = cellAim(...path[0]);
    await player.press(first.x, first.y);
    board.slide(...path[0]);
    await expectBoard(player, board, 'the press on the first cell');
    for (const cell of path.slice(1)) {
      const at = cellAim(...cell);
      await player.move(at.x, at.y);
      board.slide(...cell);
      await expectBoard(player, board, `the pointer into (${cell})`);
    }
    await player.release();
    await player.page.waitForTimeout(300);
    assert.equal((await player.cellsNow('released')).join(), board.expected().join(),
                 'the release moved something');
    player.expectQuietConsole();
  });
});

test('the page captures the pointer during a drag', async (t) => {
  await journey(t, {}, async (player) => {
    const at = cellAim(4, 3);
    await player.press(at.x, at.y);
    const captured = await player.page.evaluate(() =>
      document.getElementById('screen-area').hasPointerCapture(1));
    await player.release();
    const after = await player.page.evaluate(() =>
      document.getElementById('screen-area').hasPointerCapture(1));
    assert.equal(captured, true, 'no capture while the button was held');
    assert.equal(after, false, 'the capture outlived the drag');
    player.expectQuietConsole();
  });
});
