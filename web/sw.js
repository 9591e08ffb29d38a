// Keeps this build's files so that the game starts without a network after the first visit.
// The build writes its hash and file list below; a new build is a new worker (the browser compares
// this file on every visit), which fetches the new files into a cache of its own and then drops the
// old one, so a player never mixes the files of two builds.
'use strict';

const BUILD = '@BUILD_HASH@';
const FILES = [@BUILD_FILES@];
const CACHE = 'tilerush-' + BUILD;
const PREFIX = 'tilerush-';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated against the server, so a file the HTTP cache kept from an older build is not taken.
    await Promise.all(FILES.map(async (name) => {
      const response = await fetch(new Request(name, { cache: 'no-cache', credentials: 'same-origin' }));
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      await cache.put(name, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself, whatever its query (?lang=fr ...), is this build's index.html.
    const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(url.pathname);
    const hit = page
      ? await cache.match('index.html')
      : await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    return fetch(request);
  })());
});
