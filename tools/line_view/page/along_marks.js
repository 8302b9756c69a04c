// Marks along the line, in metres, set in place at each redraw by their
// group's transform: a zoom or a pan moves and stretches them. Strokes keep
// their width on the screen. Only the marks over the shown range are
// drawn, and at wide ranges marks less than a pixel apart are drawn as one
// (bars by the first of each pixel, stretches joined), which covers the
// same pixels from far fewer shapes. Which mark is under the pointer is
// found from the objects themselves, by chainage.
//
// A kind: { kind, list, y(o), h, and either at(o) with a bar's stroke
// width `bar`, or start(o), end(o) with the least width `least` in pixels
// that a short stretch is drawn with; `look`: the path's attributes }.
'use strict';
const AlongMarks = (() => {
  const kSvg = 'http://www.w3.org/2000/svg';
  const kReach = 3;  // how near the pointer must come to a mark, in pixels
  const kMargin = 4;  // pixels beyond each end of the range whose marks are drawn

  function path(attrs) {
    const element = document.createElementNS(kSvg, 'path');
    for (const k in attrs) element.setAttribute(k, attrs[k]);
    return element;
  }

  const byStart = (kind) => (kind.at ? kind.at : kind.start);

  // The marks of a kind ({at(o)} or {start(o), end(o)} and y(o), `sorted` by
  // their start) as drawn with marks `width` metres apart taken as one (0:
  // each mark): [{a, b, y}] by a. Bars keep the first of each stretch of
  // `width`; stretches closer than `width` are joined. Also the longest.
  function merged(kind, width) {
    const marks = [];
    const last = new Map();  // y -> the mark drawn last at that height
    let longest = 0;
    for (const o of kind.sorted) {
      const y = kind.y(o), m = last.get(y);
      if (kind.at) {
        const a = kind.at(o);
        if (width > 0 && m && Math.floor(a / width) === Math.floor(m.a / width)) continue;
        const mark = { a, b: a, y };
        marks.push(mark);
        last.set(y, mark);
        continue;
      }
      const a = kind.start(o), b = kind.end(o);
      if (width > 0 && m && a <= m.b + width) {
        m.b = Math.max(m.b, b);
        longest = Math.max(longest, m.b - m.a);
        continue;
      }
      const mark = { a, b, y };
      marks.push(mark);
      last.set(y, mark);
      longest = Math.max(longest, b - a);
    }
    return { marks, starts: Float64Array.from(marks, (m) => m.a), longest };
  }

  class Layer {
    // `group` holds the marks; it is clipped by its parent to the panels.
    constructor(group, kinds) {
      this.group = group;
      this.kinds = kinds.map((kind) => {
        const first = byStart(kind);
        const list = kind.list.slice().sort((a, b) => first(a) - first(b));
        const starts = Float64Array.from(list, first);
        const longest = kind.at ? 0 : list.reduce((n, o) => Math.max(n, kind.end(o) - kind.start(o)), 0);
        return Object.assign({}, kind, { sorted: list, starts, longest, levels: [], shown: [] });
      });
      for (const kind of this.kinds) this.make(kind);
    }

    // The kind's paths, empty until placed.
    make(kind) {
      if (kind.sorted.length === 0) return;
      const look = Object.assign({ class: `mark ${kind.kind}` }, kind.look);
      if (kind.at) {
        kind.paths = [path(Object.assign(look, { 'stroke-width': kind.bar, 'vector-effect': 'non-scaling-stroke' }))];
        this.group.appendChild(kind.paths[0]);
        return;
      }
      // A short stretch keeps its least width by a bar across its middle.
      const both = document.createElementNS(kSvg, 'g');
      if (kind.opacity !== undefined) both.setAttribute('opacity', kind.opacity);
      kind.paths = [path(look), path({ class: 'least-width', fill: 'none', stroke: kind.look.fill, 'stroke-width': kind.least, 'vector-effect': 'non-scaling-stroke' })];
      both.append(...kind.paths);
      this.group.appendChild(both);
    }

    // The kind's marks over from..to at `metresPerPixel`, as path data.
    draw(kind, from, to, metresPerPixel) {
      const level = metresPerPixel < 1 ? 0 : Math.floor(Math.log2(metresPerPixel)) + 1;
      kind.levels[level] ??= merged(kind, level === 0 ? 0 : 2 ** (level - 1));
      const { marks, starts, longest } = kind.levels[level];
      const lo = from - kMargin * metresPerPixel, hi = to + kMargin * metresPerPixel;
      const f = (v) => +v.toFixed(2);
      const parts = [], bars = [];
      for (let i = lowerBound(starts, lo - longest); i < marks.length && marks[i].a <= hi; ++i) {
        const { a, b, y } = marks[i];
        if (b < lo) continue;
        if (kind.at) {
          parts.push(`M${a} ${y}V${y + kind.h}`);
        } else {
          parts.push(`M${a} ${y}H${b}V${y + kind.h}H${a}z`);
          bars.push(`M${f((a + b) / 2)} ${y}V${y + kind.h}`);
        }
      }
      [parts, bars].forEach((d, k) => {
        if (!kind.paths[k]) return;
        const joined = d.join('');
        if (kind.shown[k] !== joined) { kind.paths[k].setAttribute('d', joined); kind.shown[k] = joined; }
      });
    }

    // Shows metres from..to across left..right pixels.
    place(from, to, left, right) {
      this.from = from;
      this.scale = (right - left) / (to - from);
      this.left = left;
      this.right = right;
      this.group.setAttribute('transform', `matrix(${this.scale} 0 0 1 ${left - from * this.scale} 0)`);
      for (const kind of this.kinds) if (kind.paths) this.draw(kind, from, to, 1 / this.scale);
    }

    x(m) { return this.left + (m - this.from) * this.scale; }

    // The mark's box as drawn: a bar 4 px wide, a stretch at least `least`
    // wide, inside the panels.
    box(kind, o) {
      const y = kind.y(o);
      if (kind.at) return { x: this.x(kind.at(o)) - 2, y, w: 4, h: kind.h };
      const clamp = (px) => Math.min(this.right, Math.max(this.left, px));
      const a = clamp(this.x(kind.start(o))), b = clamp(this.x(kind.end(o)));
      return { x: a, y, w: Math.max(kind.least, b - a), h: kind.h };
    }

    // Of the marks within kReach pixels of (px, py), the nearest, then the
    // one whose middle is nearest: { kind, o, x, y, w, h, distance, middle } or null.
    at(px, py) {
      if (px < this.left - kReach || px > this.right + kReach) return null;
      let best = null;
      const metres = (p) => this.from + (p - this.left) / this.scale;
      for (const kind of this.kinds) {
        const lo = metres(px - kReach - Math.max(kind.least || 0, 2)) - kind.longest, hi = metres(px + kReach + 2);
        let i = lowerBound(kind.starts, lo);
        for (; i < kind.starts.length && kind.starts[i] <= hi; ++i) {
          const o = kind.sorted[i];
          const b = this.box(kind, o);
          const distance = Math.hypot(Math.max(b.x - px, 0, px - b.x - b.w), Math.max(b.y - py, 0, py - b.y - b.h));
          if (distance > kReach) continue;
          const middle = Math.hypot(b.x + b.w / 2 - px, b.y + b.h / 2 - py);
          if (best && (distance > best.distance || (distance === best.distance && middle >= best.middle))) continue;
          best = Object.assign(b, { kind: kind.kind, o, distance, middle });
        }
      }
      return best;
    }
  }

  function lowerBound(values, v) {
    let lo = 0, hi = values.length;
    while (lo < hi) { const mid = (lo + hi) >> 1; if (values[mid] < v) lo = mid + 1; else hi = mid; }
    return lo;
  }

  return { Layer, merged };
})();
