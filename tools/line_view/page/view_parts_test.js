// The line view's parts that hold no drawing of their own, checked in node:
// the runs a range shows, the axis steps, the shown range's rules and scale,
// the thinning of close objects, the markup's escaping and marks, and the
// fitting of texts to their room (random cases seeded, so a failure repeats):
// node view_parts_test.js
'use strict';
const fs = require('fs');
const path = require('path');

// A page script defines one object; it is read here as the page reads it.
const load = (file, name) => new Function(fs.readFileSync(path.join(__dirname, file), 'utf8') + `\nreturn ${name};`)();
const LineData = load('line_data.js', 'LineData');
const ShownRange = load('shown_range.js', 'ShownRange');
const Markup = load('markup.js', 'Markup');
const TextFit = load('text_fit.js', 'TextFit');
const LineDetail = load('line_detail.js', 'LineDetail');
const AlongMarks = load('along_marks.js', 'AlongMarks');

const { check, finish } = require('../../../testing/check_tally');
let seed = 20261211;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const json = JSON.stringify;

// The data's runs [value, count] become runs with their first cell; each
// object gets its index as its key.
{
  const data = { cells: { gradient: [[5, 2], [7, 3]], speed: [[80, 5]], adhesion: [[20, 1], [30, 4]] },
                 stations: [{}, {}], signals: [{}], signs: [], slowdowns: [], boards: [{}] };
  const count = LineData.prepare(data);
  check(count === 5, `prepare: ${count} cells, not 5`);
  check(json(data.cells.gradient) === json([{ value: 5, first: 0 }, { value: 7, first: 2 }]) && data.cells.adhesion[1].first === 1,
        `prepare: runs ${json(data.cells)}`);
  check(data.stations[1].key === 1 && data.boards[0].key === 0, 'prepare: objects without their index as key');
}

// The runs of a range are those that hold a cell of it, or the cell just
// beyond either end, and no other: compared with a walk over every run.
for (let t = 0; t < 2000; ++t) {
  const runs = [];
  let first = 0;
  for (let n = 1 + Math.floor(random() * 40); n > 0; --n) {
    runs.push({ value: Math.floor(random() * 100), first });
    first += 1 + Math.floor(random() * (t % 2 ? 3 : 200));
  }
  const cells = first, length = cells * 50;
  const from = random() * length, to = from + random() * (length - from);
  const a = Math.max(0, Math.floor(from / 50) - 1), b = Math.min(cells - 1, Math.ceil(to / 50) + 1);
  const expected = runs.filter((r, k) => r.first <= b && (k + 1 === runs.length ? cells : runs[k + 1].first) > a);
  const got = LineData.shownRuns(runs, cells, from, to);
  check(json(got) === json(expected), `runs ${t}: ${from.toFixed(0)}..${to.toFixed(0)} m gave runs from ${got[0]?.first} (${got.length}), not ${expected[0]?.first} (${expected.length})`);
}

// An axis step is 1, 2 or 5 times a power of ten, the least such at or above the step asked.
for (const [raw, step] of [[1, 1], [1.5, 2], [3, 5], [7, 10], [0.3, 0.5], [120, 200], [2000, 2000], [2001, 5000], [99999, 100000]])
  check(Math.abs(LineData.niceStep(raw) - step) < 1e-12 * step, `niceStep(${raw}) = ${LineData.niceStep(raw)}, not ${step}`);
for (const [m, text] of [[0, '0+000'], [1005, '1+005'], [479850, '479+850'], [12000, '12+000']])
  check(LineData.boardChainage(m) === text, `boardChainage(${m}) = ${LineData.boardChainage(m)}`);
{
  const severity = { error: { rank: 0 }, warning: { rank: 1 }, note: { rank: 2 } };
  const order = LineData.byRank(['note', 'warning', 'error', 'warning', 'error'].map((s) => ({ severity: s })), severity);
  check(json(order) === '[2,4,1,3,0]', `byRank: ${json(order)}`);
}

// The range shown stays inside the line and at least 200 m long, whatever is asked.
for (const [asked, shown] of [[[0, 1000], [0, 1000]], [[-500, 500], [0, 1000]], [[9500, 10500], [9000, 10000]],
  [[4000, 4100], [4000, 4200]], [[-100, 20000], [0, 10000]], [[9950, 9960], [9800, 10000]], [[3000, 2000], [3000, 3200]]]) {
  const r = new ShownRange.Range(10000, 90);
  r.set(...asked);
  check(r.from === shown[0] && r.to === shown[1], `range ${asked} shows ${r.from}..${r.to}, not ${shown}`);
}
{
  const r = new ShownRange.Range(150, 90);
  r.set(20, 60);
  check(r.from === 0 && r.to === 150, `a line shorter than 200 m shows ${r.from}..${r.to}, not all of it`);
}
// Pixels and metres are each other's inverse, and an object is drawn when
// it stands apart from the one drawn before it by at least 2 px.
{
  const r = new ShownRange.Range(100000, 90);
  r.right = 1090;
  r.set(20000, 30000);  // 10 m a pixel
  for (const m of [20000, 24321.5, 30000]) check(Math.abs(r.metreAt(r.x(m)) - m) < 1e-6, `metreAt(x(${m})) = ${r.metreAt(r.x(m))}`);
  check(r.clampX(r.x(10000)) === 90 && r.clampX(r.x(40000)) === 1090, 'clampX lets a mark out of the panels');
  const shown = r.thinned([10, 19990, 20000, 20005, 20019, 20020, 20040, 30000, 30010].map((at) => ({ at })), (o) => o.at).map((o) => o.at);
  check(json(shown) === json([20000, 20020, 20040, 30000]), `thinned: ${json(shown)}`);
  const stretches = r.thinnedStretches([[0, 20010], [20000, 20025], [20030, 20035], [20040, 20060], [30005, 31000]].map(([start, end]) => ({ start, end })));
  check(json(stretches.map((s) => s.end)) === json([20010, 20035, 20060]), `thinnedStretches: ${json(stretches)}`);
}

// Markup: names and texts escaped wherever they stand, numbers and path data
// written as they are; the marks of a kind as one path with all their boxes kept.
{
  const m = new Markup.Writer();
  m.begin('<defs/>');
  const hostile = `<b a="1">'&'</b>`;
  m.el('text', { x: 1.5, 'data-tip': hostile }, hostile);
  m.mark('warning', { at: 5 }, 1, 2, 3, 4, 'M1 2z', { fill: '#fff' });
  m.mark('signal', { at: 6 }, 5, 6, 7, 8, 'M5 6z', {});
  m.mark('warning', { at: 7 }, 9, 10, 11, 12, 'M9 10z', { fill: '#fff' });
  m.flush('warning', 'curve');
  const markup = m.take();
  const escaped = '&lt;b a=&quot;1&quot;&gt;&#39;&amp;&#39;&lt;/b&gt;';
  check(markup === `<defs/><text x="1.5" data-tip="${escaped}">${escaped}</text><path class="mark warning" d="M1 2zM9 10z" fill="#fff"/>`,
        `markup: ${markup}`);
  check(json(m.hits.map((h) => [h.kind, h.o.at, h.x])) === json([['warning', 5, 1], ['signal', 6, 5], ['warning', 7, 9]]), `hits: ${json(m.hits)}`);
  m.flush('signal');
  check(m.take() === '<path class="mark signal" d="M5 6z"/>', 'a kind flushed later loses its marks');
  m.begin('');
  check(m.hits.length === 0, 'a redraw keeps the hits of the one before');
}

// Fitting, with each character as wide as its size: what is given always
// fits its room; the whole text when it fits; the tail kept whole while any
// of the name shows; a board's speeds whole, from the first on.
{
  const fit = new TextFit.Fit((content, size) => content.length * size);
  const width = (s, size) => s.length * size * 1.03;
  const words = ['Borgo', 'Valle', 'Sant\'Ilde', 'X', ''];
  for (let t = 0; t < 3000; ++t) {
    const name = words[t % 5].repeat(1 + Math.floor(random() * 3)), tail = ['', '  12:05', ' +3', '  08:00 +12'][Math.floor(random() * 4)];
    const size = 9 + (t % 3), room = random() * 200;
    const got = fit.fitted(name, tail, size, room);
    check(width(got, size) <= room || got === '', `fitted(${name}, ${tail}, ${size}, ${room.toFixed(1)}) = '${got}' is wider than its room`);
    if (width(name + tail, size) <= room) check(got === name + tail, `fitted(${name}, ${tail}) cut a text that fits: '${got}'`);
    else if (got.length > tail.length + 1 && got.endsWith(tail)) check(name.startsWith(got.slice(0, got.length - tail.length - 1)), `fitted: '${got}' is no cut of '${name}'`);
    const cut = got.indexOf('…');
    if (cut > 0 && name.startsWith(got.slice(0, cut))) check(got.slice(cut + 1) === tail, `fitted(${name}, ${tail}): the tail is cut while the name shows: '${got}'`);
  }
  for (const [room, shown] of [[300, '100 60 30 +2'], [115, '100 60 … +2'], [85, '100 … +2'], [40, '100'], [25, '1…'], [5, '']])
    check(fit.fittedWords(['100', '60', '30'], ' +2', 10, room) === shown, `fittedWords in ${room}: '${fit.fittedWords(['100', '60', '30'], ' +2', 10, room)}', not '${shown}'`);
}

// A line at less detail: of each stretch it keeps the first, the lowest, the
// highest and the last point, in order, so every column of pixels holds the
// line's whole height; a path shows the points over the range asked and the
// one beyond each end, every point while a pixel is under two point steps.
for (let t = 0; t < 300; ++t) {
  const xs = [], ys = [];
  for (let x = 0, n = 20 + Math.floor(random() * 600); n > 0; --n) {
    if (t % 2 === 0 || random() < 0.5) x += 50;  // odd lines: steps, two points at one x
    xs.push(x);
    ys.push(Math.round(random() * 200 - 50));
  }
  const width = 50 * 2 ** (1 + Math.floor(random() * 5));
  const { xs: rx, ys: ry } = LineDetail.reduced(xs, ys, width);
  const stretches = (px, py) => {
    const m = new Map();
    px.forEach((x, k) => {
      const s = m.get(Math.floor(x / width)) || { lo: Infinity, hi: -Infinity, first: py[k] };
      m.set(Math.floor(x / width), Object.assign(s, { lo: Math.min(s.lo, py[k]), hi: Math.max(s.hi, py[k]), last: py[k] }));
    });
    return json([...m]);
  };
  check(stretches(rx, ry) === stretches(xs, ys), `line ${t}: reduced to ${width} m stretches it loses a stretch's first, last, lowest or highest point`);
  let k = 0;
  for (let i = 0; i < rx.length; ++i) { while (k < xs.length && (xs[k] !== rx[i] || ys[k] !== ry[i])) ++k; ++k; }
  check(k <= xs.length, `line ${t}: the reduced points are not the line's, in order`);

  const line = new LineDetail.Line(xs, ys, 50);
  const last = xs[xs.length - 1], from = random() * last, to = from + random() * (last - from) + 1;
  const points = (d) => d.slice(1).split('L').map((p) => p.split(' ').map(Number));
  const fine = points(line.path(from, to, 60));
  const inside = xs.map((x, i) => [x, ys[i]]).filter(([x]) => x > from && x < to);
  check(inside.every(([x, y]) => fine.some(([px, py]) => px === x && py === y)), `line ${t}: a point within ${from.toFixed(0)}..${to.toFixed(0)} m is not drawn at full detail`);
  for (const mpp of [60, 400, 3000]) {
    const drawn = points(line.path(from, to, mpp));
    check(drawn[0][0] <= Math.max(from, xs[0]) && drawn[drawn.length - 1][0] >= Math.min(to, last), `line ${t}: the path at ${mpp} m a pixel leaves ${from.toFixed(0)}..${to.toFixed(0)} m uncovered`);
    check(drawn.length <= 4 * Math.ceil((to - from) / (mpp / 2)) + 8, `line ${t}: ${drawn.length} points drawn for ${((to - from) / mpp).toFixed(0)} pixels`);
  }
  check(line.path(from, to, 400) === line.path(from + 1e-3, to, 400), `line ${t}: the path made again for the same points`);
}
{
  const { xs, ys } = LineDetail.stepPoints([{ value: 5, first: 0 }, { value: -2, first: 3 }, { value: 7, first: 4 }], 10, 50);
  check(json(xs) === '[0,150,150,200,200,500]' && json(ys) === '[5,5,-2,-2,7,7]', `stepPoints: ${json(xs)} ${json(ys)}`);
}

// Marks less than a pixel apart drawn as one: each bar has one drawn at its
// height less than the stretch's width away; stretches joined cover every
// stretch and no gap wider than the width; nothing joined at width 0.
for (let t = 0; t < 300; ++t) {
  const list = Array.from({ length: 1 + Math.floor(random() * 300) }, () => {
    const start = Math.round(random() * 100000);
    return { start, end: start + Math.round(random() * (t % 3 ? 300 : 5000)), right: random() < 0.5 };
  }).sort((a, b) => a.start - b.start);
  const width = [0, 1, 16, 256, 2048][t % 5];
  const bars = AlongMarks.merged({ at: (o) => o.start, y: (o) => (o.right ? 10 : 20), sorted: list }, width);
  check(list.every((o) => bars.marks.some((m) => m.y === (o.right ? 10 : 20) && Math.abs(m.a - o.start) < Math.max(width, 1e-9) && m.a <= o.start)),
        `bars ${t}: a bar has none drawn within ${width} m before it`);
  check(width > 0 || bars.marks.length === list.length, `bars ${t}: ${bars.marks.length} drawn of ${list.length} at full detail`);
  const stretches = AlongMarks.merged({ start: (o) => o.start, end: (o) => o.end, y: (o) => (o.right ? 10 : 20), sorted: list }, width);
  const ys = (o) => (o.right ? 10 : 20);
  check(list.every((o) => stretches.marks.some((m) => m.y === ys(o) && m.a <= o.start && m.b >= o.end)), `stretches ${t}: a stretch is not covered at ${width} m`);
  for (const m of stretches.marks) {
    const own = list.filter((o) => ys(o) === m.y && o.start >= m.a && o.end <= m.b).sort((a, b) => a.start - b.start);
    let reach = m.a, gap = 0;
    for (const o of own) { gap = Math.max(gap, o.start - reach); reach = Math.max(reach, o.end); }
    check(own.length > 0 && own[0].start === m.a && reach === m.b && gap <= width, `stretches ${t}: ${m.a}..${m.b} joins over a gap of ${gap} m at ${width} m`);
  }
  check(stretches.marks.every((m, k) => k === 0 || m.a >= stretches.marks[k - 1].a) && stretches.longest === Math.max(...stretches.marks.map((m) => m.b - m.a)),
        `stretches ${t}: not in order of start, or the longest wrong`);
}

finish('view parts');
