// How to play, outside the emulated screen: a line on the first visit that goes at the first
// click and never comes back, a control in a corner that covers none of the picture's hot spots,
// and a help in the player's language whose keys are its own, so that Escape closes the help and
// does not end the program, and the keys after it reach the program again.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cellAim, journey, kEmblem, kLeftBox, kRightBox } from './harness.mjs';

// Every place the program reacts to: the emblem, the two title bar boxes, the sixteen cells, and
// the five items of an open menu.
const kHotSpots = [
  kEmblem, kLeftBox, kRightBox,
  ...[1, 2, 3, 4].flatMap((row) => [1, 2, 3, 4].map((col) => cellAim(col, row))),
  ...[1, 2, 3, 4, 5].map((k) => ({ x: 40, y: 16 * k + 24 })),
];

async function elementAt(player, x, y) {
  const at = player.pagePoint(x, y);
  return player.page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.id, at);
}

test('the first visit shows a hint until the first click; the help covers no hot spot', async (t) => {
  await journey(t, { plain: false }, async (player) => {
    const { page } = player;
    assert.ok(await page.locator('#hint').isVisible(), 'no hint on the first visit');
    assert.match(await page.locator('#hint').innerText(), /^How to play/);
    // What assistive technology reads: a heading, a picture with a label, a named control.
    assert.equal(await page.locator('h1').innerText(), 'SLIDE');
    assert.equal(await page.locator('#screen').getAttribute('role'), 'img');
    assert.match(await page.locator('#screen').getAttribute('aria-label'), /fifteen numbered tiles/);
    assert.equal(await page.locator('#help-button').getAttribute('aria-label'), 'How to play');
    for (const { x, y } of kHotSpots) {
      assert.equal(await elementAt(player, x, y), 'screen', `something lies over (${x}, ${y})`);
    }
    // The first click, on the desktop where it does nothing, takes the hint away for good.
    await player.click(500, 300);
    assert.ok(await page.locator('#hint').isHidden(), 'the hint stayed after a click');
    await page.reload();
    await page.waitForFunction(() => document.getElementById('loading').hidden);
    assert.ok(await page.locator('#hint').isHidden(), 'the hint came back');
    player.expectQuietConsole();
  });
});

test('the help opens over a shuffle and keeps its keys; Escape closes it, and no more', async (t) => {
  await journey(t, { plain: false }, async (player) => {
    const { page } = player;
    await player.click(kLeftBox.x, kLeftBox.y);
    await player.expectMoving('the shuffle');
    await page.click('#help-button');
    const help = page.locator('#help');
    assert.ok(await help.isVisible(), 'the help did not open');
    const text = await help.innerText();
    for (const words of ['How to play SLIDE', 'ソート', '終\u00a0\u00a0了', '超高速', '高\u00a0\u00a0速',
                         '中\u00a0\u00a0速', '低\u00a0\u00a0速', 'ｿｰﾄ 終', 'Escape', 'right mouse button',
                         'F11', 'Whole screen', 'Board only', 'Crisp pixels', 'Fill the window']) {
      assert.ok(text.includes(words), `the help does not mention ${words}`);
    }
    // A key over the help stops no shuffle, and Escape closes the help alone.
    await player.key('a');
    await player.key('Escape');
    assert.ok(await help.isHidden(), 'Escape did not close the help');
    await player.expectMoving('the shuffle after keys over the help');
    // The control keeps no key: Space is the program's again, and stops the shuffle.
    await player.key('Space');
    await player.expectStill('after Space');
    assert.ok(await help.isHidden(), 'Space opened the help again');
    // A click on the shade around the help closes it too.
    await page.click('#help-button');
    await page.mouse.click(3, 400);
    assert.ok(await help.isHidden(), 'a click beside the help did not close it');
    player.expectQuietConsole();
  });
});

test('the help speaks Japanese to a browser that asks for it', async (t) => {
  await journey(t, { plain: false, context: { locale: 'ja-JP' } }, async (player) => {
    const { page } = player;
    assert.equal(await page.locator('#help-button').getAttribute('aria-label'), '遊び方');
    await page.click('#help-button');
    const text = await page.locator('#help').innerText();
    for (const words of ['SLIDE の遊び方', '画面全体', 'くっきり', 'Esc', '右ボタン', 'F11']) {
      assert.ok(text.includes(words), `the help does not say ${words}`);
    }
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    await page.click('#help .close');
    assert.ok(await page.locator('#help').isHidden());
    player.expectQuietConsole();
  });
});
