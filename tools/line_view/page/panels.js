// The view's panels along the line: the km axis with its grid, the step
// panels (gradient, speed, adhesion) with the parts a reading never reached,
// the boards' lane, the objects with their labels' lanes and the
// diagnostics row. Panels.drawer(c) draws them into c.markup and c.texts for
// the range c.range shows.
'use strict';
const Panels = (() => {
  const { kLeft, kLineHeight, kColour, kSeverity, kPanels } = Look;
  const { f1, rect } = Markup;

  function drawer(c) {
    const { data, range: r } = c;
    const m = c.markup;
    const text = c.text;

    // What a lane's label says of an object of each kind (made only for the
    // labels placed), and its colour.
    const kLabels = {
      board: { colour: kColour.board, name: (b) => b.speeds.join(' '), words: (b) => b.speeds.map(String) },
      slowdown: { colour: kColour.slowdown, name: (s) => `${s.speed} km/h` },
      signal: { colour: kColour.signal, name: (s) => LineData.boardChainage(s.at) },
      sign: { colour: kColour.sign, name: (s) => s.text },
      station: { colour: kColour.station, name: (s) => s.name, tail: (s) => (s.time ? `  ${s.time}` : '') },
    };
    // Vertical labels in one lane above their marks, in chainage order, with
    // leaders; the count of the labels left out at the nearest placed one.
    function lane(name, items, top, height, size) {
      const thickness = kLineHeight * size;
      const boxes = Labels.laneBoxes(items.map((it) => it.x + 0.3 * size), thickness, top, height, 2, 8 * thickness, kLeft - 30, r.right + 15);
      const counts = Labels.leftOutCounts(items.map((it) => it.x), boxes.map((b) => (b ? 0 : -1)));
      const leaders = [];
      items.forEach((it, k) => {
        if (boxes[k]) leaders.push(`M${f1(it.x)} ${it.top}V${top + height + 8}L${f1(boxes[k].x + boxes[k].w - 0.65 * size)} ${top + height + 2}`);
      });
      m.el('path', { class: 'leaders', d: leaders.join(''), fill: 'none', stroke: '#999', 'stroke-width': 0.7 });
      // The lane is turned as a whole, so its texts share one style.
      c.texts.set(name, { class: 'lane', transform: 'rotate(-90)', 'font-size': size });
      items.forEach((it, k) => {
        const box = boxes[k];
        if (!box) return;
        const base = box.x + box.w - 0.3 * size;
        const look = kLabels[it.kind];
        const tail = (look.tail ? look.tail(it.o) : '') + (counts[k] ? ` +${counts[k]}` : '');
        const label = look.words ? c.fit.fittedWords(look.words(it.o), tail, size, height) : c.fit.fitted(look.name(it.o), tail, size, height);
        c.texts.put(name, `${it.kind} ${it.o.key}`, -(top + height), base, label, { fill: look.colour, class: 'label', 'data-rec': it.o.rec ?? -1 });
      });
    }

    const title = (name, [top]) => text(name, kLeft, top - 5, name, 12, { 'font-weight': 'bold', fill: '#333' });
    const frame = ([top, height]) => m.el('rect', { x: kLeft, y: top, width: r.right - kLeft, height, fill: 'none', stroke: '#bbb' });

    function stepPanel(name, allRuns, panel) {
      const [top, height] = panel;
      frame(panel);
      title(name, panel);
      const runs = LineData.shownRuns(allRuns, c.cellCount, r.from, r.to);
      let lo = 0, hi = 0;
      for (const run of runs) { lo = Math.min(lo, run.value); hi = Math.max(hi, run.value); }
      if (hi - lo < 1) hi = lo + 1;
      const y = (v) => (top + height - 5 - (v - lo) / (hi - lo) * (height - 12)).toFixed(1);
      const ticks = [lo, hi];
      const step = LineData.niceStep((hi - lo) / 3);
      for (let v = Math.ceil(lo / step) * step; v < hi; v += step) ticks.push(v);
      const boxes = ticks.map((v) => [{ x: kLeft - 40, y: Number(y(v)) - 6, w: 34, h: 12 }]);
      Labels.place(boxes).forEach((k, i) => {
        if (k < 0) return;
        m.el('line', { x1: kLeft - 3, x2: r.right, y1: y(ticks[i]), y2: y(ticks[i]), stroke: '#eee' });
        text(`${name} ${ticks[i]}`, kLeft - 6, Number(y(ticks[i])) + 4, String(Math.round(ticks[i])), 10, { 'text-anchor': 'end' });
      });
      // The line in metres and values, at the detail the range needs, set in place.
      const k = (r.right - kLeft) / (r.to - r.from), ky = -(height - 12) / (hi - lo);
      const place = `matrix(${k} 0 0 ${ky} ${kLeft - r.from * k} ${top + height - 5 - lo * ky})`;
      const metresPerPixel = (r.to - r.from) / (r.right - kLeft);
      for (const line of [c.stepLines.get(allRuns), allRuns === data.cells.speed && c.runLine]) {
        if (!line) continue;
        const d = line.detail.path(r.from, r.to, metresPerPixel);
        if (d !== line.d) { line.element.setAttribute('d', d); line.d = d; }
        line.element.setAttribute('transform', place);
      }
    }

    function stepPanels() {
      stepPanel('pendenza (‰)', data.cells.gradient, kPanels.gradient);
      stepPanel('velocita (km/h)', data.cells.speed, kPanels.speed);
      stepPanel('aderenza (%)', data.cells.adhesion, kPanels.adhesion);
    }

    // The cells of a panel past the stop of the reading (their values were
    // never filled in): shaded, said, with a tooltip.
    function unreadPart(from, panel, what, labels, shown = 'non letto') {
      if (from < 0) return;
      from *= LineData.kCell;
      if (!r.visible(from, data.length)) return;
      const a = r.clampX(r.x(from)), b = r.clampX(r.x(data.length));
      const [top, height] = panel;
      const words = `${what} da km ${(from / 1000).toFixed(2)}: la lettura si è fermata a un errore`;
      m.mark('unread', { rec: -1, words }, a, top, Math.max(1, b - a), height, rect(a, top, Math.max(1, b - a), height), { fill: 'url(#unread)' });
      const label = c.fit.fitted(shown, '', 11, b - a - 8);
      if (label) labels.push(() => text(what, a + 4, top + 14, label, 11, { fill: '#555', 'font-weight': 'bold', class: 'label' }));
    }

    function unreadParts() {
      const labels = [];
      unreadPart(data.unreadFrom.speed, kPanels.speed, 'velocita non letta', labels);
      unreadPart(data.unreadFrom.adhesion, kPanels.adhesion, 'aderenza non letta', labels);
      // The train description's objects from where its values stop may not have
      // been read either: those of the records after the error were not (the
      // records before it were, wherever they stand).
      const objectsFrom = Math.min(...[data.unreadFrom.speed, data.unreadFrom.adhesion].filter((cell) => cell >= 0));
      if (Number.isFinite(objectsFrom)) unreadPart(objectsFrom, kPanels.objects, 'oggetti forse non letti', labels, 'forse non letti');
      m.flush('unread');
      labels.forEach((label) => label());
    }

    function grid() {
      const step = LineData.niceStep((r.to - r.from) / 10);
      const [axisTop] = kPanels.axis, bottom = kPanels.objects[0] + kPanels.objects[1];
      const ticks = [];
      for (let at = Math.ceil(r.from / step) * step; at <= r.to; at += step) ticks.push(at);
      const labels = ticks.map((at) => { const s = (at / 1000).toString(); const w = s.length * 7; return [{ x: r.x(at) - w / 2, y: axisTop + 6, w, h: 13 }]; });
      const chosen = Labels.place(labels, [{ x: kLeft - 24, y: axisTop + 6, w: 18, h: 13 }]);
      m.open('g', { class: 'grid' });
      ticks.forEach((at, i) => {
        const px = r.x(at).toFixed(1);
        m.el('path', { d: `M${px} ${axisTop} V${bottom}`, stroke: '#e4e4e4' });
        m.el('path', { d: `M${px} ${axisTop} v5`, stroke: '#333' });
        if (chosen[i] >= 0) text(`km ${at}`, r.x(at), axisTop + 17, (at / 1000).toString(), 11, { 'text-anchor': 'middle' });
      });
      m.close('g');
      m.el('line', { x1: kLeft, x2: r.right, y1: axisTop, y2: axisTop, stroke: '#333' });
      text('km', kLeft - 6, axisTop + 17, 'km', 11, { 'text-anchor': 'end' });
    }

    function boards() {
      const [top, height] = kPanels.boards;
      frame(kPanels.boards);
      title('indicatori_vmax (km/h)', kPanels.boards);
      const items = [];
      for (const b of r.thinned(data.boards, (b) => b.at)) items.push({ kind: 'board', o: b, x: r.x(b.at), top: top + height - 14 });
      lane('boards', items, top + 4, height - 30, 10);
    }

    function objects() {
      const [top, height] = kPanels.objects;
      const base = top + height - 6;
      frame(kPanels.objects);
      title('oggetti lungo la linea', kPanels.objects);
      // The warnings' triangles keep their size at every zoom, so they are
      // drawn anew; the other marks are kept along the line (AlongMarks).
      for (const w of r.thinned(data.warnings, (w) => w.at))
        m.mark('warning', w, r.x(w.at) - 5, base - 52, 10, 9, `M${f1(r.x(w.at))} ${base - 52}l-5 9h10z`, { fill: kColour.slowdown });
      m.flush('warning');
      const lower = [];
      for (const s of r.thinnedStretches(data.slowdowns)) if (r.visible(s.start)) lower.push({ kind: 'slowdown', o: s, x: r.x(s.start), top: base - 40 });
      for (const s of r.thinned(data.signals, (s) => s.at)) lower.push({ kind: 'signal', o: s, x: r.x(s.at), top: base - 44 });
      for (const s of r.thinned(data.signs, (s) => s.at)) lower.push({ kind: 'sign', o: s, x: r.x(s.at), top: base - 24 });
      lower.sort((a, b) => a.x - b.x);
      lane('lower', lower, base - 160, 96, 9);
      const upper = [];
      for (const s of r.thinned(data.stations, (s) => s.at)) upper.push({ kind: 'station', o: s, x: r.x(s.at), top: base - 58 });
      lane('stations', upper, top + 6, base - 176 - top - 6, 11);
    }

    // Errors are drawn last, over warnings, over notes; a diagnostic without a
    // chainage has a mark of its own at the start of the row.
    const fileLevel = c.byRank.filter((i) => data.diagnostics[i].at === null);
    function diagnosticsRow() {
      const [top, height] = kPanels.diagnostics;
      frame(kPanels.diagnostics);
      text('diagnostica', kLeft - 6, top + 15, 'diagnostica', 11, { 'text-anchor': 'end', 'font-weight': 'bold' });
      for (const i of c.byRank.slice().reverse()) {
        const d = data.diagnostics[i];
        const colour = kSeverity[d.severity].colour;
        const attrs = { class: `mark diagnostic ${d.severity}${c.picked.diagnostic === i ? ' picked' : ''}`, 'data-diagnostic': i, 'data-tip': d.text, fill: colour };
        if (d.at === null) {
          const k = fileLevel.indexOf(i);
          m.el('rect', Object.assign(attrs, { class: attrs.class + ' file-level', x: kLeft + 4 + Math.min(k, 20) * 7, y: top + 4, width: 6, height: height - 8 }));
        } else if (r.visible(d.at)) {
          m.el('path', Object.assign(attrs, { d: `M${r.x(d.at).toFixed(1)} ${top + 3} l-6 ${height - 6} h12 z`, stroke: 'white', 'stroke-width': 0.5 }));
        }
      }
    }

    return { grid, stepPanels, unreadParts, boards, objects, diagnosticsRow };
  }

  return { drawer };
})();
