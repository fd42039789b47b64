// A drag frame's cost on the page's main thread, beside a plain canvas page of the same size
// (plain.html) in the same run: the same finger moves over each (a move a frame for two
// seconds, three times), at full speed and with chromium's CPU slowed 4x. From chromium's
// trace: the main thread's busy time over the drags divided by their frames, and the frames
// a second. The game's frame should cost at most 1.5x the plain page's.
import { readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const siteDir = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const plainDir = fileURLToPath(new URL('.', import.meta.url));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, serviceWorkers: 'block' };
const site = await serveSite(siteDir), plain = await serveSite(plainDir);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
const tracePath = `${tmpdir()}/zellora-drag-trace-${process.pid}.json`;

// Main-thread busy time and animation frames between the first touch and the last let-go.
function cost(path) {
  const events = JSON.parse(readFileSync(path, 'utf8')).traceEvents;
  const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const touches = events.filter((e) => e.name === 'EventDispatch' && /^touch(start|end)$/.test(e.args?.data?.type)).sort((a, b) => a.ts - b.ts);
  const spans = [];
  for (let k = 0; k + 1 < touches.length; ++k)
    if (touches[k].args.data.type === 'touchstart' && touches[k + 1].args.data.type === 'touchend') spans.push([touches[k].ts, touches[k + 1].ts]);
  const inDrag = (e) => spans.some(([a, b]) => e.ts >= a && e.ts <= b);
  let busy = 0, frames = 0, wall = 0;
  for (const [a, b] of spans) wall += (b - a) / 1000;
  for (const e of events) {
    if (e.ph !== 'X' || !main.has(`${e.pid}:${e.tid}`) || !inDrag(e)) continue;
    if (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask') busy += (e.tdur ?? e.dur) / 1000;
    if (e.name === 'FireAnimationFrame') ++frames;
  }
  return { perFrame: busy / Math.max(1, frames), fps: frames / (wall / 1000), frames };
}

async function measure(url, slowdown, start) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  if (start) await start(page);
  const touch = await context.newCDPSession(page);
  if (slowdown > 1) await touch.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const from = start ? await page.evaluate(() => {
    const s = window.zelloraState(), c = document.getElementById('canvas'), sc = Math.min(c.width / 1080, c.height / 1920);
    const [x, y] = s.geometry.slots[0];
    return { x: ((c.width - 1080 * sc) / 2 + x * sc) / devicePixelRatio, y: ((c.height - 1920 * sc) / 2 + y * sc) / devicePixelRatio };
  }) : { x: 100, y: 700 };
  await browser.startTracing(page, { path: tracePath, categories: ['devtools.timeline', 'toplevel', 'disabled-by-default-devtools.timeline'] });
  for (let d = 0; d < 3; ++d) {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id: 1 }] });
    for (let k = 0; k < 120; ++k) {
      const p = { x: from.x + 120 * Math.sin(k / 12), y: from.y - 250 + 120 * Math.cos(k / 9), id: 1 };
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
      await page.waitForTimeout(16);
    }
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...from, id: 1 }] });
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
  }
  await browser.stopTracing();
  await context.close();
  const out = cost(tracePath);
  rmSync(tracePath, { force: true });
  return out;
}

const game = async (page) => {
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
  await page.evaluate(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
  await page.reload();
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
  await page.evaluate(() => window.zelloraRun('tap Play'));
  await page.waitForTimeout(500);
};
for (const slowdown of [1, 4]) {
  const p = await measure(plain.url + 'plain.html', slowdown);
  const g = await measure(site.url, slowdown, game);
  console.log(`drag_frame_main_thread_ms cpu=${slowdown}x plain=${p.perFrame.toFixed(2)} game=${g.perFrame.toFixed(2)} ratio=${(g.perFrame / p.perFrame).toFixed(2)} ` +
    `fps_plain=${p.fps.toFixed(1)} fps_game=${g.fps.toFixed(1)} frames_plain=${p.frames} frames_game=${g.frames}`);
}
await browser.close();
await site.close();
await plain.close();
