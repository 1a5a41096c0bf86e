// The Special menu: the emblem pressed during a shuffle opens it, and its slowest item, "低  速",
// slows the walk to a step every quarter of a second or so, where it took many a frame before.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { journey, kEmblem, kLeftBox } from './harness.mjs';

// Looks at the board at least `looks` times and for at least `seconds`, and returns how many cells
// differ between looks in a row, on average.
async function watch(player, name, { looks = 10, seconds = 0 } = {}) {
  let cells = 0;
  let previous = null;
  const end = Date.now() + seconds * 1000;
  let i = 0;
  for (; i < looks || Date.now() < end; ++i) {
    const now = await player.cellsNow(`${name}-${i}`);
    if (previous) {
      cells += now.filter((cell, k) => cell !== previous[k]).length;
    }
    previous = now;
  }
  return cells / (i - 1);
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
    // The slowest walk stands still for up to 3 s at a time (a step that finds no legal move
    // still pauses), so it is watched across four such spells: a walk that stopped shows nothing.
    const slow = await watch(player, 'slowest', { seconds: 12 });
    assert.ok(slow > 0, 'the walk stopped at the slowest speed');
    assert.ok(slow * 3 < fast,
              `the slowest speed changed ${slow} cells a look against ${fast} at the fastest`);

    await player.key('Space');
    await player.expectStill('after a key');
    player.expectQuietConsole();
  });
});
