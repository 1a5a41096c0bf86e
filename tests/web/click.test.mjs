// A click beside the empty cell slides that tile; a click anywhere else moves nothing.
import { test } from 'node:test';

import { kCases } from './engine-cases.mjs';
import { journey } from './harness.mjs';

// The same row every engine plays, here with the page's console watched too.
const click = kCases.find((row) => row.id === 'click');

test(click.name, async (t) => {
  await journey(t, {}, async (player) => {
    await click.run(player);
    player.expectQuietConsole();
  });
});
