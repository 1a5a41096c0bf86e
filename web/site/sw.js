// The page's worker: it keeps this build of the site and serves it first from there, so that the
// page starts and plays without the network. The build fills in the file names and the build's
// hash; a new build is a new worker with a cache of its own, which takes over at the next start
// (never under a page that is loading) and then deletes the caches of the builds before it.
'use strict';

var kFiles = [@SLIDE_SITE_FILES@];
// Two deploys on one origin are two sites: the scope is in the cache's name.
var kPrefix = 'slide ' + self.registration.scope + ' ';
var kCache = kPrefix + '@SLIDE_SITE_HASH@';

// A copy of the answer that says what it is: the program must stay application/wasm, or the page
// cannot compile it while it reads it.
function typed(url, response) {
  if (!/\.wasm$/.test(url) || response.headers.get('Content-Type') == 'application/wasm') {
    return response;
  }
  var headers = new Headers(response.headers);
  headers.set('Content-Type', 'application/wasm');
  return response.blob().then(function(body) {
    return new Response(body, {status: response.status, statusText: response.statusText,
                               headers: headers});
  });
}

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache).then(function(cache) {
    return Promise.all(kFiles.map(function(file) {
      var url = new URL(file, self.registration.scope).href;
      // Past the browser's own cache: what is kept must be this build's.
      return fetch(url, {cache: 'no-cache'}).then(function(response) {
        if (!response.ok) {
          throw new Error(url + ': ' + response.status);
        }
        return typed(url, response);
      }).then(function(response) {
        return cache.put(url, response);
      });
    }));
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf(kPrefix) == 0 && name != kCache;
    }).map(function(name) {
      return caches.delete(name);
    }));
  }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method != 'GET') {
    return;
  }
  // The page is kept under the scope's own address, and found under index.html too.
  var url = request.url.replace(/[?#].*$/, '');
  var scope = self.registration.scope;
  var key = url == scope + 'index.html' ? scope : url;
  event.respondWith(caches.open(kCache).then(function(cache) {
    return cache.match(key).then(function(kept) {
      return kept || fetch(request);
    });
  }));
});
