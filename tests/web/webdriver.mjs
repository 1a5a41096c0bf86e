// WebKitGTK driven over classic WebDriver: Debian's WebKitWebDriver (webkit2gtk-driver) starts
// the MiniBrowser that comes with the engine, and this small client speaks to the driver in
// JSON over HTTP with fetch. The MiniBrowser has no headless mode, so the driver and its browser
// run in an X display of their own. Every command fails after a while rather than hang.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';

export const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const kCommandSeconds = 30;

// Xvfb on a display number it picks itself; resolves to the display and what ends it.
export async function startDisplay({ width = 2800, height = 2800 } = {}) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-noreset', '-screen', '0',
                                `${width}x${height}x24`],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = await new Promise((done, fail) => {
    const late = setTimeout(() => fail(new Error('Xvfb gave no display number in 20 s')), 20000);
    server.once('error', fail);
    server.once('exit', (status) => fail(new Error(`Xvfb ended at start (${status})`)));
    server.stdio[3].once('data', (text) => {
      clearTimeout(late);
      done(String(text).trim());
    });
  });
  // A journey that dies leaves no display behind; the MiniBrowser goes with its display.
  const stop = () => server.kill();
  process.once('exit', stop);
  return { display: `:${number}`, stop };
}

// A port of 127.0.0.1 that is free now, for the driver to listen on.
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// The keys a journey presses, as WebDriver spells them: a printable key is its character.
const kKeys = { Space: ' ', Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', F1: '\uE031' };
const kButtons = { left: 0, middle: 1, right: 2 };

export class WebDriver {
  // The driver on a free port of the loopback address, its browsers shown on `display`; `env`
  // adds to their environment (GDK_SCALE for a density).
  static async start({ display, env = {} }) {
    const missing = `install Debian's webkit2gtk-driver (scripts/install-deps --tests)`;
    if (!existsSync(kMiniBrowser)) {
      throw new Error(`no ${kMiniBrowser}: ${missing}`);
    }
    const port = await freePort();
    const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=local'], {
      env: { ...process.env, ...env, DISPLAY: display }, stdio: ['ignore', 'ignore', 'pipe'],
    });
    let said = '';
    child.stderr.on('data', (text) => { said = (said + text).slice(-2000); });
    const exited = new Promise((done) => child.once('exit', done));
    let failed = null;
    child.once('error', (error) => { failed = error; });
    process.once('exit', () => child.kill());
    const driver = new WebDriver(`http://127.0.0.1:${port}`, child, exited);
    const end = Date.now() + 20000;
    for (;;) {
      try {
        if ((await driver.command('GET', '/status')).ready) {
          return driver;
        }
      } catch (error) {
        if (failed) {
          throw new Error(`no WebKitWebDriver (${failed.message}): ${missing}`);
        }
        if (child.exitCode !== null || Date.now() > end) {
          child.kill();
          throw new Error(`WebKitWebDriver did not start: ${error.message} ${said}`);
        }
      }
      await new Promise((done) => setTimeout(done, 100));
    }
  }

  constructor(base, child, exited) {
    this.base = base;
    this.child = child;
    this.exited = exited;
  }

  async command(method, path, body = undefined) {
    const response = await fetch(`${this.base}${path}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(kCommandSeconds * 1000),
    });
    const { value } = await response.json();
    if (!response.ok) {
      throw new Error(`${method} ${path}: ${value?.error}: ${value?.message}`);
    }
    return value;
  }

  // A session in a new MiniBrowser.
  async newSession() {
    const { sessionId } = await this.command('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] } },
      },
    });
    return new Session(this, sessionId);
  }

  async stop() {
    const late = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    this.child.kill();
    await this.exited;
    clearTimeout(late);
  }
}

// One browser window, with the calls a journey makes of a page: goto, evaluate, a mouse, a
// keyboard, screenshots.
export class Session {
  constructor(driver, id) {
    this.driver = driver;
    this.path = `/session/${id}`;
    const pointer = (actions) => this.perform({
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions,
    });
    this.mouse = {
      // WebDriver takes whole CSS pixels; the floor stays in the pixel that a journey aims at.
      move: (x, y) => pointer([{
        type: 'pointerMove', origin: 'viewport', x: Math.floor(x), y: Math.floor(y), duration: 0,
      }]),
      down: ({ button = 'left' } = {}) => pointer([{ type: 'pointerDown', button: kButtons[button] }]),
      up: ({ button = 'left' } = {}) => pointer([{ type: 'pointerUp', button: kButtons[button] }]),
    };
    this.keyboard = {
      press: (name) => {
        const value = kKeys[name] ?? name;
        return this.perform({
          type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }],
        });
      },
    };
  }

  command(method, path, body) {
    return this.driver.command(method, `${this.path}${path}`, body);
  }

  perform(source) {
    return this.command('POST', '/actions', { actions: [source] });
  }

  goto(url) {
    return this.command('POST', '/url', { url });
  }

  // Runs `fn(arg)` in the page, as Playwright's evaluate does: `fn` is sent as its source, and
  // what it returns (or the promise's value) comes back as JSON.
  async evaluate(fn, arg) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0]))
        .then((value) => done({ value }),
              (error) => done({ error: String(error && error.stack || error) }));`;
    const { value, error } = await this.command('POST', '/execute/async',
                                                { script, args: [arg ?? null] });
    if (error) {
      throw new Error(`in the page: ${error}`);
    }
    return value;
  }

  // The window made as large as a page of `width` x `height` CSS pixels needs, the browser's own
  // bar above it.
  async setViewport({ width, height }) {
    let size = { width, height };
    let inner;
    for (let tries = 0; tries < 4; ++tries) {
      await this.command('POST', '/window/rect', { x: 0, y: 0, ...size });
      await this.waitForTimeout(200);
      inner = await this.evaluate(() => ({ width: innerWidth, height: innerHeight }));
      if (inner.width === width && inner.height === height) {
        return;
      }
      size = { width: size.width + width - inner.width, height: size.height + height - inner.height };
    }
    throw new Error(`the page is ${inner.width} x ${inner.height}, not ${width} x ${height}`);
  }

  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  waitForTimeout(ms) {
    return new Promise((done) => setTimeout(done, ms));
  }

  async close() {
    await this.command('DELETE', '');
  }
}
