// The page's screen-reader view in Debian's chromium: the accessibility tree holds the
// board as a grid, the tray as a list and the controls as named buttons; axe-core finds no
// violation; the view is built only when asked for; a scripted game says the same words as
// the headless game; and a player who reads nothing but the accessibility tree plays a
// whole game to game over by keys.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const siteDir = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const dataDir = fileURLToPath(new URL('../data/', import.meta.url));
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
let site, browser;

before(async () => {
  site = await serveSite(siteDir);
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
});
after(async () => {
  await browser?.close();
  await site?.close();
});

async function open(query = '?reader=1') {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(site.url + query);
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
  return { context, page, problems, cdp: await context.newCDPSession(page) };
}

// Two animation frames: the key's frame has run and the view has taken its words.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
// The next animation frame: the game's frame, asked for before this one, has run first.
const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));

// The accessibility tree as a screen reader gets it: each node's role, name, states and
// children, with the text of the static texts below it.
async function tree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (n) => {
    if (n.role?.value === 'StaticText') return n.name?.value ?? '';
    return (n.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join('');
  };
  const prop = (n, name) => (n.properties || []).find((p) => p.name === name)?.value?.value;
  const view = (n) => ({ role: n.role?.value, name: n.name?.value || text(n), focused: prop(n, 'focused') === true,
    pressed: prop(n, 'pressed'), node: n });
  const all = nodes.filter((n) => !n.ignored).map(view);
  const kids = (v, role) => (v.node.childIds || []).map((id) => byId.get(id)).filter((n) => n && !n.ignored)
    .map(view).filter((k) => !role || k.role === role);
  const one = (role, name) => all.find((v) => v.role === role && (!name || v.name === name));
  const grid = one('grid', 'Board'), list = one('list', 'Pieces'), log = one('log', 'Announcements');
  return {
    buttons: all.filter((v) => v.role === 'button'),
    board: grid ? kids(grid, 'row').map((row) => kids(row, 'gridcell').map((c) => c.name)) : null,
    pieces: list ? kids(list, 'listitem').map((i) => i.name.replace(/^• /, '')) : null,
    heard: log ? kids(log).map((p) => p.name) : null,
  };
}

async function axe(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

test('the tree holds the controls, the board and the tray, and axe finds no violation', async () => {
  const { context, page, problems, cdp } = await open();
  await frames(page);
  let t = await tree(cdp);
  const names = t.buttons.map((b) => b.name);
  for (const name of ['Play', 'Rank', 'Rate', 'Music', 'Sound', 'Stats', 'Settings'])
    assert.ok(names.includes(name), `home button "${name}" in ${JSON.stringify(names)}`);
  assert.equal(t.buttons.find((b) => b.name === 'Music').pressed, 'true', 'the music switch says it is on');
  assert.equal(t.board, null, 'no board behind the home screen');
  assert.deepEqual(await axe(page), [], 'home screen');

  // The ring's control is the focused button.
  await page.keyboard.press('Enter');
  await frames(page);
  t = await tree(cdp);
  assert.deepEqual(t.buttons.filter((b) => b.focused).map((b) => b.name), ['Play']);
  await page.keyboard.press('Enter');
  await frames(page);
  await frames(page);
  t = await tree(cdp);
  assert.equal(t.board.length, 8, 'eight rows');
  for (const row of t.board) assert.equal(row.length, 8, 'eight cells a row');
  // The tutorial's top row: three cells of one colour (drawn at random), named with its pattern.
  const colours = ['red dot', 'green triangle', 'blue upright bars', 'yellow plus', 'purple frame', 'orange cross',
    'pink ring', 'jade flat bars'];
  const top = t.board[0];
  assert.deepEqual(top.map((w) => (w === 'empty' ? '.' : '#')).join(''), '...###..', JSON.stringify(top));
  assert.ok(colours.includes(top[3]) && top[4] === top[3] && top[5] === top[3], JSON.stringify(top));
  assert.deepEqual(t.pieces, ['Piece 1: line, 1 high, 3 wide', 'Piece 2: placed', 'Piece 3: placed']);
  assert.equal(t.buttons[0]?.name, 'Pause', 'the pause button first, in reading order');
  for (const b of t.buttons) assert.ok(b.name.trim(), `every button has a name: ${JSON.stringify(t.buttons.map((x) => x.name))}`);
  assert.ok(t.heard.includes('New pieces: line, 1 high, 3 wide.'), JSON.stringify(t.heard));
  assert.deepEqual(await axe(page), [], 'the board');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the view is built only when asked for: Spoken cues in settings builds it, and turning it off removes it', async () => {
  const { context, page, problems } = await open('');
  const reader = () => page.evaluate(() => !!document.getElementById('zellora-reader'));
  await frames(page);
  assert.equal(await reader(), false);
  await page.evaluate(() => { window.zelloraRun('tap ShowSettings'); window.zelloraRun('tap ToggleCues'); });
  await frames(page);
  assert.equal(await reader(), true);
  assert.equal((await page.evaluate(() => window.zelloraState())).look.spokenCues, true);
  await page.evaluate(() => window.zelloraRun('tap ToggleCues'));
  await frames(page);
  assert.equal(await reader(), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a scripted game's announcements are the headless game's, word for word", async () => {
  const { context, page, problems } = await open();
  // Everything the log is given, even what later leaves it, through the view's closing and
  // building again.
  await page.evaluate(() => {
    window.heard = [];
    // The view is put in the page before its log gets its lines, so each line comes as an addition.
    const take = (n) => {
      if (n.nodeType === 1 && n.tagName === 'P' && n.parentElement?.getAttribute('role') === 'log') window.heard.push(n.textContent);
    };
    document.querySelectorAll('[role=log] > p').forEach(take);
    new MutationObserver((list) => { for (const m of list) m.addedNodes.forEach(take); })
      .observe(document.body, { childList: true, subtree: true });
  });
  const script = (await readFile(dataDir + 'cues-game.txt', 'utf8')).split('\n').filter((l) => l.trim());
  for (const line of script) {
    if (line.trim() === 'cues') continue;  // the page's view takes the words itself
    const out = await page.evaluate((l) => window.zelloraRun(l), line);
    assert.ok(!out.startsWith('error'), `${line}: ${out}`);
  }
  await frames(page);
  const want = (await readFile(dataDir + 'cues-game.words', 'utf8')).split('\n').filter((l) => l.trim());
  const heard = await page.evaluate(() => window.heard);
  if (process.env.SHOW) console.log(heard);
  assert.deepEqual(heard, want);
  assert.deepEqual(problems, []);
  await context.close();
});

// The player: it hears the log and reads the tree, and nothing else. It lifts each waiting
// piece, walks it over every place of the board, remembers what each place was said to be,
// and lets go where the tutorial wants it (the most lines cleared), later where the game
// ends soonest (the first place that clears nothing). A refused place is crossed out; a
// piece that fits nowhere is put back and the next one tried.
test('a player who reads only the tree and the log plays a whole game to game over by keys', { timeout: 900000 }, async () => {
  const { context, page, problems, cdp } = await open();
  let heardBefore = [];
  // The sentences added since the last look: the log drops its oldest lines, so the new ones
  // are what follows the longest end of the last log that starts the new one.
  async function hear() {
    const now = (await tree(cdp)).heard || [];
    let keep = 0;
    for (let s = 0; s <= heardBefore.length; ++s) {
      const tail = heardBefore.slice(s);
      if (tail.every((l, i) => now[i] === l)) { keep = tail.length; break; }
    }
    heardBefore = now;
    return now.slice(keep);
  }
  let presses = 0;
  async function press(key) {
    ++presses;
    await page.keyboard.press(key);
    await frame(page);
    return hear();
  }
  const place = /^Row (\d), column (\d): (.*)\.$/;
  const where = (lines) => {
    for (const l of lines.slice().reverse()) { const m = place.exec(l); if (m) return { row: +m[1], column: +m[2], words: m[3] }; }
    return null;
  };
  const linesCleared = (words) => {
    const m = /clears (.*)/.exec(words);
    return m ? m[1].split(/,| and /).filter((s) => s.trim()).length : 0;
  };

  // The home screen: the first Enter shows the ring on Play, the tree says so; Enter presses it.
  await press('Enter');
  let t = await tree(cdp);
  assert.equal(t.buttons.find((b) => b.focused)?.name, 'Play');
  await press('Enter');
  for (let k = 0; k < 5; ++k) await frames(page);
  await hear();

  let placements = 0, over = null;
  const refused = new Set();
  for (let turn = 0; turn < 200 && !over; ++turn) {
    t = await tree(cdp);
    const waiting = (t.pieces || []).map((p, i) => [i + 1, p]).filter(([, p]) => !p.endsWith('placed'));
    assert.ok(waiting.length > 0, `pieces to play in ${JSON.stringify(t.pieces)}`);
    let moved = false;
    for (const [slot] of waiting) {
      let lines = await press(String(slot));
      let at = where(lines);
      assert.ok(lines.some((l) => l.startsWith(`Lifted piece ${slot}:`)), `lifting ${slot}: ${JSON.stringify(lines)}`);
      // To the top-left, then row by row, left to right, noting every place's words.
      const seen = new Map([[`${at.row},${at.column}`, at.words]]);
      const walk = async (key) => {
        const got = where(await press(key));
        if (!got) return false;  // at the edge: nothing said
        at = got;
        seen.set(`${at.row},${at.column}`, at.words);
        return true;
      };
      while (await walk('ArrowUp'));
      while (await walk('ArrowLeft'));
      for (let down = true; down;) {
        while (await walk('ArrowRight'));
        down = await walk('ArrowDown');
        if (down) while (await walk('ArrowLeft'));
        else break;
      }
      // The tutorial's three pieces go where the most lines clear (the tutorial asks for
      // that); then the player hurries to the end: the first place that clears nothing.
      const clears = placements < 3 ? -1 : 1;
      const candidates = [...seen].filter(([key, words]) => words.startsWith('fits') && !refused.has(`${slot}@${key}`))
        .sort((a, b) => clears * (linesCleared(a[1]) - linesCleared(b[1])));
      if (candidates.length === 0) { await press('Escape'); continue; }
      const [row, column] = candidates[0][0].split(',').map(Number);
      while (at.row > row) await walk('ArrowUp');
      while (at.row < row) await walk('ArrowDown');
      while (at.column > column) await walk('ArrowLeft');
      while (at.column < column) await walk('ArrowRight');
      lines = await press('Enter');
      for (let k = 0; k < 3 && !lines.some((l) => /^(Placed|Does not fit)/.test(l)); ++k) {
        await frames(page);
        lines = lines.concat(await hear());
      }
      if (lines.some((l) => l.startsWith('Does not fit there'))) { refused.add(`${slot}@${row},${column}`); moved = true; break; }
      assert.ok(lines.some((l) => l.startsWith('Placed')), `placing ${slot} at ${row},${column}: ${JSON.stringify(lines)}`);
      ++placements;
      moved = true;
      over = lines.find((l) => l.startsWith('Game over'));
      break;
    }
    // The game's end comes a moment after the last placement; new pieces at once. Looked
    // for at every frame, for up to four seconds.
    for (const end = Date.now() + 4000; !over && Date.now() < end;) {
      over = (await hear()).find((l) => l.startsWith('Game over'));
      if (over || (moved && (await tree(cdp)).pieces?.some((p) => !p.endsWith('placed')))) break;
      await frame(page);
    }
  }
  assert.match(over || '', /^Game over\. Score \d+, best \d+\.$/, `the game ended after ${placements} placements`);
  assert.ok(placements >= 4, `${placements} placements: the tutorial's and the main game's`);
  if (process.env.SHOW) console.log(`${placements} placements, ${presses} keys`);
  assert.deepEqual(problems, []);
  await context.close();
});
