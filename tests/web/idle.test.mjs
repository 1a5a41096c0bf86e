// An idle page runs no script at all: the program's loops wait on a promise that only input
// resolves, and nothing else in the page wakes up.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { journey } from './harness.mjs';

async function scriptSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value;
}

test('an idle page runs no script for five seconds', async (t) => {
  await journey(t, {}, async (player) => {
    const session = await player.page.context().newCDPSession(player.page);
    await session.send('Performance.enable');
    // The start-up's last frame and the page's first layout settle first.
    await player.page.waitForTimeout(1000);
    const before = await scriptSeconds(session);
    await player.page.waitForTimeout(5000);
    const after = await scriptSeconds(session);
    assert.equal(after - before, 0, `the idle page ran script for ${(after - before) * 1000} ms`);
    player.expectQuietConsole();
  });
});
