// The views and fits a player can choose: on a touch screen whose whole screen would give a tile
// narrower than a fingertip, the board window alone fills the page, its tiles at least 36 CSS
// pixels, taps landing as in the whole screen; everywhere the help switches between the views and
// between crisp whole scales and the fitted picture, live, and the page remembers the choice.
// A finger's press waits until it is clear that no second finger follows: a pinch moves nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  Board, cellAim, colourAt, expectBoard, journey, kBoardWindow, kLeftBox, kRightBox, measuredLayout,
  readPicture,
} from './harness.mjs';

// The start picture is at scale 2: its pixel (2 x, 2 y) is screen pixel (x, y).
function boardWindowDifferences(player, shot, picture) {
  let count = 0;
  for (let y = kBoardWindow.y; y < kBoardWindow.y + kBoardWindow.height; ++y) {
    for (let x = kBoardWindow.x; x < kBoardWindow.x + kBoardWindow.width; ++x) {
      count += player.screenColour(shot, x, y) === colourAt(picture, 2 * x, 2 * y) ? 0 : 1;
    }
  }
  return count;
}

async function look(player, area) {
  const shot = await player.shot('view');
  return { shot, layout: measuredLayout(shot, player.layout.ratio, area) };
}

async function waitForView(player, view, fit = 'fill') {
  await player.page.waitForFunction(([view, fit]) => document.documentElement.dataset.view === view &&
                                                     document.documentElement.dataset.fit === fit,
                                    [view, fit]);
}

// A choice in the help, through the control that the journey's plain page keeps out of its shots.
async function choose(player, id) {
  const shown = (visibility) => player.page.evaluate((visibility) => {
    document.getElementById('help-button').style.visibility = visibility;
  }, visibility);
  await shown('');
  await player.page.click('#help-button');
  await player.page.click(`#${id}`);
  await player.page.click('#help .close');
  await shown('hidden');
}

// Phones standing and lying at density 3, a tablet at 2: the board view by default.
const kTouchScreens = [
  { name: 'phone standing', width: 390, height: 844, scale: 3 },
  { name: 'phone lying', width: 844, height: 390, scale: 3 },
  { name: 'tablet', width: 820, height: 1180, scale: 2 },
];

for (const screen of kTouchScreens) {
  test(`${screen.name}: the board at finger size, tapped as the whole screen is`, async (t) => {
    const options = { ...screen, context: { hasTouch: true, isMobile: true } };
    await journey(t, options, async (player) => {
      const picture = readPicture('start.png');
      await waitForView(player, 'board');
      const { shot, layout } = await look(player, kBoardWindow);
      assert.ok(layout.scale > 0, `the board view is not at a whole scale: ${JSON.stringify(layout)}`);
      player.layout = layout;
      const tile = (16 * layout.scale) / screen.scale;
      assert.ok(tile >= 36, `a tile is ${tile} CSS pixels`);
      assert.equal(boardWindowDifferences(player, shot, picture), 0, 'the board window differs');

      // Taps on the board and on both boxes of the title bar.
      const board = new Board(player.cells(shot));
      const tap = async ({ x, y }) => {
        const at = player.pagePoint(x, y);
        await player.page.touchscreen.tap(at.x, at.y);
      };
      await tap(cellAim(4, 3));
      board.slide(4, 3);
      await expectBoard(player, board, 'a tap on the tile above the empty cell');
      await tap(kLeftBox);
      await player.expectMoving('the shuffle from a tap');
      await tap(kRightBox);
      await player.expectStill('the shuffle stopped by a tap');

      // The whole screen, where the menus are, a choice away, and still so after a reload.
      await choose(player, 'view-screen');
      await waitForView(player, 'screen');
      await player.page.reload();
      await waitForView(player, 'screen');
      player.expectQuietConsole();
    });
  });
}

test('crisp or fill: the fitted picture by default, whole scales when asked, live and kept', async (t) => {
  await journey(t, { width: 1366, height: 625 }, async (player) => {
    await waitForView(player, 'screen', 'fill');
    let seen = (await look(player)).layout;
    assert.deepEqual([seen.scale, seen.offsetX, seen.width, seen.height], [0, 183, 1000, 625]);

    await choose(player, 'fit-crisp');
    await waitForView(player, 'screen', 'crisp');
    seen = (await look(player)).layout;
    assert.deepEqual([seen.scale, seen.offsetX, seen.offsetY], [1, 363, 112]);
    player.layout = seen;
    const board = new Board(await player.cellsNow('crisp'));
    const aim = cellAim(4, 3);
    await player.click(aim.x, aim.y);
    board.slide(4, 3);
    await expectBoard(player, board, 'a click in the crisp picture');

    // Kept across a reload, and the board view takes the same fit.
    await player.page.reload();
    await waitForView(player, 'screen', 'crisp');
    await choose(player, 'view-board');
    await waitForView(player, 'board', 'crisp');
    seen = (await look(player, kBoardWindow)).layout;
    assert.equal(seen.scale, 4, `the board view at ${JSON.stringify(seen)}`);
    player.expectQuietConsole();
  });
});

// Touch points through the DevTools protocol, as a touch screen sends them.
async function touches(session, type, points) {
  await session.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(({ x, y }, id) => ({ x, y, id })),
  });
}

test('a pinch moves no tile, and a long press or a tap is a press of the left button', async (t) => {
  const options = { width: 390, height: 844, scale: 3, context: { hasTouch: true, isMobile: true } };
  await journey(t, options, async (player) => {
    const { page } = player;
    await waitForView(player, 'board');
    const { shot, layout } = await look(player, kBoardWindow);
    player.layout = layout;
    const board = new Board(player.cells(shot));
    const session = await page.context().newCDPSession(page);
    const tile = player.pagePoint(cellAim(4, 3).x, cellAim(4, 3).y);

    // Two fingers, the first on a tile that could slide, the second 20 ms later, spreading.
    for (const spread of [40, 150]) {
      await touches(session, 'touchStart', [tile]);
      await page.waitForTimeout(20);
      const other = { x: tile.x - 60, y: tile.y - 60 };
      await touches(session, 'touchStart', [tile, other]);
      for (let step = 1; step <= 4; ++step) {
        const d = (spread * step) / 4;
        await touches(session, 'touchMove', [{ x: tile.x + d, y: tile.y + d }, { x: other.x - d, y: other.y - d }]);
      }
      await touches(session, 'touchEnd', []);
      // The browser zoomed in: back to the page at its own size, to look at the board.
      await page.waitForTimeout(300);
      await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
      await page.waitForTimeout(300);
      const still = (await player.cellsNow('pinched')).join() === board.expected().join();
      assert.ok(still, `a pinch of ${spread} moved a tile`);
    }

    // A finger held a second: a press of the left button, which slides the tile; the right
    // button would have ended the program.
    await touches(session, 'touchStart', [tile]);
    await page.waitForTimeout(1000);
    await touches(session, 'touchEnd', []);
    board.slide(4, 3);
    await expectBoard(player, board, 'a long press');

    // A finger that rests 100 ms, as a player's tap does, longer than the hold.
    for (const row of [4, 3]) {
      await touches(session, 'touchStart', [player.pagePoint(cellAim(4, row).x, cellAim(4, row).y)]);
      await page.waitForTimeout(100);
      await touches(session, 'touchEnd', []);
      board.slide(4, row);
      await expectBoard(player, board, `a tap on (4, ${row})`);
    }
    player.expectQuietConsole();
  });
});
