// The service worker: keeps the game so that it starts from the kept copy at once, online,
// offline or behind a network that takes connections and never answers (a captive portal),
// and brings a new build in the background.
//
// The build writes the bundle's version and its files into this script (CMakeLists.txt,
// cmake/web_stamp.cmake), so a new build is a new script: the browser installs it beside
// the old one, it copies the whole new bundle into a cache of its own, and only then takes
// over and drops the old cache. A page therefore never mixes the program and the data of
// two builds; the page open while an update arrives plays on, and the next visit starts
// the new build.
var VERSION = '@TOVIK_BUNDLE_VERSION@';
var FILES = @TOVIK_BUNDLE_FILES@;
var CACHE = 'tovik-' + VERSION;

self.addEventListener('install', function (e) {
  // Revalidated against the server, so the copy is this build's and not an older one the
  // HTTP cache held. Nothing is kept unless every file came: the old build stays then.
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return Promise.all(FILES.map(function (url) {
      return fetch(new Request(url, { cache: 'no-cache' })).then(function (r) {
        if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
        return c.put(url, r);
      });
    }));
  }).then(function () { return self.skipWaiting(); }, function (err) {
    return caches.delete(CACHE).then(function () { throw err; });
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('tovik-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  var req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The kept copy first; what it does not hold comes from the network (and is kept).
  e.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(req, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(req).then(function (r) {
        if (r.ok && r.type === 'basic') c.put(req, r.clone());
        return r;
      });
    });
  }));
});
