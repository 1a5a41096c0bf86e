// The three browser engines the page is played in, behind one small face: Debian's Chromium with
// playwright-core, Debian's Firefox ESR with puppeteer-core over WebDriver BiDi, and WebKitGTK's
// MiniBrowser over classic WebDriver (webdriver.mjs). Each opens a fresh page of a given size in
// CSS pixels and density, with what a journey calls of it: goto, evaluate, mouse, keyboard,
// screenshot, waitForTimeout, and the console's messages; and, by name, what it cannot show on
// this machine, with the reason.
//
// Environment: SLIDE_FIREFOX the browser when it is not `firefox-esr` on the PATH.
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

import puppeteer from 'puppeteer-core';

import { launchBrowser } from './harness.mjs';
import { startDisplay, WebDriver } from './webdriver.mjs';

const wait = (ms) => new Promise((done) => setTimeout(done, ms));

async function chromium() {
  const browser = await launchBrowser();
  return {
    cannot: {},
    async open({ width, height, scale }) {
      const context = await browser.newContext({ viewport: { width, height },
                                                  deviceScaleFactor: scale });
      const page = await context.newPage();
      const messages = [];
      page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
      page.on('pageerror', (error) => messages.push(`error: ${error.message}`));
      page.consoleMessages = async () => messages;
      page.close = () => context.close();
      return page;
    },
    close: () => browser.close(),
  };
}

function findFirefox() {
  if (process.env.SLIDE_FIREFOX) {
    return process.env.SLIDE_FIREFOX;
  }
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    const path = join(folder, 'firefox-esr');
    try {
      accessSync(path, constants.X_OK);
      return path;
    } catch {
      // Not in this folder.
    }
  }
  throw new Error('no firefox-esr on the PATH: install Debian\'s firefox-esr, or set SLIDE_FIREFOX');
}

async function firefox() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: findFirefox(),
    protocol: 'webDriverBiDi',
    headless: true,
  });
  return {
    // Measured: the page asks for the tones, but Firefox's AudioContext stays suspended with its
    // clock at 0, whatever the autoplay preferences, so nothing plays to its end.
    cannot: {
      bell: 'Firefox ESR opens no audio output on this machine (no sound device): ' +
            'its AudioContext stays suspended',
    },
    async open({ width, height, scale }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: scale });
      const messages = [];
      page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
      page.on('pageerror', (error) => messages.push(`error: ${error.message}`));
      // Playwright's names for what puppeteer calls otherwise, or not at all.
      return {
        mouse: page.mouse,
        // Its keyboard over BiDi knows the space bar only as the character.
        keyboard: { press: (name) => page.keyboard.press(name === 'Space' ? ' ' : name) },
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        screenshot: async () => Buffer.from(await page.screenshot()),
        waitForTimeout: wait,
        consoleMessages: async () => messages,
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// Catches what the page says on its console from now on: classic WebDriver carries no console,
// so a page in WebKit keeps its own list.
function keepConsole() {
  window.slideConsole = [];
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const say = console[type];
    console[type] = (...words) => {
      window.slideConsole.push(`${type}: ${words.join(' ')}`);
      say.apply(console, words);
    };
  }
  window.addEventListener('error', (event) => window.slideConsole.push(`error: ${event.message}`));
  window.addEventListener('unhandledrejection',
                          (event) => window.slideConsole.push(`error: ${event.reason}`));
}

// The MiniBrowser's bar of buttons and address is wider than a phone; GTK's style sheet in a
// configuration folder of the engine's own makes it small enough for a page 390 CSS pixels wide.
function narrowBrowserBar() {
  const folder = mkdtempSync(join(tmpdir(), 'slide-webkit-'));
  mkdirSync(join(folder, 'gtk-3.0'));
  writeFileSync(join(folder, 'gtk-3.0', 'gtk.css'),
                'button, entry, box, image { min-width: 0; min-height: 0; padding: 0; margin: 0; ' +
                'border-width: 0; -gtk-icon-transform: scale(0.25); font-size: 2px; }\n');
  return folder;
}

// A density is the MiniBrowser's GDK_SCALE, fixed when the browser starts: one driver a density.
async function webkit() {
  const screen = await startDisplay();
  const config = narrowBrowserBar();
  const drivers = new Map();
  const sessions = [];
  return {
    cannot: {},
    async open({ width, height, scale }) {
      if (!Number.isInteger(scale)) {
        throw new Error(`WebKitGTK on X takes whole densities only, not ${scale}`);
      }
      if (!drivers.has(scale)) {
        const driver = await WebDriver.start({
          display: screen.display, env: { GDK_SCALE: String(scale), XDG_CONFIG_HOME: config },
        });
        drivers.set(scale, { driver, session: await driver.newSession() });
        sessions.push(drivers.get(scale).session);
      }
      const { session } = drivers.get(scale);
      await session.goto('about:blank');
      await session.setViewport({ width, height });
      return {
        mouse: session.mouse,
        keyboard: session.keyboard,
        // Each page starts as a first visit: nothing kept from the one before.
        goto: async (url) => {
          await session.goto(url);
          await session.evaluate(() => { localStorage.clear(); sessionStorage.clear(); });
          await session.goto(url);
          await session.evaluate(keepConsole);
        },
        evaluate: (fn, arg) => session.evaluate(fn, arg),
        screenshot: () => session.screenshot(),
        waitForTimeout: wait,
        consoleMessages: () => session.evaluate(() => window.slideConsole ?? []),
        close: async () => {},
      };
    },
    async close() {
      for (const session of sessions) {
        await session.close().catch(() => {});
      }
      for (const { driver } of drivers.values()) {
        await driver.stop();
      }
      screen.stop();
      rmSync(config, { recursive: true, force: true });
    },
  };
}

export const kEngines = { chromium, firefox, webkit };
