// Keeps the game for offline play: every file of the page is in the cache once the worker has
// installed, and served from the cache first. A new build has a new cache name (the build writes it
// into this file's VERSION line), so its files replace the old ones as a whole.
'use strict';
const VERSION = '@GD_WEB_BUILD_ID@';
const CACHE = 'gearduel-' + VERSION;
const FILES = [
    './', 'index.html', 'gearduel.js', 'gearduel.wasm', 'gearduel.data', 'gearduel-rest.js',
    'gearduel-rest.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'
];

// On the first visit the page has put what it downloaded into this cache already (it knows the
// name); only what it did not download is fetched here, revalidated against the browser's own
// cache (a server that sends validators answers 304 for a file the browser holds).
self.addEventListener('install', (event) => {
    event.waitUntil(
        caches.open(CACHE)
            .then(
                (cache) => Promise.all(FILES.map(
                    (f) => cache.match(f).then(
                        (hit) => hit || cache.add(new Request(f, {cache: 'no-cache'}))))))
            .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then(
                (names) => Promise.all(names.filter((n) => n.startsWith('gearduel-') && n !== CACHE)
                                           .map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    // Only the page's own files; the game's web requests (configuration, pictures) go out as
    // they are, so that they fail or succeed as the network does.
    if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
    event.respondWith(caches.match(event.request, {ignoreSearch: true})
                          .then((hit) => hit || fetch(event.request)));
});
