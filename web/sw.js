// Zellora's service worker: keeps this build's files, so that after one visit the page opens
// and plays with no network. tools/web.sh writes the build's folder into version and the files
// the game needs into precache. The page, its settings and manifest are asked of the network
// first (a new build is taken at the next load) and answered from the kept copy offline; the
// versioned files never change under their name, so the kept copy answers them at once.
const version = '@VERSION@';
const cacheName = 'zellora-' + version;
const precache = @PRECACHE@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(precache)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zellora-') && k !== cacheName).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

const keep = (request, response) => {
  if (response.ok && response.type === 'basic') {
    const copy = response.clone();
    caches.open(cacheName).then((cache) => cache.put(request, copy));
  }
  return response;
};

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // The leaderboard's posts and every other site go straight to the network.
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.includes('/' + version + '/')) {
    // A full font, fetched only for a rare letter, is kept once it came.
    event.respondWith(caches.match(request).then((kept) => kept || fetch(request).then((r) => keep(request, r))));
    return;
  }
  event.respondWith(fetch(request).then((r) => keep(request, r)).catch(() =>
    caches.match(request, { ignoreSearch: true }).then((kept) =>
      kept || (request.mode === 'navigate' ? caches.match('./') : Response.error()))));
});
