// What every browser engine must do with the page, as a table: each row is one journey of a
// player, run by engines.test.mjs in Chromium, Firefox and WebKit alike. A row plays through the
// Player of harness.mjs, so it sees only what a player sees: screenshots, clicks and keys; `page`
// gives the size of the page in CSS pixels and its density when a row needs its own.
import assert from 'node:assert/strict';

import { Board, cellAim, colourAt, expectBoard, kEmblem, kLeftBox, kSecondsField, readPicture }
  from './harness.mjs';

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
        first ||= `(${x}, ${y}): ${colourAt(shot, x, y)} where the picture has ${colourAt(picture, x, y)}`;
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
      await t.test('the bell is asked for twice: the shuffle\'s start and the solved board', async () => {
        assert.deepEqual(await player.page.evaluate(() => window.slideTones), ['square 2000', 'square 2000']);
      });
      await t.test('the bell\'s tones play to their end', { skip: engine.cannot.bell }, async () => {
        await player.waitFor('both tones to play', () => player.page.evaluate(() => window.slideTonesPlayed === 2), 5);
      });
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
        throw new Error(`${error.message}: ${last.count} device pixels differ, the first at ${last.first}`);
      });
    },
  },
];
