// A hidden page does not run, however busy it was: behind another tab or in a minimised window,
// the fastest shuffle costs the renderer no more than a hundredth of a core, and it goes on once
// the page is shown again. Driven over the bare DevTools protocol, since Playwright keeps its
// pages visible.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { serve } from '../../scripts/serve.mjs';
import { openBareGame, rendererPercent } from './devtools.mjs';
import { kLeftBox, kSite } from './harness.mjs';

const kHiddenSeconds = 5;
// A machine busy with other tests lends the renderer's own housekeeping more time, and a page that
// ran while hidden would take most of a core in every interval: the better of two intervals is
// judged.
const kHiddenLooks = 2;

// Each way hides the page and resolves to what shows it again.
const kHidings = [
  { way: 'behind another tab', hide: (tools, page) => tools.hideBehindAnotherTab(page) },
  { way: 'in a minimised window', hide: (tools, page) => tools.minimise(page) },
];

test('a hidden page costs nothing during the fastest shuffle, and the shuffle goes on when shown', async (t) => {
  const { server, url } = await serve(kSite);
  t.after(() => new Promise((done) => server.close(done)));
  const { tools, page, player } = await openBareGame(url);
  t.after(() => tools.close());

  await player.click(kLeftBox.x, kLeftBox.y);
  await player.expectMoving('the shuffle');
  // The measure sees the page: shown, the shuffle takes much of a core.
  const shown = await rendererPercent(tools, 2);
  assert.ok(shown > 20, `the shown shuffle took only ${shown.toFixed(2)} % of a core`);

  for (const { way, hide } of kHidings) {
    const show = await hide(tools, page);
    await page.waitUntil(`the page ${way} to be hidden`, "document.visibilityState == 'hidden'", 5);
    let hidden = Infinity;
    for (let look = 0; look < kHiddenLooks && hidden > 1; ++look) {
      hidden = Math.min(hidden, await rendererPercent(tools, kHiddenSeconds));
    }
    await show();
    await page.waitUntil(`the page ${way} to be shown`, "document.visibilityState == 'visible'", 5);
    assert.ok(hidden <= 1, `${way}, the shuffle took ${hidden.toFixed(2)} % of a core`);
    await player.expectMoving(`shown again after ${way}`);
  }
});
