// The built page (tools/web.sh build) played in Debian's chromium on a phone's screen:
// it loads with no console error or failed request, the tutorial's first piece and a
// main-game piece are placed with real touch drags, the cells drawn under a placed piece
// have the piece's colour, the music starts with the first touch, and the best score
// survives a reload; a phone turned sideways gets the board and the tray side by side,
// and a drag places there too. With a leaderboard service of ours on loopback, the page sends a lost
// game's score over fetch and shows it in the ranking table. After one visit the page plays
// with the server gone (its service worker); a file that fails to load says so with a retry;
// the music stops while the page is hidden or left, and a clip that failed is fetched again;
// a canvas redrawn only where frames changed matches a whole redraw; a notch's safe-area
// insets keep the canvas clear and touches still land under the finger.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
async function openPhone(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await load(page, false, url);
  return { page, problems, touch: await context.newCDPSession(page) };
}

async function load(page, reload = false, url = site.url) {
  if (reload) await page.reload(); else await page.goto(url);
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
}

const state = (page) => page.evaluate(() => window.zelloraState());

// The next `n` animation frames. The game asks for its frame before each of these, so the
// input given before the call has been taken by a game frame when it resolves.
const frames = (page, n = 2) => page.evaluate((n) => new Promise((ok) => {
  const next = (k) => (k === 0 ? ok() : requestAnimationFrame(() => next(k - 1)));
  next(n);
}), n);

// Waits, frame by frame, until `test(state, arg)` holds for the game's state (it runs in the
// page), or gives up after `ms`: the assertions after it then say what is wrong.
const until = (page, test, arg = null, ms = 5000) => page.waitForFunction(
  ([test, arg]) => (0, eval)(`(${test})`)(window.zelloraState(), arg), [test.toString(), arg], { polling: 'raf', timeout: ms },
).catch(() => {});

// Waits until the game stops stepping (nothing moves, nothing is due, no finger is down):
// its clock stands still over two frames, so the canvas holds the last frame drawn.
async function quiet(page) {
  await page.evaluate(() => { window.lastClock = { time: NaN, still: 0 }; });
  await page.waitForFunction(() => {
    const c = window.lastClock, t = window.zelloraState().time;
    c.still = t === c.time ? c.still + 1 : 0;
    c.time = t;
    return c.still >= 2;
  }, null, { polling: 'raf', timeout: 10000 });
}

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
    await frames(page, 1);
  }
  await frames(page);
  // The piece rides above the finger by a few cells: look for where the board shows it.
  const pitch = s.geometry.cells[1][0] - s.geometry.cells[0][0];
  let hover = (await state(page)).hover;
  for (const rows of [1, 2, 3, -1, 4]) {
    if (hover.length === cells.length) break;
    await finger(touch, 'touchMove', await toCss(page, [aim[0], centre(cells)[1] + rows * pitch]));
    await frames(page);
    hover = (await state(page)).hover;
    if (hover.length === cells.length) aim = [aim[0], centre(cells)[1] + rows * pitch];
  }
  if (hover.length === cells.length && hover.join() !== cells.join()) {
    const seen = centre(hover), want = centre(cells);
    aim = [aim[0] + want[0] - seen[0], aim[1] + want[1] - seen[1]];
    await finger(touch, 'touchMove', await toCss(page, aim));
    await frames(page);
  }
  assert.deepEqual((await state(page)).hover, cells, 'the board shows the piece over the aimed cells');
  // The let-go is taken inside its event; the frame after it has drawn the placement.
  await finger(touch, 'touchEnd', await toCss(page, aim));
  await frames(page);
}


// Until the page's name field has the keyboard's focus (the game gives it in a frame).
const nameFocused = (page) => page.waitForFunction(() => document.activeElement?.id === 'zellora-name', null,
  { polling: 'raf', timeout: 5000 }).catch(() => {});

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
  await until(page, (s) => s.shown.hand);
  let s = await state(page);
  assert.equal(s.area, 'tutorial');
  assert.equal(s.shown.hand, true, 'the tutorial shows its pointing hand');
  assert.equal(s.ads.banner, 'shown', 'the page has the house banner of the built settings, as the desktop game');
  const empty = await pixelAt(page, 28);
  const music = () => page.evaluate(() => {
    const A = Module.zelAudio;
    return { audio: A.open, playing: Object.values(A.voices).filter((v) => v.loop && v.src).map((v) => v.path) };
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
  await until(page, (s) => s.tray[0].waiting && s.tray[0].colour === 2);
  const before = (await state(page)).board.filter((c) => c !== null).length;
  await dragPiece(page, touch, 0, [36]);
  s = await state(page);
  assert.equal(s.board[36], 2, 'the square lies where the finger let go');
  assert.equal(s.board.filter((c) => c !== null).length, before + 1);
  await quiet(page);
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

test('a phone turned sideways lays the board and the tray side by side, and a touch drag places there', async () => {
  const sideways = { ...phone, viewport: { width: 844, height: 390 } };
  const context = await browser.newContext(sideways);
  const { page, problems, touch } = await openPhone(context);
  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap Play'))).startsWith('error'));
  await until(page, (s) => s.shown.hand);
  const s = await state(page);
  const c0 = await toCss(page, s.geometry.cells[0]), c1 = await toCss(page, s.geometry.cells[1]);
  const c7 = await toCss(page, s.geometry.cells[7]);
  // The portrait column would put the cells 390 / 1920 of their 116 apart: 23.6 CSS pixels.
  assert.ok(c1.x - c0.x > 30, `cells ${c1.x - c0.x} CSS pixels apart`);
  const slot = await toCss(page, s.geometry.slots[0]);
  assert.ok(slot.x > c7.x, `the tray (x ${slot.x}) is right of the board (last column at ${c7.x})`);
  await dragPiece(page, touch, 0, [27, 28, 29]);
  assert.equal((await state(page)).score, 63, 'the tutorial\'s first step is placed and cleared');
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

// A main game lost at once, for a player who has finished the tutorial before: the ranking
// panel asks for the player's name.
async function loseGame(page) {
  const lose = ['frames 5', 'tap Play', 'shape 1 11 3', 'shape 2 11 3', 'shape 3 1 6',
    'cells 3 1 2 3 5 6 7 8 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 39 40 41 42 44 45 46 48 49 51 52 53 55 56 58 59 60 62 63',
    'place 3 0 0', 'wait 2.1'];
  for (const line of lose) {
    const out = await page.evaluate((l) => window.zelloraRun(l), line);
    assert.ok(!out.startsWith('error'), `${line}: ${out}`);
  }
}

test('a first visit fetches the fonts\' subsets only; a name outside them brings the full font', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
  const fonts = [];
  context.on('request', (r) => { if (r.url().includes('/fonts/')) fonts.push(new URL(r.url()).pathname.replace(/^\/v-[0-9a-f]+/, '')); });
  const { page, problems } = await openPhone(context);
  await loseGame(page);
  const was = (await state(page)).leaderboard.name;
  assert.ok(!(await page.evaluate(() => window.zelloraRun('type Zoë Łódź'))).startsWith('error'));
  // The name was drawn in the step that took it: a font it needed would be on its way now.
  await until(page, (s, was) => s.leaderboard.name !== was, was);
  await frames(page);
  assert.ok(await page.evaluate(() => [...document.fonts].every((f) => f.status === 'unloaded' || f.unicodeRange.includes('U+20-7E'))),
    'no full font is loading for a Latin name');
  assert.deepEqual(fonts.sort(), ['/fonts/DejaVuSans-Bold-subset.ttf', '/fonts/DejaVuSans-subset.ttf'],
    'the game\'s screens and a Latin name need the subsets only');
  // Cyrillic is outside the subsets: the full font is fetched for it.
  assert.ok(!(await page.evaluate(() => window.zelloraRun('type Жора'))).startsWith('error'));
  await page.waitForFunction(() => [...document.fonts].some((f) => f.status === 'loaded' && !f.unicodeRange.includes('U+20-7E')), null, { timeout: 5000 });
  assert.ok(fonts.some((f) => /DejaVuSans(-Bold)?\.ttf$/.test(f)), `the full font was fetched (${fonts})`);
  assert.match((await state(page)).leaderboard.name, /Жора$/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a Japanese browser gets the game in Japanese with its small font before the first frame; the settings switch to Korean at once; a Japanese name brings its script', async () => {
  const context = await browser.newContext({ ...phone, locale: 'ja-JP' });
  await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
  const fetched = [];
  context.on('request', (r) => { if (/\/(fonts|locale)\//.test(r.url())) fetched.push(new URL(r.url()).pathname); });
  const { page, problems } = await openPhone(context);
  assert.equal((await state(page)).language, 'ja');
  const got = (end) => fetched.some((f) => f.endsWith(end));
  assert.ok(got('/locale/ja.mo') && got('/fonts/cjk/ui-ja.woff2'), `${fetched}`);
  assert.ok(await page.evaluate(() => [...document.fonts].some((f) => f.family === 'ZelloraCJK' && f.status === 'loaded')));
  assert.ok(!fetched.some((f) => f.includes('/names-')), 'no slice of the scripts before a name needs one');
  // The settings panel's language switch steps on to Korean: its catalogue and font come at once.
  for (const line of ['tap ShowSettings', 'tap NextLanguage', 'tap CloseSettings'])
    assert.ok(!(await page.evaluate((l) => window.zelloraRun(l), line)).startsWith('error'), line);
  await page.waitForFunction(() => window.zelloraState().language === 'ko', null, { timeout: 5000 });
  await page.waitForFunction(() => [...document.fonts].some((f) => f.family === 'ZelloraCJK' && f.status === 'loaded'), null, { timeout: 5000 });
  assert.ok(got('/locale/ko.mo') && got('/fonts/cjk/ui-ko.woff2'), `${fetched}`);
  await loseGame(page);
  assert.ok(!(await page.evaluate(() => window.zelloraRun('type 櫻井さくら'))).startsWith('error'));
  await page.waitForFunction(() => [...document.fonts].some((f) => f.family === 'ZelloraCJKNames' && f.status === 'loaded'), null, { timeout: 10000 });
  assert.match((await state(page)).leaderboard.name, /櫻井さくら$/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the name field takes what is typed into the page, accents (dropped) and backspaces included', async () => {
  const context = await browser.newContext(phone);
  // A player who has finished the tutorial before.
  await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
  const { page, problems, touch } = await openPhone(context);
  await loseGame(page);
  let s = await state(page);
  assert.equal(s.shown.InputRanking, true);
  // A phone opens its keyboard only for a focus given inside the tap's own event (iOS: the
  // finger's let-go). The field is tapped with the element unfocused, as when the entry opened
  // by itself or the player put the keyboard away: the first tap focuses the field in the
  // game, the second finds it focused there already.
  assert.ok(s.geometry.nameField, 'the state tells where the name field is');
  await page.evaluate(() => {
    window.inTouch = null;
    for (const type of ['touchstart', 'touchend']) {
      window.addEventListener(type, () => { window.inTouch = type; }, true);
      window.addEventListener(type, () => { window.inTouch = null; });
    }
    document.getElementById('zellora-name').addEventListener('focus', () => { window.focusedIn = window.inTouch ?? 'a later frame'; });
  });
  const field = await toCss(page, s.geometry.nameField);
  for (const tap of ['first', 'second']) {
    await page.evaluate(() => { document.activeElement?.blur(); window.focusedIn = 'never'; });
    await finger(touch, 'touchStart', field);
    await frames(page);
    await finger(touch, 'touchEnd', field);
    await page.waitForFunction(() => window.focusedIn !== 'never', null, { polling: 'raf', timeout: 5000 }).catch(() => {});
    assert.equal(await page.evaluate(() => window.focusedIn), 'touchend', `the ${tap} tap focuses the element as the finger lifts`);
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'zellora-name');
  }
  // The field is edited through the page's own <input>: a tap on it focuses the element.
  const before = s.leaderboard.name;
  assert.ok(!(await page.evaluate(() => window.zelloraRun('type '))).startsWith('error'));
  await nameFocused(page);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'zellora-name');
  await page.keyboard.type('Zoë 12p');
  await until(page, (s, want) => s.leaderboard.name === want, before + 'Zoe 12p');
  s = await state(page);
  // Typed keys are text, not the game's keys; the field drops accents as they come, as on
  // the desktop.
  assert.equal(s.leaderboard.name, before + 'Zoe 12p', 'typed keys are text, not the game\'s keys');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await until(page, (s, want) => s.leaderboard.name === want, before + 'Zoe 1');
  assert.equal((await state(page)).leaderboard.name, before + 'Zoe 1');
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

// Our leaderboard service on a free loopback port, answering the page's origin only.
async function startService(dir, origin, extra = []) {
  const keys = { gameId: '5e0c1a7d9b3f4e2a8c6d0b19', secretKey: 'webKey7', privateKey: 'webPv6' };
  await writeFile(join(dir, 'service.json'), JSON.stringify({ leaderboard: { baseUrl: 'http://127.0.0.1:1', ...keys } }));
  const binary = fileURLToPath(new URL('../../build/server/zellora-leaderboard', import.meta.url));
  const service = spawn(binary, ['--config', join(dir, 'service.json'), '--db', join(dir, 'scores.db'),
    '--listen', '127.0.0.1:0', '--allow-origin', origin, ...extra], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  service.stderr.on('data', (d) => { log += d; });
  const url = await new Promise((ok, fail) => {
    let out = '';
    service.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/^listening on (\S+)$/m);
      if (m) ok(m[1]);
    });
    service.on('exit', (code) => fail(new Error(`the leaderboard service ended (${code}): ${log}`)));
  });
  return { url, keys, log: () => log, stop: () => new Promise((ok) => { service.once('exit', ok); service.kill(); }) };
}

test('a lost game\'s score goes to the leaderboard service over fetch and comes back in the table', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'zellora-page-'));
  let settings = '{}';
  const page2 = await serveSite(siteDir, { '/zellora.config.json': () => settings });
  let service, context;
  try {
    service = await startService(dir, new URL(page2.url).origin);
    context = await browser.newContext(phone);
    settings = JSON.stringify({ leaderboard: { baseUrl: service.url, ...service.keys, timeoutSeconds: 5 } });
    await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
    const { page, problems } = await openPhone(context, page2.url);
    const sent = [];
    page.on('request', (r) => { if (r.url().startsWith(service.url)) sent.push(new URL(r.url()).pathname); });
    await loseGame(page);
    const score = (await state(page)).score;
    assert.ok(score > 0);
    const board = async (want) => {
      await page.waitForFunction((w) => {
        const s = window.zelloraState();
        return !s.shown.loading && eval(w);
      }, `(${want})`, { timeout: 10000, polling: 50 }).catch(() => {});
      return (await state(page)).leaderboard;
    };

    // The day's table comes first, then the all-time one, both from the empty service.
    let shown = await board('s.leaderboard.periodInteractable');
    assert.deepEqual(shown, { day: 'TODAY', rows: [], name: '', sendInteractable: true, periodInteractable: true, checked: false });
    assert.ok(!(await page.evaluate(() => window.zelloraRun('tap AllTime'))).startsWith('error'));
    shown = await board('s.leaderboard.day === "ALLTIME" && s.leaderboard.periodInteractable');
    assert.deepEqual(shown.rows, []);
    assert.equal(shown.sendInteractable, true);

    // A name typed with accents is sent without them, and the table that comes back holds it.
    assert.ok(!(await page.evaluate(() => window.zelloraRun('type '))).startsWith('error'));
    await nameFocused(page);
    await page.keyboard.type('Zoë Đặng');
    assert.ok(!(await page.evaluate(() => window.zelloraRun('tap PutHighScore'))).startsWith('error'));
    shown = await board('s.leaderboard.rows.length > 0');
    assert.deepEqual(shown.rows, [{ rank: 1, name: 'Zoe Dang', score }], service.log());
    assert.equal(shown.name, 'Zoe Dang');
    assert.deepEqual(sent.filter((p) => p === '/point/save2'), ['/point/save2'], 'the score went once');
    assert.ok(sent.includes('/point/get2'));
    assert.match(service.log(), /point\/save2/);
    assert.deepEqual(problems, []);
  } finally {
    await context?.close();
    await service?.stop();
    await page2.close();
    await rm(dir, { recursive: true, force: true });
  }
});

// The first waiting piece that fits at the first cell where it fits (slots in order, rows
// from the top, columns from the left), as the scripted runs' steady player plays.
function nextMove(s) {
  for (let slot = 0; slot < s.tray.length; ++slot) {
    const piece = s.tray[slot];
    if (!piece.waiting) continue;
    const squares = [];
    piece.cells.forEach((row, r) => [...row].forEach((ch, c) => { if (ch === '1') squares.push([r, c]); }));
    for (let row = 7; row >= 0; --row)
      for (let col = 0; col < 8; ++col)
        if (squares.every(([r, c]) => row - r >= 0 && col + c < 8 && s.board[(row - r) * 8 + col + c] === null))
          return `place ${slot + 1} ${row} ${col}`;
  }
  return null;
}

test('the daily game is dealt from the service\'s seed over fetch, sent when lost, and ranked as the service checked it', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'zellora-page-'));
  await writeFile(join(dir, 'secret'), 'page-test-secret-0123456789abcdef\n');
  let settings = '{}';
  const page2 = await serveSite(siteDir, { '/zellora.config.json': () => settings });
  let service, context;
  try {
    service = await startService(dir, new URL(page2.url).origin, ['--daily-secret-file', join(dir, 'secret')]);
    context = await browser.newContext(phone);
    settings = JSON.stringify({ leaderboard: { baseUrl: service.url, ...service.keys, timeoutSeconds: 5 } });
    await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
    const { page, problems } = await openPhone(context, page2.url);
    const run = async (line) => {
      const out = await page.evaluate((l) => window.zelloraRun(l), line);
      assert.ok(!out.startsWith('error'), `${line}: ${out}`);
    };
    await run('frames 5');
    await run('tap Daily');
    await page.waitForFunction(() => window.zelloraState().daily.active, null, { timeout: 10000, polling: 50 });
    let s = await state(page);
    assert.equal(s.shown.Home, false);
    for (let n = 0; n < 400; ++n) {
      const move = nextMove(s);
      if (!move) break;
      await run(move);
      s = await state(page);
    }
    assert.ok(s.shown.NoSpace, 'the daily game is lost');
    const score = s.score;
    await run('wait 2.1');
    await page.waitForFunction(() => {
      const t = window.zelloraState();
      return t.daily.saved && t.leaderboard.day === 'DAILY' && t.leaderboard.rows.length > 0;
    }, null, { timeout: 15000, polling: 50 });
    s = await state(page);
    assert.deepEqual(s.daily.saved, { day: s.daily.day, name: 'Player', score, rank: 1 }, service.log());
    assert.deepEqual(s.leaderboard.rows, [{ rank: 1, name: 'Player', score, own: true }]);
    assert.equal(s.leaderboard.checked, true);
    assert.equal(s.daily.pending, 0);
    assert.match(service.log(), /daily\/save.*200/);
    assert.deepEqual(problems, []);
  } finally {
    await context?.close();
    await service?.stop();
    await page2.close();
    await rm(dir, { recursive: true, force: true });
  }
});

test('a leaderboard the page may not read, or one that never answers, leaves the game playing', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'zellora-page-'));
  let settings = '{}';
  const page2 = await serveSite(siteDir, { '/zellora.config.json': () => settings });
  // Takes requests and never answers them.
  const silent = createServer(() => {});
  await new Promise((ok) => silent.listen(0, '127.0.0.1', ok));
  let service;
  try {
    service = await startService(dir, 'http://127.0.0.1:9');  // another page's origin only
    const cases = [
      { name: 'origin not allowed', url: service.url, timeoutSeconds: 5 },
      { name: 'no answer in time', url: `http://127.0.0.1:${silent.address().port}`, timeoutSeconds: 1 },
    ];
    for (const c of cases) {
      settings = JSON.stringify({ leaderboard: { baseUrl: c.url, ...service.keys, timeoutSeconds: c.timeoutSeconds } });
      const context = await browser.newContext(phone);
      await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
      const { page, problems } = await openPhone(context, page2.url);
      await loseGame(page);
      // The day's table is asked for as the panel opens; it ends as a failure, in time.
      await page.waitForFunction(() => window.zelloraState().leaderboard.periodInteractable, null, { timeout: 8000 });
      const s = await state(page);
      assert.deepEqual(s.leaderboard.rows, [], c.name);
      assert.equal(s.shown.loading, false, c.name);
      assert.equal(s.shown.InputRanking, true, c.name);
      // The game goes on: a new game starts from the panel.
      assert.ok(!(await page.evaluate(() => window.zelloraRun('tap GameManager.Replay'))).startsWith('error'));
      await until(page, (s) => !s.shown.InputRanking && s.tray.some((t) => t.waiting));
      assert.equal((await state(page)).area, 'main', c.name);
      // What went wrong is only the browser's own word on the refused request.
      assert.ok(problems.length > 0, c.name);
      assert.deepEqual(problems.filter((p) => !p.startsWith('console:') && !p.includes(c.url)), [], c.name);
      await context.close();
    }
    assert.doesNotMatch(service.log(), /point\/save2/);
  } finally {
    await service?.stop();
    silent.closeAllConnections();
    await new Promise((ok) => silent.close(ok));
    await page2.close();
    await rm(dir, { recursive: true, force: true });
  }
});

// Resolves once the page's service worker is active and answers the page's requests.
const controlled = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() =>
  navigator.serviceWorker.controller || new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok)))
  .then(() => true));

test('after one visit the page opens and plays with no network, and says when it was updated', async () => {
  const own = await serveSite(siteDir);
  const context = await browser.newContext(phone);
  await context.addInitScript(() => { if (!sessionStorage.getItem('seen')) localStorage.setItem('zellora.version', 'v-0ld'); sessionStorage.setItem('seen', 1); });
  const { page, touch } = await openPhone(context, own.url);
  assert.match(await page.locator('#notice').textContent(), /updated/, 'a new build says so once');
  assert.equal(await page.locator('#notice').isVisible(), true);
  assert.ok(await controlled(page));

  own.offline();
  await load(page, true, own.url);
  assert.equal(await page.locator('#failed').isVisible(), false);
  assert.ok(await page.evaluate(() => document.elementFromPoint(195, 422).id === 'canvas'), 'the game is on top');
  assert.equal(await page.locator('#notice').isVisible(), false, 'the same build says nothing');
  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap Play'))).startsWith('error'));
  await until(page, (s) => s.shown.hand);
  assert.equal((await state(page)).area, 'tutorial');
  await dragPiece(page, touch, 0, [27, 28, 29]);
  assert.equal((await state(page)).score, 63, 'the first tutorial step is played offline');
  // The touch opened the sound; the music comes from the kept copy.
  await page.waitForFunction(() => Object.values(Module.zelAudio.voices).some((v) => v.loop && v.src), null, { timeout: 5000 });
  await context.close();
  await own.close();
});

// A mouse let go outside the browser's window sends the page no mouseup: the page hears
// of it at the next move with the button up. The press is broken off there, as in the
// window: a mouseup that comes late, over the banner it started on, is no tap on it, and
// a held piece does not follow the cursor with the button up.
test('a press whose release the page never heard is broken off: no tap later, no piece on the cursor', async () => {
  const context = await browser.newContext({ viewport: { width: 414, height: 736 } });
  const { page, problems, touch: cdp } = await openPhone(context);
  const mouse = (type, p, buttons) => cdp.send('Input.dispatchMouseEvent',
    { type, x: p.x, y: p.y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left', buttons, clickCount: 1 });
  const outside = { x: 207, y: 780 };

  // From the banner out of the window; back over the banner with the button up; then the
  // late mouseup.
  const banner = await toCss(page, [540, 1920 - 75]);
  await mouse('mousePressed', banner, 1);
  await mouse('mouseMoved', { x: banner.x, y: 733 }, 1);
  await mouse('mouseMoved', outside, 1);
  await mouse('mouseMoved', banner, 0);
  await mouse('mouseReleased', banner, 0);
  await frames(page, 4);
  assert.equal((await state(page)).shown.Ranking, false, 'the banner did not take a tap');
  await mouse('mousePressed', banner, 1);
  await mouse('mouseReleased', banner, 0);
  await until(page, (s) => s.shown.Ranking);
  assert.equal((await state(page)).shown.Ranking, true, 'a tap on the banner still opens what it shows');
  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap CloseRankPanel'))).startsWith('error'));

  // A tutorial piece carried out of the window and let go there goes home.
  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap Play'))).startsWith('error'));
  await until(page, (s) => s.shown.hand);
  let s = await state(page);
  const slot = s.tray.findIndex((t) => t.waiting);
  assert.ok(slot >= 0, 'a tutorial piece waits in the tray');
  const from = await toCss(page, s.geometry.slots[slot]), over = await toCss(page, s.geometry.cells[27]);
  await mouse('mousePressed', from, 1);
  for (let k = 1; k <= 4; ++k) await mouse('mouseMoved', { x: from.x + (over.x - from.x) * k / 4, y: from.y + (over.y - from.y) * k / 4 }, 1);
  await frames(page);
  assert.equal((await state(page)).tray[slot].home, false, 'the piece is held');
  await mouse('mouseMoved', outside, 1);
  await mouse('mouseMoved', over, 0);
  await until(page, (s, slot) => s.tray[slot].home, slot);
  s = await state(page);
  assert.equal(s.tray[slot].home, true, 'the piece went home');
  assert.deepEqual(s.hover, [], 'and shows on no cells');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a file that fails to load says so, and Try again starts the game', async () => {
  for (const [file, says] of [['**/zellora.wasm', /could not load the game/], ['**/DejaVuSans-Bold-subset.ttf', /could not load its letters/]]) {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.route(file, (r) => r.abort());
    await page.goto(site.url);
    await page.locator('#failed').waitFor({ state: 'visible', timeout: 20000 });
    assert.match(await page.locator('#why').textContent(), says, file);
    await page.unroute(file);
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
    assert.equal(await page.locator('#failed').isVisible(), false, `${file}: playing after the retry`);
    assert.ok(await page.evaluate(() => document.elementFromPoint(195, 422).id === 'canvas'), 'the game is on top');
    await context.close();
  }
});

test('the music stops while the page is hidden or left and comes back on return; a clip that failed is fetched again', async () => {
  // Without the service worker, whose keeping of the files would fetch the music first.
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  let refused = 0;
  await context.route('**/backGround.ogg', (r) => (refused++ === 0 ? r.abort() : r.continue()));
  const { page, touch } = await openPhone(context);
  const sound = () => page.evaluate(() => ({
    state: Module.zelAudio.ctx.state,
    music: Object.values(Module.zelAudio.voices).some((v) => v.loop && v.src),
  }));
  await finger(touch, 'touchStart', { x: 20, y: 420 });
  await finger(touch, 'touchEnd', { x: 20, y: 420 });
  await page.waitForFunction(() => Object.values(Module.zelAudio.voices).some((v) => v.loop && v.src), null, { timeout: 8000 });
  assert.ok(refused >= 2, 'the music was asked for again after it failed');
  assert.deepEqual(await sound(), { state: 'running', music: true });
  const hidden = (on) => page.evaluate((on) => {
    Object.defineProperty(document, 'hidden', { value: on, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: on ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, on);
  for (const [leave, back] of [[() => hidden(true), () => hidden(false)],
    [() => page.evaluate(() => window.dispatchEvent(new Event('blur'))), () => page.evaluate(() => window.dispatchEvent(new Event('focus')))]]) {
    await leave();
    await page.waitForFunction(() => Module.zelAudio.ctx.state === 'suspended', null, { timeout: 3000 });
    await back();
    await page.waitForFunction(() => Module.zelAudio.ctx.state === 'running', null, { timeout: 3000 });
  }
  assert.deepEqual(await sound(), { state: 'running', music: true });
  await context.close();
});

test('redrawing only what changed leaves the canvas as a whole redraw paints it', async () => {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  await context.addInitScript(() => localStorage.setItem('zellora.prefs', '{"HighScore": 1}'));
  const { page, problems, touch } = await openPhone(context);
  const keep = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    window.kept = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  });
  // The colour values (red, green, blue) of the canvas that differ from the kept ones by more than 2.
  const differing = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < now.length; ++i) if (i % 4 !== 3 && Math.abs(now[i] - window.kept[i]) > 2) ++n;
    return n;
  });
  // Frames that change a little after the pause panel closes (which redraws all): a piece
  // dragged about and put back, one placed (hover, preview, score label).
  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap Play'))).startsWith('error'));
  await quiet(page);
  for (const line of ['key P', 'wait 0.6', 'key P', 'wait 0.6']) await page.evaluate((l) => window.zelloraRun(l), line);
  await quiet(page);
  const s = await state(page);
  const from = await toCss(page, s.geometry.slots[1]);
  await finger(touch, 'touchStart', from);
  for (let k = 1; k <= 20; ++k) {
    await finger(touch, 'touchMove', { x: from.x + 60 * Math.sin(k / 3), y: from.y - 12 * k });
    await frames(page, 1);
  }
  await finger(touch, 'touchMove', from);
  await finger(touch, 'touchEnd', from);
  await quiet(page);
  assert.ok(!(await page.evaluate(() => window.zelloraRun('shape 1 1 2'))).startsWith('error'));
  await until(page, (s) => s.tray[0].waiting && s.tray[0].colour === 2);
  await dragPiece(page, touch, 0, [36]);
  await quiet(page);
  await keep();
  // A whole redraw of the same frame.
  await page.evaluate(() => Module._zel_fonts_changed());
  await quiet(page);
  const differ = await differing();
  assert.equal(differ, 0, `${differ} colour values differ between the partly redrawn canvas and a whole redraw`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('with a notch the canvas keeps inside the safe area, and a touch still takes the piece under the finger', async () => {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  const page = await context.newPage();
  const touch = await context.newCDPSession(page);
  await touch.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await load(page, false);
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.top, r.bottom]; });
  assert.deepEqual(box, [47, 844 - 34], 'the canvas lies between the insets');
  assert.ok(!(await page.evaluate(() => window.zelloraRun('tap Play'))).startsWith('error'));
  await until(page, (s) => s.shown.hand);
  // The first tray piece's place on the page, from the canvas' own corner.
  const at = await page.evaluate(() => {
    const s = window.zelloraState(), c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    const sc = Math.min(c.width / 1080, c.height / 1920), [x, y] = s.geometry.slots[0];
    return { x: r.left + ((c.width - 1080 * sc) / 2 + x * sc) / devicePixelRatio, y: r.top + ((c.height - 1920 * sc) / 2 + y * sc) / devicePixelRatio };
  });
  await finger(touch, 'touchStart', at);
  await frames(page);
  assert.equal((await state(page)).tray[0].home, false, 'the piece under the finger is lifted');
  await finger(touch, 'touchEnd', at);
  await context.close();
});
