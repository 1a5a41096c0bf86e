// The static server keeps to its folder: no file outside it is served, however a link inside
// points, and its redirects stay on the same host, whatever the address's slashes and dots.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { serve } from '../../scripts/serve.mjs';

// A served root with a page at games/slide/, links that stay in it and links that leave it; and,
// beside the root, a folder whose name starts as the root's does, which is outside all the same.
function fixture(t) {
  const parent = mkdtempSync(join(tmpdir(), 'slide-serve-'));
  t.after(() => rmSync(parent, { recursive: true, force: true }));
  const root = join(parent, 'site');
  const beside = join(parent, 'site-beside');
  mkdirSync(join(root, 'games', 'slide'), { recursive: true });
  mkdirSync(join(root, 'games', 'outside-index'));
  mkdirSync(beside);
  writeFileSync(join(root, 'games', 'slide', 'index.html'), 'the page');
  writeFileSync(join(beside, 'secret.txt'), 'not for the web');
  writeFileSync(join(beside, 'index.html'), 'not for the web either');
  symlinkSync('/etc/passwd', join(root, 'passwd-link'));
  symlinkSync('../site-beside/secret.txt', join(root, 'beside-link.txt'));
  symlinkSync(beside, join(root, 'games', 'beside-folder'));
  symlinkSync(join(beside, 'index.html'), join(root, 'games', 'outside-index', 'index.html'));
  symlinkSync('games/slide/index.html', join(root, 'inside-link.html'));
  symlinkSync('slide', join(root, 'games', 'also-slide'));
  return root;
}

// A raw request, with the address exactly as written (a browser would tidy it first).
function get(url, path) {
  return new Promise((done, fail) => {
    const { hostname, port } = new URL(url);
    const asked = request({ hostname, port, path }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(parts).toString() }));
    });
    asked.on('error', fail);
    asked.end();
  });
}

test('a link that leaves the folder is not followed; one that stays in it is', async (t) => {
  const root = fixture(t);
  const { server, url } = await serve(root);
  t.after(() => server.close());
  const cases = [
    ['/passwd-link', 404],
    ['/beside-link.txt', 404],
    ['/games/beside-folder/secret.txt', 404],
    ['/games/beside-folder/', 404],
    ['/games/outside-index/', 404],
    ['/inside-link.html', 200, 'the page'],
    ['/games/also-slide/', 200, 'the page'],
    ['/games/also-slide/index.html', 200, 'the page'],
  ];
  for (const [path, status, body] of cases) {
    const answer = await get(url, path);
    assert.equal(answer.status, status, path);
    if (body) {
      assert.equal(answer.body, body, path);
    } else {
      assert.doesNotMatch(answer.body, /root:|not for the web/, path);
    }
  }
});

test('a root that is itself a link serves what lies below it', async (t) => {
  const root = fixture(t);
  // Beside the root, so it goes with the fixture.
  const link = `${root}-link`;
  symlinkSync(root, link);
  const { server, url } = await serve(link);
  t.after(() => server.close());
  assert.equal((await get(url, '/games/slide/')).status, 200);
  assert.equal((await get(url, '/passwd-link')).status, 404);
});

test('a folder\'s redirect is a path on the same host, with one leading slash', async (t) => {
  const { server, url } = await serve(fixture(t));
  t.after(() => server.close());
  const cases = [
    ['/games/slide', '/games/slide/'],
    ['/games/slide?from=a', '/games/slide/?from=a'],
    ['/.//games/slide', '/games/slide/'],
    ['/./\\games/slide', '/games/slide/'],
    ['/%2e//games/slide', '/games/slide/'],
    ['/games/..//games/slide', '/games/slide/'],
    ['//games/slide', '/games/slide/'],
    ['///games/slide?x=1', '/games/slide/?x=1'],
  ];
  for (const [path, location] of cases) {
    const answer = await get(url, path);
    assert.equal(answer.status, 301, path);
    assert.equal(answer.headers.location, location, path);
    // What a browser makes of it: the same origin.
    assert.equal(new URL(answer.headers.location, url).origin, new URL(url).origin, path);
  }
});
