// The built page (tools/web.sh build) played in Debian's chromium on a phone's screen:
// it loads with no console error or failed request, the tutorial's first piece and a
// main-game piece are placed with real touch drags, the cells drawn under a placed piece
// have the piece's colour, the music starts with the first touch, and the best score
// survives a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const siteDir = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
let site, browser;

before(async () => {
  site = await serveSite(siteDir);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// A page on the phone's screen that records everything that went wrong while it ran.
async function openPhone(context) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await load(page);
  return { page, problems, touch: await context.newCDPSession(page) };
}

async function load(page, reload = false) {
  if (reload) await page.reload(); else await page.goto(site.url);
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
}

const state = (page) => page.evaluate(() => window.zelloraState());
const settle = (page, ms = 400) => page.waitForTimeout(ms);

// The state's positions are on the 1080 x 1920 screen scripts use; the page shows that
// screen fitted into the canvas. Answers CSS pixels.
async function toCss(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas'), dpr = window.devicePixelRatio;
    const s = Math.min(c.width / 1080, c.height / 1920);
    return { x: ((c.width - 1080 * s) / 2 + x * s) / dpr, y: ((c.height - 1920 * s) / 2 + y * s) / dpr };
  }, [x, y]);
}

async function finger(touch, type, p) {
  await touch.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }] });
}

// Drags tray piece `slot` with one finger so that it covers `cells` (board indices): it is
// aimed at the cells' centre, then corrected by where the board shows it would land.
async function dragPiece(page, touch, slot, cells) {
  const s = await state(page);
  const centre = (idx) => idx.reduce((a, i) => [a[0] + s.geometry.cells[i][0] / idx.length, a[1] + s.geometry.cells[i][1] / idx.length], [0, 0]);
  const from = s.geometry.slots[slot];
  let aim = centre(cells);
  await finger(touch, 'touchStart', await toCss(page, from));
  for (let k = 1; k <= 6; ++k) {
    await finger(touch, 'touchMove', await toCss(page, [from[0] + (aim[0] - from[0]) * k / 6, from[1] + (aim[1] - from[1]) * k / 6]));
    await page.waitForTimeout(16);
  }
  await settle(page, 100);
  // The piece rides above the finger by a few cells: look for where the board shows it.
  const pitch = s.geometry.cells[1][0] - s.geometry.cells[0][0];
  let hover = (await state(page)).hover;
  for (const rows of [1, 2, 3, -1, 4]) {
    if (hover.length === cells.length) break;
    await finger(touch, 'touchMove', await toCss(page, [aim[0], centre(cells)[1] + rows * pitch]));
    await settle(page, 100);
    hover = (await state(page)).hover;
    if (hover.length === cells.length) aim = [aim[0], centre(cells)[1] + rows * pitch];
  }
  if (hover.length === cells.length && hover.join() !== cells.join()) {
    const seen = centre(hover), want = centre(cells);
    aim = [aim[0] + want[0] - seen[0], aim[1] + want[1] - seen[1]];
    await finger(touch, 'touchMove', await toCss(page, aim));
    await settle(page, 100);
  }
  assert.deepEqual((await state(page)).hover, cells, 'the board shows the piece over the aimed cells');
  await finger(touch, 'touchEnd', await toCss(page, aim));
  await settle(page);
}


// The canvas pixels at a board cell's centre (RGB).
async function pixelAt(page, cell) {
  const s = await state(page);
  const [x, y] = s.geometry.cells[cell];
  return page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas');
    const sc = Math.min(c.width / 1080, c.height / 1920);
    const px = Math.round((c.width - 1080 * sc) / 2 + x * sc), py = Math.round((c.height - 1920 * sc) / 2 + y * sc);
    const d = c.getContext('2d').getImageData(px, py, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y]);
}

test('tutorial and a main-game placement by touch, then the best score after a reload', async () => {
  const context = await browser.newContext(phone);
  const { page, problems, touch } = await openPhone(context);

  // Drawn sharp: the canvas has the device's pixels, not CSS pixels.
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(size, [390 * 3, 844 * 3]);

  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap Play'))).startsWith('error'));
  await settle(page, 300);
  let s = await state(page);
  assert.equal(s.area, 'tutorial');
  assert.equal(s.shown.hand, true, 'the tutorial shows its pointing hand');
  const empty = await pixelAt(page, 28);
  const music = () => page.evaluate(() => {
    const A = Module.zelAudio;
    return { audio: !!A.ctx, playing: Object.values(A.voices).filter((v) => v.loop && v.src).map((v) => v.path) };
  });
  assert.deepEqual(await music(), { audio: false, playing: [] }, 'no sound before the first touch');

  // The tutorial's first step: the bar into row 3, columns 3-5, clears three columns.
  await dragPiece(page, touch, 0, [27, 28, 29]);
  s = await state(page);
  assert.equal(s.score, 63, 'the first tutorial step scores its clear');
  assert.ok(s.board[3] === null && s.board[28] === null, 'the three columns cleared');
  // The first touch opened the sound: the music asked for at the start now plays.
  await page.waitForFunction(() => Object.values(Module.zelAudio.voices).some((v) => v.loop && v.src), null, { timeout: 5000 });
  assert.deepEqual(await music(), { audio: true, playing: ['assets/sounds/backGround.ogg'] });

  // Finish the tutorial through the scripted commands (they drive the same scene), then
  // place a main-game piece with the finger.
  for (const line of ['wait 1.2', 'place 1 4 4', 'wait 1.2', 'place 1 4 3', 'wait 2.2']) {
    const out = await page.evaluate((l) => window.zelloraRun(l), line);
    assert.ok(!out.startsWith('error'), `${line}: ${out}`);
  }
  s = await state(page);
  assert.equal(s.area, 'main');
  assert.equal(s.bestScore, 550);
  // A known piece in the first slot: a single square, colour 2.
  assert.ok(!(await page.evaluate(() => window.zelloraRun('shape 1 1 2'))).startsWith('error'));
  await settle(page, 100);
  const before = (await state(page)).board.filter((c) => c !== null).length;
  await dragPiece(page, touch, 0, [36]);
  s = await state(page);
  assert.equal(s.board[36], 2, 'the square lies where the finger let go');
  assert.equal(s.board.filter((c) => c !== null).length, before + 1);
  await settle(page, 600);
  const placed = await pixelAt(page, 36);
  const distance = placed.reduce((d, v, i) => d + Math.abs(v - empty[i]), 0);
  assert.ok(distance > 120, `the placed cell is drawn in its colour (empty ${empty}, placed ${placed})`);
  const best = (await state(page)).bestScore;
  assert.ok(best > 550, 'the placement raised the best score');

  // Hidden, the page writes the store; a reload finds the best score.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await load(page, true);
  s = await state(page);
  assert.equal(s.area, 'main');
  assert.equal(s.bestScore, best);
  assert.equal(s.labels.best, String(best));

  assert.deepEqual(problems, []);
  await context.close();
});

test('the page can be added to the home screen: its manifest starts it full screen with drawn icons', async () => {
  const context = await browser.newContext(phone);
  const { page, problems } = await openPhone(context);
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const img = new Image();
      img.src = new URL(icon.src, link.href).href;
      await img.decode();
      icons.push({ sizes: icon.sizes, drawn: `${img.naturalWidth}x${img.naturalHeight}` });
    }
    return { display: manifest.display, orientation: manifest.orientation, start: manifest.start_url, icons };
  });
  assert.equal(found.display, 'fullscreen');
  assert.equal(found.orientation, 'portrait');
  assert.equal(found.start, './');
  assert.ok(found.icons.length >= 2);
  for (const icon of found.icons) assert.equal(icon.drawn, icon.sizes);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the name field takes what is typed into the page, accents and backspaces included', async () => {
  const context = await browser.newContext(phone);
  // A player who has finished the tutorial before.
  await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
  const { page, problems } = await openPhone(context);
  // A main game lost at once: the ranking panel asks for the player's name.
  const lose = ['frames 5', 'tap Play', 'shape 1 11 3', 'shape 2 11 3', 'shape 3 1 6',
    'cells 3 1 2 3 5 6 7 8 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 39 40 41 42 44 45 46 48 49 51 52 53 55 56 58 59 60 62 63',
    'place 3 0 0', 'wait 2.1'];
  for (const line of lose) {
    const out = await page.evaluate((l) => window.zelloraRun(l), line);
    assert.ok(!out.startsWith('error'), `${line}: ${out}`);
  }
  let s = await state(page);
  assert.equal(s.shown.InputRanking, true);
  // The field is edited through the page's own <input>: a tap on it focuses the element.
  const before = s.leaderboard.name;
  assert.ok(!(await page.evaluate(() => window.zelloraRun('type '))).startsWith('error'));
  await settle(page, 100);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'zellora-name');
  await page.keyboard.type('Zoë 12p');
  await settle(page, 100);
  s = await state(page);
  assert.equal(s.leaderboard.name, before + 'Zoë 12p', 'typed keys are text, not the game\'s keys');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await settle(page, 100);
  assert.equal((await state(page)).leaderboard.name, before + 'Zoë 1');
  // Sending it without a leaderboard configured leaves the game playing.
  for (const line of ['tap AllTime', 'tap PutHighScore', 'wait 1', 'tap GameManager.Replay', 'wait 1']) {
    const out = await page.evaluate((l) => window.zelloraRun(l), line);
    assert.ok(!out.includes('error'), `${line}: ${out}`);
  }
  s = await state(page);
  assert.equal(s.area, 'main');
  assert.equal(s.shown.InputRanking, false);
  assert.deepEqual(problems, []);
  await context.close();
});
