// The shuffle: a press on the left box of the board window's title bar sets the tiles moving,
// flat out, until a key stops it; the page keeps drawing and taking input all the while.
import { test } from 'node:test';

import { journey, kLeftBox } from './harness.mjs';

test('the shuffle runs until a key stops it', async (t) => {
  await journey(t, {}, async (player) => {
    for (const key of ['Space', 'a', 'Escape']) {
      await player.click(kLeftBox.x, kLeftBox.y);
      await player.expectMoving(`the shuffle stopped by ${key}`);
      await player.key(key);
      await player.expectStill(`after ${key}`);
    }
    player.expectQuietConsole();
  });
});
