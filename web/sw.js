// The offline copy: every file of the game is kept in a cache named after this build, so a second visit starts
// with no network, and a new build replaces the whole set at once (never a new page with an old program).
// Every response it serves carries the two headers that make the page cross-origin isolated, which the game's
// threads need, so a host that does not send them still serves a working game from the second load on.
'use strict';
const version = '@VERSION@';
const cacheName = 'wendrix-' + version;
const files = ['./', 'index.html', 'wendrix.js', 'wendrix.worker.js', 'wendrix.wasm', 'wendrix.data',
  'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) { return cache.addAll(files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('wendrix-') && name !== cacheName; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }).then(isolated));
});
