// The plan of the shown stretch, turned so that the whole line runs left to
// right: the line through the points it needs, its tunnels, signals and
// stations, and the stations' names placed clear of the line and its marks.
// PlanPanel.drawer(c) draws it into c.markup and c.texts.
'use strict';
const PlanPanel = (() => {
  const { kLeft, kLineHeight, kColour, kPanels } = Look;
  const { f1, rect } = Markup;

  // The path through the points `indices` (on the screen by sx, sy); with
  // `along`, called every 3 px of it.
  function planPath(indices, sx, sy, along) {
    let px = sx(indices[0]), py = sy(indices[0]), sinceSample = 3;
    let d = `M${f1(px)} ${f1(py)}`;
    for (let k = 1; k < indices.length; ++k) {
      const qx = sx(indices[k]), qy = sy(indices[k]);
      if (along) {
        const length = Math.hypot(qx - px, qy - py);
        let t = 3 - sinceSample;
        for (; t <= length; t += 3) along(px + (qx - px) * t / length, py + (qy - py) * t / length);
        sinceSample = length - (t - 3);
      }
      d += ` L${f1(qx)} ${f1(qy)}`;
      px = qx;
      py = qy;
    }
    return d;
  }

  function drawer(c) {
    const { data, range: r, markup: m, text } = c;
    const shape = new PlanShape.Shape(data.plan);

    return function plan() {
      const [top, height] = kPanels.plan;
      const right = r.right;
      m.el('rect', { x: kLeft, y: top, width: right - kLeft, height, fill: 'none', stroke: '#bbb' });
      text('pianta della linea', kLeft + 6, top + 16, 'pianta della linea', 13, { fill: '#555' });
      if (shape.length < 2) return;
      const first = Math.max(0, shape.index(r.from) - 1), last = shape.index(r.to);
      if (last <= first) return;
      const { minU, maxU, minV, maxV } = shape.bounds(first, last);
      const scale = Math.min((right - kLeft - 80) / Math.max(maxU - minU, 1), (height - 90) / Math.max(maxV - minV, 1));
      const cu = (minU + maxU) / 2, cv = (minV + maxV) / 2, mx = (kLeft + right) / 2, my = top + height / 2 + 8;
      const sx = (i) => mx + (shape.u[i] - cu) * scale, sy = (i) => my - (shape.v[i] - cv) * scale;
      const pointAt = (at) => { const i = Math.min(Math.max(shape.index(at), first), last); return [sx(i), sy(i)]; };
      // Drawn through the points that keep it within a third of a pixel of the whole line.
      const needed = (a, b) => shape.needed(a, b, 0.3 / scale);
      // What labels must leave free: the line and its marks (a bitmap, for
      // they are many), the panel's title and the labels placed (boxes).
      const marks = new Labels.Raster(kLeft, top, right - kLeft, height);
      const labels = new Labels.Taken([{ x: kLeft + 6, y: top + 4, w: 130, h: 16 }]);
      const taken = { add: (b) => labels.add(b), hits: (b) => marks.hits(b) || labels.hits(b) };
      const line = planPath(needed(first, last), sx, sy, (px, py) => marks.add({ x: px - 1.5, y: py - 1.5, w: 3, h: 3 }));
      for (const t of data.tunnels.filter((t) => r.visible(t.start, t.end))) {
        const a = Math.max(first, shape.index(Math.max(t.start, r.from)) - 1), b = Math.min(last, shape.index(Math.min(t.end, r.to)));
        if (b <= a) continue;
        const { minU: u0, maxU: u1, minV: v0, maxV: v1 } = shape.bounds(a, b);
        const bx = mx + (u0 - cu) * scale, by = my - (v1 - cv) * scale, w = (u1 - u0) * scale, h = (v1 - v0) * scale;
        m.mark('plan-tunnel', t, bx - 3, by - 3, w + 6, h + 6,
               planPath(needed(a, b), sx, sy), { fill: 'none', stroke: kColour.tunnel, 'stroke-width': 6, 'stroke-opacity': 0.55 });
      }
      m.flush('plan-tunnel');
      m.el('path', { class: 'plan-line', d: line, fill: 'none', stroke: '#222', 'stroke-width': 2 });
      for (const s of r.thinned(data.signals, (s) => s.at)) {
        const [px, py] = pointAt(s.at);
        marks.add({ x: px - 3, y: py - 3, w: 6, h: 6 });
        m.mark('plan-signal', s, px - 3, py - 3, 6, 6, rect(px - 3, py - 3, 6, 6), { fill: kColour.signal });
      }
      m.flush('plan-signal');
      const stations = r.thinned(data.stations, (s) => s.at);
      const places = stations.map((s) => pointAt(s.at));
      stations.forEach((s, k) => {
        const [px, py] = places[k];
        marks.add({ x: px - 5, y: py - 5, w: 10, h: 10 });
        m.mark('plan-station', s, px - 5, py - 5, 10, 10,
               `M${f1(px - 4.5)} ${f1(py)}a4.5 4.5 0 1 0 9 0a4.5 4.5 0 1 0 -9 0z`, { fill: 'white', stroke: kColour.station, 'stroke-width': 2.2 });
      });
      m.flush('plan-station');
      const room = kLineHeight * 10;
      const candidates = stations.map((s, k) => {
        const [px, py] = places[k];
        const w = c.fit.measure(`${s.name} +99`, 10);
        const boxes = [];
        for (const d of [7, 20, 34, 50])
          for (const [dx, dy] of [[1, -1], [-1, -1], [1, 1], [-1, 1]])
            boxes.push({ x: dx > 0 ? px + d * 0.7 : px - d * 0.7 - w, y: dy < 0 ? py - d - room : py + d, w, h: room, px, py });
        return boxes.filter((b) => b.x > kLeft + 2 && b.x + b.w < right - 2 && b.y > top + 2 && b.y + b.h < top + height - 2);
      });
      const chosen = Labels.place(candidates, taken);
      const counts = Labels.leftOutCounts(stations.map((s) => s.at), chosen);
      stations.forEach((s, k) => {
        if (chosen[k] < 0) return;
        const b = candidates[k][chosen[k]];
        const lx = Math.min(Math.max(b.px, b.x), b.x + b.w), ly = b.y + b.h / 2 < b.py ? b.y + b.h : b.y;
        if (Math.hypot(lx - b.px, ly - b.py) > 12) m.el('line', { x1: b.px.toFixed(1), y1: b.py.toFixed(1), x2: lx.toFixed(1), y2: ly.toFixed(1), stroke: '#9fb3d9', 'stroke-width': 0.7 });
        text(`station ${s.key}`, b.x, b.y + 9.5, s.name + (counts[k] ? ` +${counts[k]}` : ''), 10, { fill: kColour.station, class: 'label plan-label', 'data-rec': s.rec ?? -1 });
      });
    };
  }

  return { drawer };
})();
