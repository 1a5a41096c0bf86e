// A drag: one press, then the pointer goes from cell to cell with the button held; each cell it
// enters is next to the empty cell by then, so each tile follows the one before. Outside the page
// the drag goes on, captured.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { kCases } from './engine-cases.mjs';
import { cellAim, journey } from './harness.mjs';

// The same row every engine plays, here with the page's console watched too.
const drag = kCases.find((row) => row.id === 'drag');

test(drag.name, async (t) => {
  await journey(t, {}, async (player) => {
    await drag.run(player);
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
