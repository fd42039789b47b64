// The page's screen-reader view: a small document beside the canvas that a screen reader
// reads - the screen's controls as buttons, the board as a grid of 8 rows of 8 cells, the
// tray as a list and a live log of the game's announcements. Built only while the game asks
// for it (the settings' "Spoken cues" switch, or the address' ?reader=1) and gone when it
// stops; the game sends the view's words after each frame that changed them (WebMain.cpp).
(function () {
  'use strict';
  const kKeptCues = 40;  // older announcements leave the log, so it never grows without end
  let root = null, parts = null, sent = {}, syncing = false, viewportWas = null;

  function el(tag, attrs, text) {
    const e = document.createElement(tag);
    for (const k in attrs || {}) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function build() {
    const style = el('style', {}, [
      // Out of sight but read: the canvas shows the game, the focus ring shows the focus.
      '#zellora-reader { position: fixed; left: 0; top: 0; width: 1px; height: 1px; overflow: hidden;',
      '  clip-path: inset(50%); white-space: nowrap; color: #fff; background: #1b1f3a; }',
      '#zellora-reader button { color: #fff; background: #1b1f3a; }',
    ].join('\n'));
    style.id = 'zellora-reader-style';
    document.head.appendChild(style);
    root = el('section', { id: 'zellora-reader', 'aria-label': 'The game in words' });
    root.appendChild(el('h2', {}, 'The game in words'));
    parts = {
      status: el('p', {}),
      cues: el('div', { role: 'log', 'aria-live': 'polite', 'aria-label': 'Announcements' }),
      controls: el('section', { 'aria-label': 'Controls' }),
      board: el('div', { role: 'grid', 'aria-label': 'Board', 'aria-readonly': 'true', 'aria-rowcount': '8', 'aria-colcount': '8' }),
      tray: el('ul', { 'aria-label': 'Pieces' }),
    };
    for (let r = 0; r < 8; ++r) {
      const row = el('div', { role: 'row', 'aria-rowindex': String(r + 1) });
      for (let c = 0; c < 8; ++c) row.appendChild(el('div', { role: 'gridcell', 'aria-colindex': String(c + 1) }, 'empty'));
      parts.board.appendChild(row);
    }
    for (const k of ['status', 'cues', 'controls', 'board', 'tray']) root.appendChild(parts[k]);
    // Keys on these buttons go on to the game, which presses the control its ring is on
    // (the focused one) and keeps the browser from pressing it a second time.
    (document.querySelector('main') || document.body).appendChild(root);
    // The canvas says nothing to a screen reader; this view speaks for it.
    document.getElementById('canvas')?.setAttribute('aria-hidden', 'true');
    // A player who reads may also zoom.
    const viewport = document.querySelector('meta[name=viewport]');
    if (viewport) {
      viewportWas = viewport.getAttribute('content');
      viewport.setAttribute('content', 'width=device-width, initial-scale=1, viewport-fit=cover');
    }
    sent = {};
  }

  function showControls(list) {
    const box = parts.controls;
    // Another screen: new buttons, so a screen reader never hears one button turn into another.
    const labels = JSON.stringify(list.map(function (c) { return c.label; }));
    if (labels !== sent.labels) box.replaceChildren();
    sent.labels = labels;
    while (box.children.length > list.length) box.lastChild.remove();
    while (box.children.length < list.length) {
      const b = el('button', { type: 'button' });
      b.addEventListener('click', function () {
        const i = Array.prototype.indexOf.call(box.children, b);
        if (i >= 0) Module._zel_reader_press(i);
      });
      b.addEventListener('focus', function () {
        if (syncing) return;
        const i = Array.prototype.indexOf.call(box.children, b);
        if (i >= 0) Module._zel_reader_focus(i);
      });
      box.appendChild(b);
    }
    list.forEach(function (c, i) {
      const b = box.children[i];
      const label = c.field ? c.label + (c.value ? ': ' + c.value : '') : c.label;
      if (b.textContent !== label) b.textContent = label;
      if (c.on === undefined) b.removeAttribute('aria-pressed');
      else b.setAttribute('aria-pressed', c.on ? 'true' : 'false');
    });
  }

  // The DOM focus goes where the game's focus ring is.
  function followFocus(list) {
    const i = list.findIndex(function (c) { return c.focused; });
    if (i < 0) return;
    const b = parts.controls.children[i];
    if (document.activeElement === b) return;
    syncing = true;
    b.focus({ preventScroll: true });
    syncing = false;
  }

  window.zelloraReader = {
    update: function (text) {
      const d = JSON.parse(text);
      if (!root) build();
      for (const line of d.cues) parts.cues.appendChild(el('p', {}, line));
      while (parts.cues.children.length > kKeptCues) parts.cues.firstChild.remove();
      const board = JSON.stringify(d.board), tray = JSON.stringify(d.tray), controls = JSON.stringify(d.controls);
      if (sent.playing !== d.playing) {
        parts.board.hidden = parts.tray.hidden = !d.playing;
        sent.playing = d.playing;
      }
      if (sent.status !== d.status) parts.status.textContent = sent.status = d.status || '';
      if (sent.board !== board && d.board.length === 8) {
        d.board.forEach(function (row, r) {
          row.forEach(function (words, c) {
            const cell = parts.board.children[r].children[c];
            if (cell.textContent !== words) cell.textContent = words;
          });
        });
        sent.board = board;
      }
      if (sent.tray !== tray) {
        parts.tray.replaceChildren.apply(parts.tray, d.tray.map(function (t) { return el('li', {}, t); }));
        sent.tray = tray;
      }
      if (sent.controls !== controls) {
        showControls(d.controls);
        sent.controls = controls;
      }
      followFocus(d.controls);
    },
    close: function () {
      if (!root) return;
      root.remove();
      document.getElementById('zellora-reader-style')?.remove();
      document.getElementById('canvas')?.removeAttribute('aria-hidden');
      root = parts = null;
      const viewport = document.querySelector('meta[name=viewport]');
      if (viewport && viewportWas !== null) viewport.setAttribute('content', viewportWas);
    },
  };
})();
