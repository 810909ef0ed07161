// Keeps the game playable offline: every file of the bundle is fetched from the network
// when it can be (so a new build shows at once) and kept; without a network the kept copy
// answers.
var CACHE = 'tovik-v1';
var FILES = ['./', 'index.html', 'tovik.js', 'tovik.wasm', 'files.json'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return fetch('files.json').then(function (r) { return r.json(); }).then(function (list) {
      return c.addAll(FILES.concat(list.files.map(function (f) { return f.url; })));
    });
  }).catch(function () { /* kept as they are fetched instead */ }));
  self.skipWaiting();
});

self.addEventListener('activate', function (e) { e.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== self.location.origin) return;
  // Revalidated every time, so the program and its wasm never come from two builds.
  e.respondWith(fetch(e.request.url, { cache: 'no-cache' }).then(function (r) {
    if (r.ok) {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { c.put(e.request, copy); });
    }
    return r;
  }).catch(function () {
    return caches.match(e.request).then(function (r) { return r || Response.error(); });
  }));
});
