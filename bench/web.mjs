// Measures the page in Debian's Chromium and prints its figures against their budgets.
//
// Usage: node bench/web.mjs [--runs N] [--loads N] [--seconds S] [--clicks N]
// Each run starts a browser of its own against the built site (build/web/site) on a local server.
// First frame: the time from the navigation's start to the canvas's first draw, over --loads
// fresh pages. Size: every file of the site gzipped at level 9. Script time: Chrome's own count
// (ScriptDuration) over --seconds, on an idle page and with the clock running; the renderer's CPU
// time over the same seconds (SystemInfo.getProcessInfo), beside those of bench/web-tick, a page
// that does nothing but wake 100 times a second, as a running clock must. Click: from a press's arrival in the
// page (its event time) to the draw that shows the tile it slid, over --clicks presses.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { serve } from '../scripts/serve.mjs';
import { cellAim, expectedLayout, kLeftBox, kSite, launchBrowser, Player } from '../tests/web/harness.mjs';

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

// Stamps, in the page, the first draw and every draw that follows a press.
function stampDraws() {
  window.slideBench = { firstDraw: -1, pressAt: -1, latencies: [] };
  addEventListener('pointerdown', (event) => {
    window.slideBench.pressAt = event.timeStamp;
  }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    const bench = window.slideBench;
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

async function floorRun(url) {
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
    const firstFrames = [];
    for (let i = 0; i < loads; ++i) {
      const { context, page } = await newPage(browser, url);
      firstFrames.push(await page.evaluate(() => window.slideBench.firstDraw));
      await context.close();
    }

    const { page } = await newPage(browser, url);
    const player = new Player(null, page, expectedLayout(1280, 800, 1));
    await page.waitForTimeout(1000);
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
    await page.waitForTimeout(500);
    const clock = await quietFigures(browser, page);
    return {
      firstFrame: median(firstFrames),
      idle,
      clock,
      clickMedian: median(latencies),
      clickWorst: Math.max(...latencies),
    };
  } finally {
    await browser.close();
  }
}

const { server, url } = await serve(kSite);
const tick = await serve(join(dirname(fileURLToPath(import.meta.url)), 'web-tick'));
const results = [];
try {
  for (let run = 1; run <= runs; ++run) {
    const r = await oneRun(url);
    r.tick = await floorRun(tick.url);
    results.push(r);
    console.log(`run ${run}/${runs}: first frame ${r.firstFrame.toFixed(1)} ms, idle script ` +
                `${r.idle.scriptMs.toFixed(2)} ms/s, clock ${r.clock.scriptMs.toFixed(2)} ms/s ` +
                `${r.clock.cpuPercent.toFixed(2)} %, click ${r.clickMedian.toFixed(2)} ms ` +
                `(worst ${r.clickWorst.toFixed(2)}); tick page ${r.tick.scriptMs.toFixed(2)} ms/s ` +
                `${r.tick.cpuPercent.toFixed(2)} %`);
  }
} finally {
  server.close();
  tick.server.close();
}

const size = siteSize();
const pick = (f) => median(results.map(f));
const rows = [
  ['site, gzipped (KB)', (size.gzipped / 1024).toFixed(1), '≤ 350', size.gzipped <= 350 * 1024],
  ['site, as served (KB)', (size.raw / 1024).toFixed(1), '', true],
  ['first frame after navigation (ms)', pick((r) => r.firstFrame).toFixed(1), '≤ 150',
   pick((r) => r.firstFrame) <= 150],
  [`script time, idle (ms over ${seconds} s)`, (pick((r) => r.idle.scriptMs) * seconds).toFixed(2), '0',
   pick((r) => r.idle.scriptMs) === 0],
  ['renderer CPU, idle (% of a core)', pick((r) => r.idle.cpuPercent).toFixed(2), '', true],
  ['script time, clock running (ms a second)', pick((r) => r.clock.scriptMs).toFixed(2), '', true],
  ['renderer CPU, clock running (% of a core)', pick((r) => r.clock.cpuPercent).toFixed(2), '≤ 5',
   pick((r) => r.clock.cpuPercent) <= 5],
  ['tick page: script time (ms a second)', pick((r) => r.tick.scriptMs).toFixed(2), '', true],
  ['tick page: renderer CPU (% of a core)', pick((r) => r.tick.cpuPercent).toFixed(2), '', true],
  ['click to canvas update, median (ms)', pick((r) => r.clickMedian).toFixed(2), '≤ 2',
   pick((r) => r.clickMedian) <= 2],
  ['click to canvas update, worst (ms)', pick((r) => r.clickWorst).toFixed(2), '', true],
];
const width = Math.max(...rows.map((r) => r[0].length));
console.log();
console.log(`Medians of ${runs} runs in Chromium, headless, on a local server:`);
console.log(`| ${'figure'.padEnd(width)} | page     | budget |`);
console.log(`|${'-'.repeat(width + 2)}|----------|--------|`);
for (const [name, value, budget] of rows) {
  console.log(`| ${name.padEnd(width)} | ${value.padStart(8)} | ${budget.padEnd(6)} |`);
}
console.log();
console.log(rows.every((r) => r[3]) ? 'Every budget met.' : 'Some budget is NOT met.');
