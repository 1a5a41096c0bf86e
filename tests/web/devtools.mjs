// Debian's Chromium driven over its bare DevTools protocol, for what Playwright cannot show: it
// keeps every page it drives "visible" and focused, so a page in a background tab or a minimised
// window never learns it is hidden. The protocol runs over a pipe (fds 3 and 4, messages ended by
// a NUL), so no port is opened; every command fails after a few seconds rather than hang.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { findChromium, kChromiumFlags, kScreenWidth, measuredLayout, plainPage, Player } from './harness.mjs';

const kCommandSeconds = 10;

// Xvfb of `width` x `height` on a display number it picks itself, ended with the test `t`.
export async function startDisplay(t, { width = 1600, height = 1000 } = {}) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-noreset', '-screen', '0',
                                `${width}x${height}x24`],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  t.after(() => server.kill());
  const number = await new Promise((done, fail) => {
    const late = setTimeout(() => fail(new Error('Xvfb gave no display number in 20 s')), 20000);
    server.once('exit', (status) => fail(new Error(`Xvfb ended at start (${status})`)));
    server.stdio[3].once('data', (text) => {
      clearTimeout(late);
      done(String(text).trim());
    });
  });
  return `:${number}`;
}

export class DevTools {
  // Starts the browser with `url` in its one window of `width` x `height`; headless unless an X
  // `display` is given.
  static async launch({ url, width = 1280, height = 800, display = null, args = [] }) {
    const profile = mkdtempSync(join(tmpdir(), 'slide-devtools-'));
    const flags = [
      ...kChromiumFlags, '--remote-debugging-pipe', '--no-sandbox', `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, '--window-position=0,0', '--no-default-browser-check',
      // Keeps the warning about --no-sandbox out of a headed window, where it would take rows.
      '--test-type', ...(display === null ? ['--headless'] : []), ...args, url,
    ];
    const env = { ...process.env };
    if (display !== null) {
      env.DISPLAY = display;
    }
    const child = spawn(findChromium(), flags, { env, stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    child.stderr.resume();
    const tools = new DevTools(child, profile);
    await tools.send('Browser.getVersion');
    return tools;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next = 0;
    this.pending = new Map();
    this.received = '';
    this.exited = new Promise((done) => child.once('exit', done));
    child.stdio[3].on('error', () => {});
    child.stdio[4].on('error', () => {});
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    this.exited.then(() => {
      for (const { fail, method } of this.pending.values()) {
        fail(new Error(`the browser exited during ${method}`));
      }
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.received += chunk.toString();
    for (let end = this.received.indexOf('\0'); end >= 0; end = this.received.indexOf('\0')) {
      const message = JSON.parse(this.received.slice(0, end));
      this.received = this.received.slice(end + 1);
      const waiting = this.pending.get(message.id);
      if (waiting) {
        this.pending.delete(message.id);
        clearTimeout(waiting.timer);
        if (message.error) {
          waiting.fail(new Error(`${waiting.method}: ${message.error.message}`));
        } else {
          waiting.done(message.result);
        }
      }
    }
  }

  // A command to the browser, or to the page attached as `sessionId`.
  send(method, params = {}, sessionId = undefined) {
    const id = ++this.next;
    return new Promise((done, fail) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        fail(new Error(`${method} had no answer in ${kCommandSeconds} s`));
      }, kCommandSeconds * 1000);
      this.pending.set(id, { done, fail, method, timer });
      this.child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    });
  }

  // The page the browser opened at start.
  async firstPage() {
    const { targetInfos } = await this.send('Target.getTargets');
    const target = targetInfos.find((info) => info.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
    return new BarePage(this, target.targetId, sessionId);
  }

  // CPU seconds spent by every renderer so far: the page's, and any other tab's, which only adds.
  async rendererSeconds() {
    const { processInfo } = await this.send('SystemInfo.getProcessInfo');
    return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  }

  // Hides `page` behind a new tab; resolves to what shows it again.
  async hideBehindAnotherTab(page) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    await this.send('Target.activateTarget', { targetId });
    return async () => {
      await this.send('Target.activateTarget', { targetId: page.targetId });
      await this.send('Target.closeTarget', { targetId });
    };
  }

  // Minimises the window of `page`; resolves to what restores it.
  async minimise(page) {
    const { windowId } = await this.send('Browser.getWindowForTarget', { targetId: page.targetId });
    await this.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
    return () => this.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
  }

  async close() {
    this.send('Browser.close').catch(() => {});
    const late = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(late);
    // Chromium's helper processes can outlive the browser and still write into the profile; the
    // removal tries again until they have let go, for up to 20 s on a busy machine, and then
    // leaves the folder to the system's temporary files rather than fail a journey that passed.
    for (let tries = 0; ; ++tries) {
      try {
        rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (error) {
        if (tries >= 100) {
          console.warn(`left ${this.profile}: ${error.message}`);
          return;
        }
        await new Promise((done) => setTimeout(done, 200));
      }
    }
  }
}

// A tab, with as much of Playwright's page as the Player uses: a mouse, screenshots, waits.
export class BarePage {
  constructor(tools, targetId, sessionId) {
    this.tools = tools;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.buttons = 0;
    this.at = { x: 0, y: 0 };
    this.mouse = {
      move: (x, y) => this.mouseEvent('mouseMoved', x, y),
      down: () => this.mouseEvent('mousePressed', this.at.x, this.at.y, 1),
      up: () => this.mouseEvent('mouseReleased', this.at.x, this.at.y, 0),
    };
  }

  send(method, params = {}) {
    return this.tools.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  async mouseEvent(type, x, y, buttons = this.buttons) {
    this.at = { x, y };
    this.buttons = buttons;
    await this.send('Input.dispatchMouseEvent', {
      type, x, y, buttons, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: type === 'mouseMoved' ? 0 : 1,
    });
  }

  // The page in device pixels, as a PNG.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  waitForTimeout(ms) {
    return new Promise((done) => setTimeout(done, ms));
  }

  // Polls `expression` until it is true, for up to `seconds`.
  async waitUntil(what, expression, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    while (!(await this.evaluate(expression))) {
      if (Date.now() > end) {
        throw new Error(`timed out waiting for ${what}`);
      }
      await this.waitForTimeout(100);
    }
  }
}

// The renderers' share of a core over `seconds`, in per cent.
export async function rendererPercent(tools, seconds) {
  const before = await tools.rendererSeconds();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  return ((await tools.rendererSeconds()) - before) * 100 / seconds;
}

// The game in a browser of its own, its first frame drawn, on the bare protocol; the caller
// closes the browser.
export async function openBareGame(url) {
  const tools = await DevTools.launch({ url });
  try {
    const page = await tools.firstPage();
    await page.waitUntil('the page to load', "document.getElementById('loading')?.hidden === true");
    await page.evaluate(`(${plainPage})()`);
    const ratio = await page.evaluate('devicePixelRatio');
    const player = new Player(null, page, null);
    await player.waitFor('the first frame', async () => {
      player.layout = measuredLayout(await player.shot('first'), ratio);
      return player.layout.width >= kScreenWidth;
    });
    return { tools, page, player };
  } catch (error) {
    await tools.close();
    throw error;
  }
}
