// The page's budgets, measured in Debian's headless chromium on loopback (run by
// tools/bench_web.sh): what a first visit downloads (gzip -9 of each file, as a server
// compressing its answers sends them), navigation to the first drawn frame (median of
// fresh visits), and the frame work while a piece is dragged on the phone's screen: as
// the page times it, and as chromium's trace has each animation frame (wall and CPU time).
import { gzipSync } from 'node:zlib';
import { readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const siteDir = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const loads = Number(process.env.BENCH_LOADS || 15);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const site = await serveSite(siteDir);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });

const tracePath = `${tmpdir()}/zellora-bench-trace-${process.pid}.json`;

// `times` drags of tray piece `slot`: pressed on it, moved about above the board for two
// seconds (a move a frame), brought back to the tray and let go.
async function dragAbout(page, touch, times, slot = 0) {
  const s = await page.evaluate(() => window.zelloraState());
  const css = await page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas'), sc = Math.min(c.width / 1080, c.height / 1920);
    return { x: ((c.width - 1080 * sc) / 2 + x * sc) / devicePixelRatio, y: ((c.height - 1920 * sc) / 2 + y * sc) / devicePixelRatio };
  }, s.geometry.slots[slot]);
  for (let d = 0; d < times; ++d) {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...css, id: 1 }] });
    for (let k = 0; k < 120; ++k) {
      const p = { x: css.x + 120 * Math.sin(k / 12), y: css.y - 250 + 120 * Math.cos(k / 9), id: 1 };
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
      await page.waitForTimeout(16);
    }
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...css, id: 1 }] });
    await page.waitForTimeout(16);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(500);
  }
}

// The page's frames while a finger was down, from the trace: the animation frames and the
// touch's press and let-go (the page handles those at once), wall and main-thread CPU
// time of each, in ms.
function dragFramesFromTrace(path) {
  const events = JSON.parse(readFileSync(path, 'utf8')).traceEvents;
  const touches = events.filter((e) => e.name === 'EventDispatch' && e.ph === 'X' && /^touch(start|end)$/.test(e.args?.data?.type))
    .sort((a, b) => a.ts - b.ts);
  const spans = [];
  for (let k = 0; k + 1 < touches.length; ++k)
    if (touches[k].args.data.type === 'touchstart' && touches[k + 1].args.data.type === 'touchend') spans.push([touches[k].ts, touches[k + 1].ts]);
  const frames = [];
  for (const e of events) {
    if (e.ph !== 'X' || !(e.name === 'FireAnimationFrame' || touches.includes(e))) continue;
    const drag = spans.findIndex(([a, b]) => e.ts >= a && e.ts <= b);
    if (drag >= 0) frames.push({ wall: e.dur / 1000, cpu: (e.tdur ?? e.dur) / 1000, drag, at: (e.ts - spans[drag][0]) / 1000 });
  }
  return frames;
}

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
    // Drags with the finger, one move a frame: the tutorial's piece over its board, then
    // each main-game piece lifted from the tray, moved about and put back. Chromium's trace
    // gives each animation frame's main-thread CPU time as well as its wall time.
    const touch = await context.newCDPSession(page);
    await page.evaluate(() => window.zelloraRun('tap Play'));
    await page.waitForTimeout(300);
    await browser.startTracing(page, { path: tracePath, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    await dragAbout(page, touch, 5);
    for (const line of ['place 1 3 3', 'wait 1.2', 'place 1 4 4', 'wait 1.2', 'place 1 4 3', 'wait 2.2'])
      await page.evaluate((l) => window.zelloraRun(l), line);
    for (let slot = 0; slot < 3; ++slot) await dragAbout(page, touch, 1, slot);
    await browser.stopTracing();
    stats = await page.evaluate(() => window.zelloraDragStats());
  }
  await context.close();
}
// What playing on downloads later (the sounds, fetched when first played).
const soundDir = `${siteDir}/${readFileSync(siteDir + '/VERSION', 'utf8').trim()}/assets/sounds`;
const sounds = await import('node:fs').then((fs) => fs.readdirSync(soundDir).map((f) => readFileSync(`${soundDir}/${f}`)));
const soundsGzip = sounds.reduce((a, b) => a + gzipSync(b, { level: 9 }).length, 0);
let raw = 0, gzip = 0;
for (const [path, size] of [...downloaded].sort()) {
  console.log(`file ${path} raw=${size.raw} gzip=${size.gzip}`);
  raw += size.raw, gzip += size.gzip;
}
console.log(`download_first_visit_bytes raw=${raw} gzip=${gzip}`);
console.log(`download_with_all_sounds_gzip_bytes=${gzip + soundsGzip}`);
console.log(`first_frame_ms median=${median(firstFrames).toFixed(1)} min=${Math.min(...firstFrames).toFixed(1)} max=${Math.max(...firstFrames).toFixed(1)} loads=${loads}`);
console.log(`drag_frame_work_ms mean=${stats.meanMs.toFixed(3)} max=${stats.maxMs.toFixed(3)} over4ms=${stats.over4ms} frames=${stats.frames}`);
const traced = dragFramesFromTrace(tracePath);
rmSync(tracePath, { force: true });
const p99 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.99)];
const cpu = traced.map((f) => f.cpu), wall = traced.map((f) => f.wall);
console.log(`drag_animation_frame_cpu_ms median=${median(cpu).toFixed(3)} p99=${p99(cpu).toFixed(3)} max=${Math.max(...cpu).toFixed(3)} over4ms=${cpu.filter((v) => v > 4).length} frames=${cpu.length}`);
for (const f of [...traced].sort((a, b) => b.cpu - a.cpu).slice(0, 3))
  console.log(`drag_worst_cpu_frame cpu=${f.cpu.toFixed(3)} wall=${f.wall.toFixed(3)} drag=${f.drag + 1} ms_after_touch=${f.at.toFixed(0)}`);
console.log(`drag_animation_frame_wall_ms median=${median(wall).toFixed(3)} p99=${p99(wall).toFixed(3)} max=${Math.max(...wall).toFixed(3)} over4ms=${wall.filter((v) => v > 4).length}`);
await browser.close();
await site.close();
