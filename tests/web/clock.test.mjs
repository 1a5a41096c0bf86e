// The clock: after a shuffle, which starts with a beep, the first press in the clock's zone starts
// it with another, and the clock line counts the seconds up. The page's bell is a 2 kHz square wave.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { journey, kLeftBox, kSecondsField } from './harness.mjs';

// Notes each tone the page starts, with its frequency and wave: the bell, as the page plays it.
function countTones() {
  window.slideTones = [];
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.slideTones.push(`${this.type} ${this.frequency.value}`);
    return start.apply(this, args);
  };
}

test('the clock starts in its zone with a beep and counts the seconds', async (t) => {
  await journey(t, {}, async (player) => {
    await player.page.addInitScript(countTones);
    await player.page.reload();
    await player.page.waitForFunction(() => window.slideDraws > 0);
    const start = await player.shot('start');
    const secondsAtStart = player.region(start, kSecondsField);

    await player.click(kLeftBox.x, kLeftBox.y);
    await player.expectMoving('the shuffle');
    await player.key('Space');
    await player.expectStill('the shuffle stopped by a key');
    assert.deepEqual(await player.page.evaluate(() => window.slideTones), ['square 2000'],
                     'the shuffle\'s start rang no bell, or more than one');

    // The zone's far corner, off the board.
    await player.click(365, 255);
    const seen = new Set();
    for (let i = 0; i < 16; ++i) {
      seen.add(player.region(await player.shot(`running-${i}`), kSecondsField));
      await player.page.waitForTimeout(250);
    }
    seen.delete(secondsAtStart);
    assert.ok(seen.size >= 3, `the seconds field showed only ${seen.size} readings other than 00`);
    assert.deepEqual(await player.page.evaluate(() => window.slideTones),
                     ['square 2000', 'square 2000'], 'the clock\'s start rang no bell, or more');
    player.expectQuietConsole();
  });
});
