// What every browser engine must do with the page, as a table: each row is one journey of a
// player, run by engines.test.mjs in Chromium, Firefox and WebKit alike. A row plays through the
// Player of harness.mjs, so it sees only what a player sees: screenshots, clicks and keys; `page`
// gives the size of the page in CSS pixels and its density when a row needs its own, `pages` a
// list of them, each a subtest of the row.
import assert from 'node:assert/strict';

import { Board, cellAim, colourAt, expectBoard, kBoard, kBoardWindow, kEmblem, kLeftBox, kScreenHeight,
         kScreenWidth, kSecondsField, measuredLayout, readPicture } from './harness.mjs';

// The File menu's first item, "ソート", below the emblem.
const kShuffleItem = { x: kEmblem.x, y: 40 };

function differingPixels(shot, picture) {
  assert.equal(`${shot.width} x ${shot.height}`, `${picture.width} x ${picture.height}`);
  let count = 0;
  let first = '';
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (colourAt(shot, x, y) !== colourAt(picture, x, y)) {
        count += 1;
        first ||= `(${x}, ${y}): ${colourAt(shot, x, y)} where the picture has ` +
                  `${colourAt(picture, x, y)}`;
      }
    }
  }
  return { count, first };
}

// Notes each tone the page starts, and each that the audio has played to its end.
function countTones() {
  window.slideTones = [];
  window.slideTonesPlayed = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.slideTones.push(`${this.type} ${this.frequency.value}`);
    this.addEventListener('ended', () => { window.slideTonesPlayed += 1; });
    return start.apply(this, args);
  };
}

// The screens of the players the page is made for: a laptop's and a desktop's browser window, a
// phone standing and lying, a tablet.
export const kScreens = [
  { width: 1366, height: 625, scale: 1 },
  { width: 1920, height: 1080, scale: 1 },
  { width: 390, height: 844, scale: 3 },
  { width: 844, height: 390, scale: 3 },
  { width: 820, height: 1180, scale: 2 },
];

// The board's empty cells, by number from the top left: those whose middle has nothing dark in
// it, where every tile has its number.
function emptyCells(player, shot) {
  const empty = [];
  for (let i = 0; i < 16; ++i) {
    const x0 = kBoard.x + (i % 4) * kBoard.cell + 3;
    const y0 = kBoard.y + Math.floor(i / 4) * kBoard.cell + 3;
    const colours = player.region(shot, { x0, y0, x1: x0 + kBoard.cell - 7, y1: y0 + kBoard.cell - 7 });
    if (!colours.match(/.{6}/g).some((c) => parseInt(c.slice(0, 2), 16) < 0x60)) {
      empty.push(i);
    }
  }
  return empty.join();
}

// A click with the mouse in the middle of the element `selector` names.
async function clickOn(player, selector) {
  const at = await player.page.evaluate((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, selector);
  await player.page.mouse.move(at.x, at.y);
  await player.page.mouse.down();
  await player.page.mouse.up();
}

// The help's control, which the rows' plain page keeps out of their shots.
function showControl(player, shown) {
  return player.page.evaluate((visibility) => {
    document.getElementById('help-button').style.visibility = visibility;
  }, shown ? '' : 'hidden');
}

function helpOpen(player) {
  return player.page.evaluate(() => document.getElementById('help').open);
}

async function offerShown(player) {
  return player.page.evaluate(() => !document.getElementById('replay').hidden);
}

export const kCases = [
  {
    id: 'start',
    name: 'the start screen is the memory host\'s picture, pixel for pixel, at scale 2',
    async run(player) {
      const { count, first } = differingPixels(await player.shot('start'), readPicture('start.png'));
      assert.equal(count, 0, `${count} device pixels differ, the first at ${first}`);
    },
  },
  {
    id: 'click',
    name: 'a click beside the empty cell slides that tile, a click elsewhere nothing',
    async run(player) {
      const board = new Board(await player.cellsNow('start'));
      const clicks = [
        { x: 278, y: 168, hit: null, what: 'a tile far from the empty cell' },
        { x: 326, y: 216, hit: null, what: 'the empty cell itself' },
        { ...cellAim(4, 3), hit: [4, 3], what: 'the tile above the empty cell' },
        { ...cellAim(4, 4), hit: [4, 4], what: 'the same tile, now below the empty cell' },
        { x: 310, y: 216, hit: [3, 4], what: 'the tile left of the empty cell' },
      ];
      for (const { x, y, hit, what } of clicks) {
        await player.click(x, y);
        if (hit) {
          board.slide(...hit);
          await expectBoard(player, board, `a click on ${what}`);
        } else {
          await player.page.waitForTimeout(300);
          assert.equal((await player.cellsNow('kept')).join(), board.expected().join(),
                       `a click on ${what} moved something`);
        }
      }
    },
  },
  {
    id: 'drag',
    name: 'a drag slides tile after tile, and its release nothing',
    async run(player) {
      const board = new Board(await player.cellsNow('start'));
      const path = [[4, 3], [3, 3], [3, 2], [2, 2], [2, 3], [1, 3]];
      const first = cellAim(...path[0]);
      await player.press(first.x, first.y);
      board.slide(...path[0]);
      await expectBoard(player, board, 'the press on the first cell');
      for (const cell of path.slice(1)) {
        const at = cellAim(...cell);
        await player.move(at.x, at.y);
        board.slide(...cell);
        await expectBoard(player, board, `the pointer into (${cell})`);
      }
      await player.release();
      await player.page.waitForTimeout(300);
      assert.equal((await player.cellsNow('released')).join(), board.expected().join(),
                   'the release moved something');
    },
  },
  {
    id: 'shuffle',
    name: 'the shuffle runs until a key stops it, Escape too',
    async run(player) {
      for (const key of ['Space', 'a', 'Escape']) {
        await player.click(kLeftBox.x, kLeftBox.y);
        await player.expectMoving(`the shuffle stopped by ${key}`);
        await player.key(key);
        await player.expectStill(`after ${key}`);
      }
    },
  },
  {
    // A key typed while the File menu is open waits, and stops the shuffle that "ソート" starts
    // before its first move: the board is in order as the game begins, so it is over at once.
    id: 'solved',
    name: 'a board in order when the shuffle stops is solved: the game ends and the clock never starts',
    async run(player, t, engine) {
      await player.page.evaluate(countTones);
      const start = await player.cellsNow('start');
      const secondsAtStart = player.region(await player.shot('seconds'), kSecondsField);
      await player.press(kEmblem.x, kEmblem.y);
      await player.page.waitForTimeout(300);
      await player.key('a');
      await player.move(kShuffleItem.x, kShuffleItem.y);
      await player.page.waitForTimeout(300);
      await player.release();
      assert.equal((await player.expectStill('the shuffle with a key waiting')).join(), start.join(),
                   'the shuffle moved a tile though a key was waiting');

      // The clock zone's far corner, off the board: in a game still going it starts the clock.
      await player.click(365, 255);
      for (let i = 0; i < 6; ++i) {
        await player.page.waitForTimeout(400);
        assert.equal(player.region(await player.shot(`over-${i}`), kSecondsField), secondsAtStart,
                     'the clock started: the board in order did not end the game');
      }
      await t.test('the bell is asked for twice: the shuffle\'s start and the solved board',
                   async () => {
                     assert.deepEqual(await player.page.evaluate(() => window.slideTones),
                                      ['square 2000', 'square 2000']);
                   });
      await t.test('the bell\'s tones play to their end', { skip: engine.cannot.bell }, async () => {
        await player.waitFor('both tones to play',
                             () => player.page.evaluate(() => window.slideTonesPlayed === 2), 5);
      });
    },
  },
  {
    // Where the engines differ: the page's size in device pixels, read at each density.
    id: 'screens',
    name: 'on every screen the picture keeps its shape, fills its side, and a click slides a tile',
    pages: kScreens,
    async run(player) {
      const shot = await player.shot('start');
      const { ratio } = player.layout;
      const whole = (pixels) => Math.round(pixels / ratio) * ratio;
      assert.equal(`${shot.width} x ${shot.height}`, `${whole(shot.width)} x ${whole(shot.height)}`);
      const layout = measuredLayout(shot, ratio);
      const aspect = (layout.width / layout.height) / (kScreenWidth / kScreenHeight);
      assert.ok(Math.abs(aspect - 1) < 0.01, `the picture is ${aspect} times too wide`);
      const share = Math.max(layout.width / shot.width, layout.height / shot.height);
      assert.ok(share > 0.99, `the picture fills ${share} of its side`);
      player.layout = layout;
      // At two device pixels a screen pixel or more, each screen pixel's middle is its own colour.
      if (layout.width >= 2 * kScreenWidth) {
        const picture = readPicture('start.png');
        let wrong = 0;
        for (let y = 0; y < kScreenHeight; ++y) {
          for (let x = 0; x < kScreenWidth; ++x) {
            wrong += player.screenColour(shot, x, y) === colourAt(picture, 2 * x, 2 * y) ? 0 : 1;
          }
        }
        assert.equal(wrong, 0, `${wrong} screen pixels are not the start picture's`);
      }
      // A fitted picture below two device pixels a screen pixel draws a tile differently in each
      // cell, so the cells are told apart by which is empty.
      assert.equal(emptyCells(player, shot), '15');
      const aim = cellAim(4, 3);
      await player.click(aim.x, aim.y);
      await player.waitFor('a click on the tile above the empty cell to slide it',
                           async () => emptyCells(player, await player.shot('slid')) === '11', 5);
    },
  },
  {
    id: 'help',
    name: 'the help opens from its control, inside the page, and Escape closes it',
    pages: kScreens,
    async run(player) {
      await showControl(player, true);
      await clickOn(player, '#help-button');
      await player.waitFor('the help to open', () => helpOpen(player), 5);
      const help = await player.page.evaluate(() => {
        const box = document.getElementById('help').getBoundingClientRect();
        return { title: document.getElementById('help-title').textContent, left: box.left, top: box.top,
                 right: box.right, bottom: box.bottom, width: innerWidth, height: innerHeight };
      });
      assert.equal(help.title, 'How to play SLIDE');
      assert.ok(help.left >= 0 && help.top >= 0 && help.right <= help.width &&
                help.bottom <= help.height, `the help lies outside the page: ${JSON.stringify(help)}`);
      // Drawn, not only open: the help's own grey just inside its top left corner.
      await player.waitFor('the help on the screen', async () => {
        const shot = await player.shot('help');
        const { ratio } = player.layout;
        const inside = (css) => Math.floor((css + 4) * ratio);
        return colourAt(shot, inside(help.left), inside(help.top)) === 'F4F4F4';
      }, 5);
      await player.key('Escape');
      await player.waitFor('the help to close', async () => !(await helpOpen(player)), 5);
      assert.equal(await player.page.evaluate(() => document.getElementById('replay').hidden), true,
                   'Escape over the help ended the program');
    },
  },
  {
    id: 'board',
    name: 'the board view, chosen in the help: the board window at finger size, and a click ' +
          'slides a tile',
    pages: kScreens,
    async run(player) {
      await showControl(player, true);
      await clickOn(player, '#help-button');
      await player.waitFor('the help to open', () => helpOpen(player), 5);
      await clickOn(player, '#view-board');
      await clickOn(player, '#help .close');
      await showControl(player, false);
      await player.waitFor('the board view', () => player.page.evaluate(() =>
        document.documentElement.dataset.view === 'board' && !document.getElementById('help').open), 5);
      await player.page.waitForTimeout(300);
      const shot = await player.shot('board');
      const { ratio } = player.layout;
      // What is not black is the board window alone, enlarged by s in each direction.
      const box = measuredLayout(shot, ratio);
      const scale = box.width / kBoardWindow.width;
      assert.ok(Math.abs(box.height / (kBoardWindow.height * scale) - 1) < 0.01,
                `the board window is ${box.width} x ${box.height} device pixels`);
      const tile = (kBoard.cell * scale) / ratio;
      assert.ok(tile >= 36, `a tile is ${tile} CSS pixels`);
      player.layout = {
        offsetX: box.offsetX - kBoardWindow.x * scale, offsetY: box.offsetY - kBoardWindow.y * scale,
        width: kScreenWidth * scale, height: kScreenHeight * scale, ratio,
      };
      const picture = readPicture('start.png');
      let wrong = 0;
      for (let y = kBoardWindow.y; y < kBoardWindow.y + kBoardWindow.height; ++y) {
        for (let x = kBoardWindow.x; x < kBoardWindow.x + kBoardWindow.width; ++x) {
          wrong += player.screenColour(shot, x, y) === colourAt(picture, 2 * x, 2 * y) ? 0 : 1;
        }
      }
      assert.equal(wrong, 0, `${wrong} screen pixels of the board window are not the start picture's`);
      assert.equal(emptyCells(player, shot), '15');
      const aim = cellAim(4, 3);
      await player.click(aim.x, aim.y);
      await player.waitFor('a click on the tile above the empty cell to slide it',
                           async () => emptyCells(player, await player.shot('slid')) === '11', 5);
    },
  },
  {
    id: 'again',
    name: 'Escape ends the program on a cleared screen, and a click plays again',
    async run(player) {
      await player.key('Escape');
      await player.waitFor('the offer to play again', () => offerShown(player), 5);
      const ended = await player.shot('ended');
      let lit = 0;
      for (let y = 0; y < ended.height; ++y) {
        for (let x = 0; x < ended.width; ++x) {
          lit += colourAt(ended, x, y) === '000000' ? 0 : 1;
        }
      }
      // The offer's line of text is all that shows on the cleared screen.
      assert.ok(lit > 0 && lit < 20000, `${lit} pixels are not black on the cleared screen`);
      await player.click(320, 200);
      await player.waitFor('the offer to go', async () => !(await offerShown(player)), 5);
      const picture = readPicture('start.png');
      let last;
      await player.waitFor('the start screen again', async () => {
        last = differingPixels(await player.shot('again'), picture);
        return last.count === 0;
      }, 5).catch((error) => {
        throw new Error(`${error.message}: ${last.count} device pixels differ, ` +
                        `the first at ${last.first}`);
      });
    },
  },
];
