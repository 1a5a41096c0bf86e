// The table of engine-cases.mjs in the engine that SLIDE_ENGINE names: chromium, firefox or
// webkit. One browser serves every row, each row a fresh page of its own. The last look of each
// row is kept in SLIDE_ARTIFACTS, so that the engines can be compared by eye; a failing row keeps
// its last few.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { kCases } from './engine-cases.mjs';
import { kEngines } from './engines.mjs';
import { expectedLayout, kSite, plainPage, Player } from './harness.mjs';
import { serve } from '../../scripts/serve.mjs';

const kName = process.env.SLIDE_ENGINE ?? 'chromium';
const kArtifacts = process.env.SLIDE_ARTIFACTS ??
                   resolve(kSite, `../tests/web/artifacts/engine.${kName}`);

let engine;
let site;
before(async () => {
  if (!kEngines[kName]) {
    throw new Error(`SLIDE_ENGINE is ${kName}: it names chromium, firefox or webkit`);
  }
  site = await serve(kSite);
  engine = await kEngines[kName]();
});
after(async () => {
  await engine?.close();
  site?.server.close();
});

// A fresh page of the game, its first frame on the screen.
async function openGame(t, { width = 1280, height = 800, scale = 1 } = {}) {
  const page = await engine.open({ width, height, scale });
  t.after(() => page.close());
  const player = new Player(t, page, expectedLayout(width, height, scale));
  await page.goto(site.url);
  // The help's control and the first visit's hint lie over the black beside the picture.
  await page.evaluate(plainPage);
  await player.waitFor('the program to start', async () => {
    const { loading, trouble } = await page.evaluate(() => {
      const line = document.getElementById('trouble');
      return { loading: !document.getElementById('loading').hidden,
               trouble: line.hidden ? '' : line.textContent };
    });
    if (trouble) {
      throw new Error(`the page says: ${trouble}`);
    }
    return !loading;
  }, 20);
  await player.waitFor('the first frame', async () => {
    const { rgba } = await player.shot('first');
    return rgba.some((value, i) => i % 4 !== 3 && value !== 0);
  }, 10);
  return player;
}

async function play(t, row, page, name) {
  const failed = join(kArtifacts, `${name}-failed`);
  rmSync(failed, { recursive: true, force: true });
  const player = await openGame(t, page);
  try {
    await row.run(player, t, engine);
    player.messages = await player.page.consoleMessages();
    player.expectQuietConsole();
  } catch (error) {
    mkdirSync(failed, { recursive: true });
    for (const { name: shot, png } of player.kept ?? []) {
      writeFileSync(join(failed, shot), png);
    }
    console.log(`screenshots of the failure in ${failed}`);
    throw error;
  } finally {
    if (player.lastShot) {
      mkdirSync(kArtifacts, { recursive: true });
      writeFileSync(join(kArtifacts, `${name}.png`), player.lastShot.png);
    }
  }
}

for (const row of kCases) {
  test(`${kName}: ${row.name}`, async (t) => {
    if (!row.pages) {
      await play(t, row, row.page, row.id);
      return;
    }
    for (const page of row.pages) {
      const size = `${page.width}x${page.height}@${page.scale}`;
      await t.test(size, (inner) => play(inner, row, page, `${row.id}-${size}`));
    }
  });
}
