// The page's imports that wait are the ones the link line tells Asyncify of, both ways: one that
// waits and is not listed unwinds a stack Asyncify never instrumented, which fails only in a
// browser and only when that wait comes; one listed that no longer waits costs every caller the
// instrumentation for nothing.
//
// Usage: node asyncify_lists.mjs LINK_OPTION...
// The JavaScript libraries are those the options name (--js-library), each read as emscripten
// reads it: the object it merges into the library, whose functions wait when they hand Asyncify a
// sleep.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const options = process.argv.slice(2);
const libraries = options.flatMap((option, i) => option === '--js-library' ? [options[i + 1]] : []);

// The library's functions, by name, as emscripten would take them in.
function functionsOf(path) {
  const merged = {};
  const context = {
    LibraryManager: { library: {} },
    mergeInto: (into, entries) => Object.assign(merged, entries),
  };
  vm.runInNewContext(readFileSync(path, 'utf8'), context, { filename: path });
  return Object.entries(merged).filter(([, value]) => typeof value === 'function');
}

// The names the link line gives as -sASYNCIFY_IMPORTS=['a','b'], or as a file with @.
function listedImports() {
  const given = options.filter((option) => option.startsWith('-sASYNCIFY_IMPORTS='));
  assert.equal(given.length, 1, `one -sASYNCIFY_IMPORTS on the link line, found ${given.length}`);
  let list = given[0].slice('-sASYNCIFY_IMPORTS='.length);
  if (list.startsWith('@')) {
    list = readFileSync(list.slice(1), 'utf8');
  }
  return list.replace(/[[\]'"\s]/g, ' ').split(/[ ,]+/).filter((name) => name !== '');
}

test('every import that waits is in the Asyncify imports, and nothing else is', () => {
  assert.ok(libraries.length > 0, 'the link line names no --js-library');
  const waiting = [];
  for (const library of libraries) {
    for (const [name, body] of functionsOf(library)) {
      if (/\bAsyncify\.handle(Sleep|Async)\b/.test(body.toString())) {
        waiting.push(name);
      }
    }
  }
  assert.ok(waiting.length > 0, `no function in ${libraries.join(', ')} waits: read wrongly`);
  const listed = listedImports();
  assert.deepEqual([...listed].sort(), [...waiting].sort(),
                   'the link line\'s -sASYNCIFY_IMPORTS and the library\'s waits differ');
});
