// A hidden page does not run, however busy it was: behind another tab or in a minimised window,
// the fastest shuffle costs the renderer no more than a hundredth of a core, and it goes on once
// the page is shown again. Driven over the bare DevTools protocol, since Playwright keeps its
// pages visible.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { serve } from '../../scripts/serve.mjs';
import { DevTools } from './devtools.mjs';
import { kLeftBox, kScreenWidth, kSite, measuredLayout, Player } from './harness.mjs';

const kHiddenSeconds = 5;

// Each way hides the page and returns how to show it again.
const kHidings = [
  {
    way: 'behind another tab',
    hide: async (tools, page) => {
      const { targetId } = await tools.send('Target.createTarget', { url: 'about:blank' });
      await tools.send('Target.activateTarget', { targetId });
      return async () => {
        await tools.send('Target.activateTarget', { targetId: page.targetId });
        await tools.send('Target.closeTarget', { targetId });
      };
    },
  },
  {
    way: 'in a minimised window',
    hide: async (tools, page) => {
      const { windowId } = await tools.send('Browser.getWindowForTarget', { targetId: page.targetId });
      await tools.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
      return () => tools.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
    },
  },
];

// The renderers' share of a core over `seconds`, in per cent.
export async function rendererPercent(tools, seconds) {
  const before = await tools.rendererSeconds();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  return ((await tools.rendererSeconds()) - before) * 100 / seconds;
}

// The game in a browser of its own, its first frame drawn, on the bare protocol.
export async function openBare(t, url) {
  const tools = await DevTools.launch({ url });
  t.after(() => tools.close());
  const page = await tools.firstPage();
  await page.waitUntil('the page to load', "document.getElementById('loading')?.hidden === true");
  const ratio = await page.evaluate('devicePixelRatio');
  const player = new Player(t, page, null);
  await player.waitFor('the first frame', async () => {
    player.layout = measuredLayout(await player.shot('first'), ratio);
    return player.layout.width >= kScreenWidth;
  });
  return { tools, page, player };
}

test('a hidden page costs nothing during the fastest shuffle, and the shuffle goes on when shown', async (t) => {
  const { server, url } = await serve(kSite);
  t.after(() => new Promise((done) => server.close(done)));
  const { tools, page, player } = await openBare(t, url);

  await player.click(kLeftBox.x, kLeftBox.y);
  await player.expectMoving('the shuffle');
  // The measure sees the page: shown, the shuffle takes much of a core.
  const shown = await rendererPercent(tools, 2);
  assert.ok(shown > 20, `the shown shuffle took only ${shown.toFixed(2)} % of a core`);

  for (const { way, hide } of kHidings) {
    const show = await hide(tools, page);
    await page.waitUntil(`the page ${way} to be hidden`, "document.visibilityState == 'hidden'", 5);
    const hidden = await rendererPercent(tools, kHiddenSeconds);
    await show();
    await page.waitUntil(`the page ${way} to be shown`, "document.visibilityState == 'visible'", 5);
    assert.ok(hidden <= 1, `${way}, the shuffle took ${hidden.toFixed(2)} % of a core`);
    await player.expectMoving(`shown again after ${way}`);
  }
});
