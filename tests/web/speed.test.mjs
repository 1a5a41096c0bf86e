// The Special menu: the emblem pressed during a shuffle opens it, and its slowest item, "低  速",
// slows the walk to a step every quarter of a second or so, where it took many a frame before.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { journey, kEmblem, kLeftBox } from './harness.mjs';

// Looks at the board `looks` times and counts the cells that differ between looks in a row.
async function watch(player, name, looks = 10) {
  let cells = 0;
  let previous = null;
  for (let i = 0; i < looks; ++i) {
    const now = await player.cellsNow(`${name}-${i}`);
    if (previous) {
      cells += now.filter((cell, k) => cell !== previous[k]).length;
    }
    previous = now;
  }
  return cells;
}

test('the Special menu\'s slowest speed slows the shuffle down', async (t) => {
  await journey(t, {}, async (player) => {
    await player.click(kLeftBox.x, kLeftBox.y);
    await player.expectMoving('the shuffle');
    const fast = await watch(player, 'fastest');

    // 低  速, the fourth item, at y 88.
    await player.press(kEmblem.x, kEmblem.y);
    await player.page.waitForTimeout(300);
    await player.move(kEmblem.x, 88);
    await player.page.waitForTimeout(300);
    await player.release();
    const slow = await watch(player, 'slowest');
    assert.ok(slow > 0, 'the walk stopped at the slowest speed');
    assert.ok(slow * 3 < fast, `the slowest speed changed ${slow} cells against ${fast} at the fastest`);

    await player.key('Space');
    await player.expectStill('after a key');
    player.expectQuietConsole();
  });
});
