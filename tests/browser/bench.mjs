// The page's budgets, measured in Debian's headless chromium on loopback (run by
// tools/bench_web.sh): what a first visit downloads (gzip -9 of each file, as a server
// compressing its answers sends them), navigation to the first drawn frame (median of
// fresh visits), and the frame work while a piece is dragged on the phone's screen.
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const siteDir = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const loads = Number(process.env.BENCH_LOADS || 15);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const site = await serveSite(siteDir);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const firstFrames = [];
const downloaded = new Map();
let stats;
for (let i = 0; i < loads; ++i) {
  const context = await browser.newContext(phone);  // a fresh visit: nothing cached
  const page = await context.newPage();
  page.on('response', (r) => {
    const path = new URL(r.url()).pathname;
    if (r.status() === 200 && !downloaded.has(path)) {
      const raw = readFileSync(siteDir + (path.endsWith('/') ? path + 'index.html' : path));
      downloaded.set(path, { raw: raw.length, gzip: gzipSync(raw, { level: 9 }).length });
    }
  });
  await page.goto(site.url);
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
  firstFrames.push(await page.evaluate(() => window.zelloraFirstFrame));
  if (i === loads - 1) {
    // Drags on the tutorial's board: the piece lifted and moved about, one move a frame.
    const touch = await context.newCDPSession(page);
    await page.evaluate(() => window.zelloraRun('tap Play'));
    await page.waitForTimeout(300);
    const s = await page.evaluate(() => window.zelloraState());
    const css = await page.evaluate(([x, y]) => {
      const c = document.getElementById('canvas'), sc = Math.min(c.width / 1080, c.height / 1920);
      return { x: ((c.width - 1080 * sc) / 2 + x * sc) / devicePixelRatio, y: ((c.height - 1920 * sc) / 2 + y * sc) / devicePixelRatio };
    }, s.geometry.slots[0]);
    for (let d = 0; d < 5; ++d) {
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...css, id: 1 }] });
      for (let k = 0; k < 120; ++k) {
        const p = { x: css.x + 120 * Math.sin(k / 12), y: css.y - 250 + 120 * Math.cos(k / 9), id: 1 };
        await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
        await page.waitForTimeout(16);
      }
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(500);
    }
    stats = await page.evaluate(() => window.zelloraDragStats());
  }
  await context.close();
}
// What playing on downloads later (the sounds, fetched when first played).
const sounds = readFileSync(siteDir + '/assets/sounds/backGround.ogg') && await import('node:fs').then((fs) =>
  fs.readdirSync(siteDir + '/assets/sounds').map((f) => readFileSync(`${siteDir}/assets/sounds/${f}`)));
const soundsGzip = sounds.reduce((a, b) => a + gzipSync(b, { level: 9 }).length, 0);
let raw = 0, gzip = 0;
for (const [path, size] of [...downloaded].sort()) {
  console.log(`file ${path} raw=${size.raw} gzip=${size.gzip}`);
  raw += size.raw, gzip += size.gzip;
}
console.log(`download_first_visit_bytes raw=${raw} gzip=${gzip}`);
console.log(`download_with_all_sounds_gzip_bytes=${gzip + soundsGzip}`);
console.log(`first_frame_ms median=${median(firstFrames).toFixed(1)} min=${Math.min(...firstFrames).toFixed(1)} max=${Math.max(...firstFrames).toFixed(1)} loads=${loads}`);
console.log(`drag_frame_work_ms mean=${stats.meanMs.toFixed(3)} max=${stats.maxMs.toFixed(3)} frames=${stats.frames}`);
await browser.close();
await site.close();
