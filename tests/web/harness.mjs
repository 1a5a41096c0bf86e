// Shared by every journey: the built page on a server of its own, Debian's Chromium driven by
// playwright-core, and a player's hands (pointer, keys) and eyes (screenshots, read back as the
// machine's 640 x 400 screen).
//
// Environment: SLIDE_SITE the built site (build/web/site), SLIDE_PICTURES the memory host's
// pictures, SLIDE_ARTIFACTS where a failing journey leaves its screenshots, SLIDE_CHROMIUM the
// browser when it is not `chromium` on the PATH.
import assert from 'node:assert/strict';
import { accessSync, constants, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { serve } from '../../scripts/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const kSite = process.env.SLIDE_SITE ?? resolve(here, '../../build/web/site');
export const kPictures = process.env.SLIDE_PICTURES ?? resolve(here, '../../build/web/tests/web/pictures');
const kArtifacts = process.env.SLIDE_ARTIFACTS ?? resolve(here, '../../build/web/tests/web/artifacts');

export const kScreenWidth = 640;
export const kScreenHeight = 400;
// Where the program draws: the board's sixteen cells, the clock line's two fields, the title bar's
// boxes and the emblem, in screen pixels.
export const kBoard = { x: 272, y: 160, cell: 16 };
export const kClockLine = { x0: 256, y0: 240, x1: 351, y1: 255 };
export const kSecondsField = { x0: 336, y0: 240, x1: 351, y1: 255 };
export const kLeftBox = { x: 262, y: 120 };
export const kRightBox = { x: 340, y: 120 };
// The part of the screen the board view shows: the board window, corners included.
export const kBoardWindow = { x: 244, y: 110, width: 118, height: 151 };
export const kEmblem = { x: 22, y: 8 };

// The centre of board cell (col, row) as the program hit-tests it: its grid lies 2 pixels left
// of the drawn one.
export function cellAim(col, row) {
  return { x: 262 + 16 * col, y: 152 + 16 * row };
}

// --- the browser ------------------------------------------------------------------------------

export function findChromium() {
  if (process.env.SLIDE_CHROMIUM) {
    return process.env.SLIDE_CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // Not in this folder.
      }
    }
  }
  throw new Error('no chromium on the PATH: install Debian\'s chromium, or set SLIDE_CHROMIUM');
}

// Without the network flags Chromium keeps calling out to services that a closed machine refuses.
export const kChromiumFlags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: kChromiumFlags });
}

// The page's server and a browser, closed again when the test `t` ends.
export async function startSite(t) {
  const { server, url } = await serve(kSite);
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await new Promise((done) => server.close(done));
  });
  return { url, browser };
}

// Counts the canvas's draws, so that a journey can tell the first frame from none. Runs in the
// page, before the page's own scripts.
function countDraws() {
  window.slideDraws = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.slideDraws += 1;
    return put.apply(this, args);
  };
}

// The page with nothing of its own over the picture, for the journeys that read the picture from
// screenshots: the first visit's hint taken as seen, and the help's control out of sight. Runs
// before the page's scripts, or in a page already open.
export function plainPage() {
  try {
    localStorage.setItem('slide-hinted', '1');
  } catch {
    // A page without storage shows the hint; hidden below all the same.
  }
  const hide = () => {
    for (const id of ['help-button', 'hint']) {
      document.getElementById(id)?.style.setProperty('visibility', 'hidden');
    }
  };
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', hide);
  } else {
    hide();
  }
}

// --- pictures ---------------------------------------------------------------------------------

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGB or RGBA PNG, not interlaced (what screenshots and the picture tool write), as RGBA.
export function decodePng(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG', 'not a PNG');
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'only 8 bits a channel');
      assert.equal(body[12], 0, 'no interlacing');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
      rows[y * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let p = 0; p < width * height; ++p) {
    rows.copy(rgba, p * 4, p * channels, p * channels + 3);
  }
  return { width, height, rgba };
}

export function colourAt(image, x, y) {
  const i = (y * image.width + x) * 4;
  return image.rgba.toString('hex', i, i + 3).toUpperCase();
}

export function readPicture(name) {
  return decodePng(readFileSync(join(kPictures, name)));
}

// --- the player -------------------------------------------------------------------------------

// Where the screen lies in a page of width x height CSS pixels at `ratio` device pixels each, at
// a whole scale: the largest that fits, centred; a page smaller than the screen shows its top left
// corner.
export function expectedLayout(width, height, ratio) {
  const w = Math.round(width * ratio);
  const h = Math.round(height * ratio);
  const scale = Math.max(1, Math.min(Math.floor(w / kScreenWidth), Math.floor(h / kScreenHeight)));
  return {
    scale,
    offsetX: Math.max(0, Math.floor((w - kScreenWidth * scale) / 2)),
    offsetY: Math.max(0, Math.floor((h - kScreenHeight * scale) / 2)),
    width: kScreenWidth * scale,
    height: kScreenHeight * scale,
    ratio,
  };
}

// Where the screen lies in a shot, as the player sees it: the box of what is not black (the start
// screen's edges are the menu bar and the desktop, the board window's its own colour). Whole when
// the box is the size of the area shown times a whole scale; then, in the board view, where the
// whole screen would lie around it.
export function measuredLayout(shot, ratio, area = null) {
  let left = shot.width;
  let right = -1;
  let top = shot.height;
  let bottom = -1;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (colourAt(shot, x, y) !== '000000') {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
    }
  }
  const width = right - left + 1;
  const height = bottom - top + 1;
  if (area) {
    const scale = width / area.width;
    if (!Number.isInteger(scale) || height !== area.height * scale) {
      return { scale: 0, offsetX: left, offsetY: top, width, height, ratio };
    }
    return { scale, offsetX: left - area.x * scale, offsetY: top - area.y * scale,
             width: kScreenWidth * scale, height: kScreenHeight * scale, ratio };
  }
  const scale = width / kScreenWidth;
  const whole = Number.isInteger(scale) && height === kScreenHeight * scale;
  return { scale: whole ? scale : 0, offsetX: left, offsetY: top, width, height, ratio };
}

export class Player {
  constructor(t, page, layout) {
    this.t = t;
    this.page = page;
    this.layout = layout;
    this.messages = [];
    this.shots = 0;
  }

  // The page point (CSS pixels) at the middle of screen pixel (x, y).
  pagePoint(x, y) {
    const { offsetX, offsetY, width, height, ratio } = this.layout;
    return {
      x: (offsetX + ((x + 0.5) * width) / kScreenWidth) / ratio,
      y: (offsetY + ((y + 0.5) * height) / kScreenHeight) / ratio,
    };
  }

  async move(x, y) {
    const at = this.pagePoint(x, y);
    await this.page.mouse.move(at.x, at.y);
  }

  async press(x, y, button = 'left') {
    await this.move(x, y);
    await this.page.mouse.down({ button });
  }

  async release(button = 'left') {
    await this.page.mouse.up({ button });
  }

  async click(x, y, button = 'left') {
    await this.press(x, y, button);
    await this.release(button);
  }

  async key(name) {
    await this.page.keyboard.press(name);
  }

  // The page as the player sees it, in device pixels; kept for a failure to show.
  async shot(name) {
    const png = await this.page.screenshot();
    this.shots += 1;
    this.lastShot = { name: `${String(this.shots).padStart(2, '0')}-${name}.png`, png };
    this.kept = [...(this.kept ?? []).slice(-7), this.lastShot];
    return decodePng(png);
  }

  // The colour of screen pixel (x, y) in a shot: that of the middle of its block of device pixels.
  screenColour(image, x, y) {
    const { offsetX, offsetY, width, height } = this.layout;
    return colourAt(image, offsetX + Math.floor(((2 * x + 1) * width) / (2 * kScreenWidth)),
                    offsetY + Math.floor(((2 * y + 1) * height) / (2 * kScreenHeight)));
  }

  region(image, { x0, y0, x1, y1 }) {
    const colours = [];
    for (let y = y0; y <= y1; ++y) {
      for (let x = x0; x <= x1; ++x) {
        colours.push(this.screenColour(image, x, y));
      }
    }
    return colours.join('');
  }

  // The sixteen board cells' pictures, row by row.
  cells(image) {
    const cells = [];
    for (let row = 0; row < 4; ++row) {
      for (let col = 0; col < 4; ++col) {
        const x0 = kBoard.x + col * kBoard.cell;
        const y0 = kBoard.y + row * kBoard.cell;
        cells.push(this.region(image, { x0, y0, x1: x0 + kBoard.cell - 1, y1: y0 + kBoard.cell - 1 }));
      }
    }
    return cells;
  }

  async cellsNow(name) {
    return this.cells(await this.shot(name));
  }

  // Polls `check` (async, true when done) for up to `seconds`; fails with `what`.
  async waitFor(what, check, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (await check()) {
        return;
      }
      assert.ok(Date.now() < end, `timed out waiting for ${what}`);
      await new Promise((done) => setTimeout(done, 100));
    }
  }

  // The shuffle moves tiles many times a second: three looks in a row all differ.
  async expectMoving(what) {
    const looks = [];
    for (let i = 0; i < 3; ++i) {
      if (i > 0) {
        await this.page.waitForTimeout(300);
      }
      looks.push((await this.cellsNow(`moving-${i}`)).join());
    }
    assert.ok(looks[0] !== looks[1] && looks[1] !== looks[2], `${what}: the board stood still`);
  }

  // The board comes to rest and stays so; returns its cells.
  async expectStill(what) {
    let settled;
    await this.waitFor(`${what}: the board to come to rest`, async () => {
      const first = (await this.cellsNow('still-a')).join();
      await this.page.waitForTimeout(300);
      settled = await this.cellsNow('still-b');
      return settled.join() === first;
    });
    await this.page.waitForTimeout(500);
    assert.equal((await this.cellsNow('still-later')).join(), settled.join(),
                 `${what}: the board moved again after standing still`);
    return settled;
  }

  // The page's console stays empty: no warnings, no errors, no words from the program.
  expectQuietConsole() {
    assert.deepEqual(this.messages, [], 'the page said something on its console');
  }
}

// The board as cells of the start screen: model[i] is the start cell whose picture cell i shows.
export class Board {
  constructor(cells) {
    this.start = cells;
    this.model = [...cells.keys()];
    this.blank = 15;
  }

  slide(col, row) {
    const i = (row - 1) * 4 + col - 1;
    [this.model[i], this.model[this.blank]] = [this.model[this.blank], this.model[i]];
    this.blank = i;
  }

  expected() {
    return this.model.map((i) => this.start[i]);
  }
}

export async function expectBoard(player, board, what) {
  await player.waitFor(what, async () => {
    const cells = await player.cellsNow('board');
    return cells.join() === board.expected().join();
  }, 5);
}

// A fresh page of the game in a browser of its own, its first frame drawn. `scale` is the page's
// device pixel ratio; `plain` hides what the page lays over the picture (plainPage).
// `prepare` is given the page before it opens the game, to route its requests say.
export async function openGame(t, { width = 1280, height = 800, scale = 1, plain = true,
                                    context: options = {}, prepare = null } = {}) {
  const { url, browser } = await startSite(t);
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale,
                                             ...options });
  const page = await context.newPage();
  const player = new Player(t, page, expectedLayout(width, height, scale));
  page.on('console', (message) => player.messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => player.messages.push(`error: ${error.message}`));
  if (plain) {
    await page.addInitScript(plainPage);
  }
  await page.addInitScript(countDraws);
  await prepare?.(page);
  await page.goto(url);
  await page.waitForFunction(() => window.slideDraws > 0);
  player.url = url;
  t.after(() => {
    if (player.failed && player.kept) {
      const folder = join(kArtifacts, t.name.replace(/[^\w.-]+/g, '_'));
      mkdirSync(folder, { recursive: true });
      for (const { name, png } of player.kept) {
        writeFileSync(join(folder, name), png);
      }
      console.log(`screenshots of the failure in ${folder}`);
    }
  });
  return player;
}

// Runs `body` with the player, keeping the last screenshots when it fails.
export async function journey(t, options, body) {
  const player = await openGame(t, options);
  try {
    await body(player);
  } catch (error) {
    player.failed = true;
    throw error;
  }
}
