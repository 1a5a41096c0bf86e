// The shuffle: a press on the left box of the board window's title bar sets the tiles moving,
// flat out, until a key stops it; the page keeps drawing and taking input all the while. The keys
// the program takes are the page's alone.
import assert from 'node:assert/strict';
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

test('the keys the program takes do nothing else; the browser keeps its own', async (t) => {
  await journey(t, {}, async (player) => {
    // Whether the page held back the browser's own action for a key pressed on it.
    const heldBack = (init) => player.page.evaluate((init) => {
      const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
      return !window.dispatchEvent(event);
    }, init);
    const keys = [
      [{ code: 'Tab', key: 'Tab' }, true],
      [{ code: 'Backspace', key: 'Backspace' }, true],
      [{ code: 'Space', key: ' ' }, true],
      [{ code: 'F1', key: 'F1' }, true],
      [{ code: 'F5', key: 'F5' }, false],
      [{ code: 'F11', key: 'F11' }, false],
      [{ code: 'KeyR', key: 'r', ctrlKey: true }, false],
      [{ code: 'ArrowLeft', key: 'ArrowLeft', altKey: true }, false],
      [{ code: 'ShiftLeft', key: 'Shift', shiftKey: true }, false],
    ];
    for (const [init, held] of keys) {
      assert.equal(await heldBack(init), held, `${JSON.stringify(init)}`);
    }
    player.expectQuietConsole();
  });
});
