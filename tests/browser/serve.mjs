// A static server for the built page on loopback (a free port), for the browser tests and
// the page benchmark, with the headers docs/web-page.md asks of a host: a build's versioned
// files (/v-HASH/...) cached for good, everything else revalidated, and a file's
// precompressed FILE.gz sent when the browser takes gzip. Answers 404 for anything outside
// the site folder. `replaced` maps a path (such as '/zellora.config.json') to a function
// answering the text served there. `offline()` makes every request fail, as with no network.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.ttf': 'font/ttf', '.json': 'application/json', '.png': 'image/png', '.ogg': 'audio/ogg',
  '.webmanifest': 'application/manifest+json',
};

export async function serveSite(root, replaced = {}) {
  const base = resolve(root);
  let down = false;
  const sockets = new Set();
  const server = createServer(async (req, res) => {
    if (down) { req.socket.destroy(); return; }
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (replaced[path]) {
      res.writeHead(200, { 'content-type': types[extname(path)] || 'text/plain', 'cache-control': 'no-cache' });
      res.end(replaced[path]());
      return;
    }
    if (!file.startsWith(base + '/')) { res.writeHead(404).end(); return; }
    const headers = {
      'content-type': types[extname(file)] || 'application/octet-stream',
      'cache-control': /^\/v-[0-9a-f]+\//.test(path) ? 'public, max-age=31536000, immutable' : 'no-cache',
      vary: 'Accept-Encoding',
    };
    try {
      let body;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = await readFile(file + '.gz').catch(() => null);
        if (body) headers['content-encoding'] = 'gzip';
      }
      body = body || await readFile(file);
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    offline: (on = true) => { down = on; if (on) for (const s of sockets) s.destroy(); },
    close: () => new Promise((ok) => { for (const s of sockets) s.destroy(); server.close(ok); }),
  };
}
