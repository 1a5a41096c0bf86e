// Measures the page in Debian's Chromium and prints its figures beside their floors and budgets.
//
// Usage: node bench/web.mjs [--runs N] [--loads N] [--seconds S] [--clicks N]
// Each run starts browsers of its own against the built site (build/web/site) and the floors' pages
// on local servers: first the first frames, then the game and the tick page in turn, in an order
// that alternates from run to run.
// First frame: the time from the navigation's start to the first draw onto a canvas of the page,
// over --loads fresh pages, each beside a fresh page of bench/web-wasm (a page that fetches the least
// module there is and draws one frame out of its memory) and one of bench/web-wasm/sized.html (the
// same, drawn onto the page's device pixels at the game's scale) in the same browser; the
// comparisons are the medians of the rounds' own. Size: every file of the site gzipped at
// level 9. Script time: Chrome's own count (ScriptDuration) over --seconds, on an idle page and with
// the clock running; the renderer's CPU time over the same seconds (SystemInfo.getProcessInfo),
// beside that of bench/web-tick, a page that does nothing but wake 100 times a second, as a running
// clock must.
// Hidden: the renderer's CPU time over --seconds while the fastest shuffle runs in a tab behind
// another, in a browser driven over its bare DevTools protocol (Playwright keeps its pages
// visible). Click: from a press's arrival in the page (its event time) to the draw that shows the
// tile it slid, over --clicks presses.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { serve } from '../scripts/serve.mjs';
import { openBareGame, rendererPercent } from '../tests/web/devtools.mjs';
import { cellAim, expectedLayout, kLeftBox, kSite, launchBrowser, Player } from '../tests/web/harness.mjs';

// How long after its start a running clock is measured: its first three ticks and a margin.
const kClockLearningMs = 4000;
const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '5' },
    loads: { type: 'string', default: '7' },
    seconds: { type: 'string', default: '5' },
    clicks: { type: 'string', default: '50' },
  },
});
const runs = Number(values.runs);
const loads = Number(values.loads);
const seconds = Number(values.seconds);
const clicks = Number(values.clicks);

// Stamps, in the page, the first draw onto a canvas of the page and every such draw that follows a
// press. A canvas off the page holds what is yet to be shown there, such as the pointer's image.
function stampDraws() {
  window.slideBench = { firstDraw: -1, pressAt: -1, latencies: [] };
  addEventListener('pointerdown', (event) => {
    window.slideBench.pressAt = event.timeStamp;
  }, true);
  for (const name of ['putImageData', 'drawImage']) {
    const draw = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      const result = draw.apply(this, args);
      const bench = window.slideBench;
      if (!this.canvas.isConnected) {
        return result;
      }
      const now = performance.now();
      if (bench.firstDraw < 0) {
        bench.firstDraw = now;
      }
      if (bench.pressAt >= 0) {
        bench.latencies.push(now - bench.pressAt);
        bench.pressAt = -1;
      }
      return result;
    };
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function siteSize() {
  let raw = 0;
  let gzipped = 0;
  for (const name of readdirSync(kSite)) {
    const bytes = readFileSync(join(kSite, name));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzipped };
}

async function rendererCpuSeconds(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

async function scriptSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value;
}

async function newPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.addInitScript(stampDraws);
  await page.goto(url);
  await page.waitForFunction(() => window.slideBench.firstDraw >= 0);
  return { context, page };
}

// Script and renderer time over `seconds`, as milliseconds a second and per cent of a core.
async function quietFigures(browser, page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const browserSession = await browser.newBrowserCDPSession();
  const script0 = await scriptSeconds(session);
  const cpu0 = await rendererCpuSeconds(browserSession);
  await page.waitForTimeout(seconds * 1000);
  const script = (await scriptSeconds(session)) - script0;
  const cpu = (await rendererCpuSeconds(browserSession)) - cpu0;
  return { scriptMs: (script * 1000) / seconds, cpuPercent: (cpu * 100) / seconds };
}

async function firstFrameMs(browser, url) {
  const { context, page } = await newPage(browser, url);
  const firstDraw = await page.evaluate(() => window.slideBench.firstDraw);
  await context.close();
  return firstDraw;
}

// The first frame over `loads` fresh pages of the game, each loaded beside a fresh page of the floor
// and one of the floor drawn at the game's size, in an order that turns from load to load: a
// machine that grows busier or quieter meanwhile weighs on the pages of a round alike. The medians,
// and the medians of the rounds' ratios.
async function firstFrameRun(url, floorUrl, sizedUrl) {
  const browser = await launchBrowser();
  try {
    const pages = [url, floorUrl, sizedUrl];
    const times = pages.map(() => []);
    for (let i = 0; i < loads; ++i) {
      for (let k = 0; k < pages.length; ++k) {
        const which = (i + k) % pages.length;
        times[which].push(await firstFrameMs(browser, pages[which]));
      }
    }
    const [game, floor, sized] = times;
    return { game: median(game), floor: median(floor), sized: median(sized),
             ratio: median(game.map((ms, i) => ms / floor[i])),
             sizedRatio: median(game.map((ms, i) => ms / sized[i])) };
  } finally {
    await browser.close();
  }
}

// The fastest shuffle, shown for a second and then hidden behind another tab for `seconds`.
async function hiddenRun(url) {
  const { tools, page, player } = await openBareGame(url);
  try {
    await player.click(kLeftBox.x, kLeftBox.y);
    await page.waitForTimeout(1000);
    const shown = await rendererPercent(tools, 1);
    await tools.hideBehindAnotherTab(page);
    await page.waitUntil('the page to be hidden', "document.visibilityState == 'hidden'", 5);
    await page.waitForTimeout(500);
    return { shown, hidden: await rendererPercent(tools, seconds) };
  } finally {
    await tools.close();
  }
}

async function tickFloorRun(url) {
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext()).newPage();
    await page.goto(url);
    await page.waitForTimeout(1000);
    return await quietFigures(browser, page);
  } finally {
    await browser.close();
  }
}

async function oneRun(url) {
  const browser = await launchBrowser();
  try {
    const { page } = await newPage(browser, url);
    const player = new Player(null, page, expectedLayout(1280, 800, 1));
    await page.waitForTimeout(1000);
    const wasmMemory = () => page.evaluate(() => HEAPU8.buffer.byteLength);
    const firstMemory = await wasmMemory();
    const idle = await quietFigures(browser, page);

    // The empty cell starts at (4, 4): presses on (4, 3) and (4, 4) in turn slide one tile back
    // and forth, so that every press slides.
    await page.evaluate(() => { window.slideBench.latencies = []; });
    for (let i = 0; i < clicks; ++i) {
      const at = cellAim(4, i % 2 ? 4 : 3);
      await player.click(at.x, at.y);
      await page.waitForTimeout(30);
    }
    const latencies = await page.evaluate(() => window.slideBench.latencies);
    if (latencies.length !== clicks) {
      throw new Error(`${latencies.length} of ${clicks} presses drew a frame`);
    }

    // A shuffle, stopped by a key; then a press beside the board starts the clock.
    await player.click(kLeftBox.x, kLeftBox.y);
    await page.waitForTimeout(500);
    await player.key('Space');
    await page.waitForTimeout(500);
    await player.click(365, 255);
    // The host learns the clock's period from its first three ticks, waking every hundredth
    // meanwhile; the figure is the clock as it runs from then on.
    await page.waitForTimeout(kClockLearningMs);
    const clock = await quietFigures(browser, page);
    // Both menus held open a while, the Special one over a shuffle, and a key.
    await player.press(22, 8);
    await page.waitForTimeout(500);
    await player.release();
    await player.click(kLeftBox.x, kLeftBox.y);
    await page.waitForTimeout(500);
    await player.press(22, 8);
    await page.waitForTimeout(500);
    await player.release();
    await player.key('Space');
    await page.waitForTimeout(500);
    return {
      idle,
      clock,
      firstMemory,
      sessionMemory: await wasmMemory(),
      clickMedian: median(latencies),
      clickWorst: Math.max(...latencies),
    };
  } finally {
    await browser.close();
  }
}

const here = dirname(fileURLToPath(import.meta.url));
const { server, url } = await serve(kSite);
const tick = await serve(join(here, 'web-tick'));
const wasm = await serve(join(here, 'web-wasm'));
const results = [];
try {
  for (let run = 1; run <= runs; ++run) {
    const r = { frame: await firstFrameRun(url, wasm.url, `${wasm.url}sized.html`) };
    if (run % 2) {
      Object.assign(r, await oneRun(url));
      r.tick = await tickFloorRun(tick.url);
    } else {
      r.tick = await tickFloorRun(tick.url);
      Object.assign(r, await oneRun(url));
    }
    r.shuffle = await hiddenRun(url);
    results.push(r);
    console.log(`run ${run}/${runs}: first frame ${r.frame.game.toFixed(1)} ms (bare wasm page ` +
                `${r.frame.floor.toFixed(1)}, × ${r.frame.ratio.toFixed(2)}; at the game's size ` +
                `${r.frame.sized.toFixed(1)}, × ${r.frame.sizedRatio.toFixed(2)}), idle script ` +
                `${r.idle.scriptMs.toFixed(2)} ms/s, clock ` +
                `${r.clock.scriptMs.toFixed(2)} ms/s ${r.clock.cpuPercent.toFixed(2)} % (tick page ` +
                `${r.tick.scriptMs.toFixed(2)} ms/s ${r.tick.cpuPercent.toFixed(2)} %), shuffle ` +
                `${r.shuffle.shown.toFixed(1)} % shown, ${r.shuffle.hidden.toFixed(2)} % hidden, click ` +
                `${r.clickMedian.toFixed(2)} ms (worst ${r.clickWorst.toFixed(2)}), wasm memory ` +
                `${r.firstMemory} then ${r.sessionMemory} bytes`);
  }
} finally {
  server.close();
  tick.server.close();
  wasm.server.close();
}

const size = siteSize();
const pick = (f) => median(results.map(f));
const firstFrame = pick((r) => r.frame.game);
const wasmFirstFrame = pick((r) => r.frame.floor);
const firstFrameRatio = pick((r) => r.frame.ratio);
const clockCpu = pick((r) => r.clock.cpuPercent);
const tickCpu = pick((r) => r.tick.cpuPercent);
const hidden = pick((r) => r.shuffle.hidden);
const fixed = (value, digits) => value.toFixed(digits);
const ratio = (value, floor) => (floor > 0 ? `× ${(value / floor).toFixed(2)}` : '');
const mib = (bytes) => fixed(bytes / (1 << 20), 2);
const firstMemory = pick((r) => r.firstMemory);
const sessionMemory = pick((r) => r.sessionMemory);
// The floors, as the table names them.
const kBare = 'bare wasm page';
const kSized = "bare page at the game's size";
const kTick = 'tick page';
// figure, page, floor, which floor, ratio to the floor, budget, whether the budget is met.
const rows = [
  ['site, gzipped (KB)', fixed(size.gzipped / 1024, 1), '', '', '', '≤ 350', size.gzipped <= 350 * 1024],
  ['site, as served (KB)', fixed(size.raw / 1024, 1), '', '', '', '', true],
  ['first frame after navigation (ms)', fixed(firstFrame, 1), fixed(wasmFirstFrame, 1), kBare,
   `× ${firstFrameRatio.toFixed(2)}`, '≤ 150, ≤ × 1.3', firstFrame <= 150 && firstFrameRatio <= 1.3],
  ['first frame after navigation (ms)', fixed(firstFrame, 1), fixed(pick((r) => r.frame.sized), 1), kSized,
   `× ${pick((r) => r.frame.sizedRatio).toFixed(2)}`, '', true],
  ['wasm memory, first second (MiB)', mib(firstMemory), '', '', '', '', true],
  ['wasm memory, end of the session (MiB)', mib(sessionMemory), '', '', '', '= first second',
   results.every((r) => r.sessionMemory === r.firstMemory)],
  [`script time, idle (ms over ${seconds} s)`, fixed(pick((r) => r.idle.scriptMs) * seconds, 2), '', '', '',
   '0', pick((r) => r.idle.scriptMs) === 0],
  ['renderer CPU, idle (% of a core)', fixed(pick((r) => r.idle.cpuPercent), 2), '', '', '', '', true],
  ['script time, clock running (ms a second)', fixed(pick((r) => r.clock.scriptMs), 2),
   fixed(pick((r) => r.tick.scriptMs), 2), kTick,
   ratio(pick((r) => r.clock.scriptMs), pick((r) => r.tick.scriptMs)), '', true],
  ['renderer CPU, clock running (% of a core)', fixed(clockCpu, 2), fixed(tickCpu, 2), kTick,
   ratio(clockCpu, tickCpu), '≤ 1', clockCpu <= 1],
  ['renderer CPU, fastest shuffle (% of a core)', fixed(pick((r) => r.shuffle.shown), 1), '', '', '', '', true],
  ['renderer CPU, fastest shuffle hidden (% of a core)', fixed(hidden, 2), '', '', '', '≤ 1', hidden <= 1],
  ['click to canvas update, median (ms)', fixed(pick((r) => r.clickMedian), 2), '', '', '', '≤ 2',
   pick((r) => r.clickMedian) <= 2],
  ['click to canvas update, worst (ms)', fixed(pick((r) => r.clickWorst), 2), '', '', '', '', true],
];
const headings = ['figure', 'page', 'floor', 'floor is', 'ratio', 'budget'];
const widths = headings.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
const line = (cells) => `| ${cells.map((c, i) => (i ? c.padStart(widths[i]) : c.padEnd(widths[i]))).join(' | ')} |`;
console.log();
console.log(`Medians of ${runs} runs in Chromium, headless, on a local server; the floors are ` +
            'bench/web-wasm (first frame) and bench/web-tick (clock):');
console.log(line(headings));
console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
for (const row of rows) {
  console.log(line(row.slice(0, 6)));
}
console.log();
const unmet = rows.filter((r) => !r[6]).map((r) => r[0]);
console.log(unmet.length ? `Not met: ${unmet.join('; ')}.` : 'Every budget met.');
