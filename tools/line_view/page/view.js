// The line view: every panel is drawn anew for the shown km range (wheel or
// keys to zoom, drag or arrows to pan, the range box). The marks along the
// line are drawn once (AlongMarks) and only set in place; the step panels'
// lines too, drawn again only at another detail (LineDetail); the other
// marks go as one piece of markup (Markup); the texts go
// through KeptTexts, which moves a text drawn before rather than making it
// again; the labels are placed by Labels so that none overlaps another or a
// mark, in the order of their chainages.
// LineView(data, kept) draws one compile's data into the page; what it
// returns gives what a later compile should keep (kept(): the range and the
// picked diagnostic) and takes this drawing away (dispose()), so that serve
// draws a new compile in place.
'use strict';
const LineView = (data, kept = null) => {
  const { kSvg, kLeft, kColour, kSeverity, kPanels } = Look;
  // Every listener goes with the drawing.
  const ended = new AbortController();
  const on = (target, type, listener, options = {}) => target.addEventListener(type, listener, Object.assign({ signal: ended.signal }, options));
  const cellCount = LineData.prepare(data);
  const svg = document.getElementById('view');
  const range = new ShownRange.Range(data.length, kLeft);
  // A diagnostic picked before stays picked when the new compile still has it.
  const picked = { diagnostic: kept && kept.picked ? data.diagnostics.findIndex((d) => d.text === kept.picked.text && d.at === kept.picked.at) : -1 };

  // A text's drawn length, measured on a canvas (no layout).
  const measurer = document.createElement('canvas').getContext('2d');
  const font = getComputedStyle(svg).fontFamily;
  let measuredSize = null;
  const fit = new TextFit.Fit((content, size) => {
    if (measuredSize !== size) { measurer.font = `${size}px ${font}`; measuredSize = size; }
    return measurer.measureText(content).width;
  });

  // The picture's layers: what each redraw makes anew (drawing), the marks
  // and lines kept along the line clipped to the panels' width (alongClip),
  // the texts kept from one redraw to the next (textLayer).
  const drawing = document.createElementNS(kSvg, 'g');
  const alongClip = document.createElementNS(kSvg, 'g');
  const textLayer = document.createElementNS(kSvg, 'g');
  const texts = new KeptTexts.Layer(textLayer);
  const c = {
    data, svg, on, range, picked, fit, texts, cellCount,
    markup: new Markup.Writer(),
    byRank: LineData.byRank(data.diagnostics, kSeverity),
    // A text of the picture, named by `key` so that the next redraw can keep it.
    text: (key, x0, y0, content, size, attrs = {}) => texts.put('plain', key, x0, y0, content, Object.assign({ 'font-size': size }, attrs)),
    show: (from, to, quiet) => show(from, to, quiet),
    draw: (quiet) => draw(quiet),
    dragged: () => controls.dragged(),
  };
  const panels = Panels.drawer(c), plan = PlanPanel.drawer(c);
  const controls = Controls.follow(c);
  c.pointer = Pointer.follow(c);
  const lists = Lists.make(c);

  const defs = document.createElementNS(kSvg, 'defs');
  defs.innerHTML = '<clipPath id="along-clip"><rect/></clipPath>';
  const clipRect = defs.querySelector('rect');
  alongClip.setAttribute('clip-path', 'url(#along-clip)');
  svg.append(defs, drawing, alongClip, textLayer);
  // The step panels' lines and the fastest run over the speed limits (in
  // the speed panel's metres and km/h), each in metres and values, drawn at
  // the detail the range needs and placed by its panel's transform.
  const lineOf = ({ xs, ys }, finest, attrs) => {
    const element = document.createElementNS(kSvg, 'path');
    Object.entries(Object.assign({ fill: 'none', 'vector-effect': 'non-scaling-stroke' }, attrs)).forEach(([k, v]) => element.setAttribute(k, v));
    alongClip.appendChild(element);
    return { element, detail: new LineDetail.Line(xs, ys, finest), d: null };
  };
  c.stepLines = new Map([data.cells.gradient, data.cells.speed, data.cells.adhesion].map((runs) =>
    [runs, lineOf(LineDetail.stepPoints(runs, cellCount, LineData.kCell), LineData.kCell, { stroke: kColour.line, 'stroke-width': 1.6 })]));
  if (data.run) {
    const { from, step, speeds } = data.run, last = from + (speeds.length - 1) * step;
    const points = { xs: speeds.map((v, k) => Math.min(from + k * step, last)), ys: speeds };
    c.runLine = lineOf(points, step, { stroke: kColour.run, 'stroke-width': 1.3, class: 'fastest-run' });
  }
  // The marks kept along the line, by kind: their rows in the panels.
  const [boardsTop, boardsHeight] = kPanels.boards, [objectsTop, objectsHeight] = kPanels.objects;
  const base = objectsTop + objectsHeight - 6;  // the objects panel's foot, as Panels' objects() has it
  const alongGroup = document.createElementNS(kSvg, 'g');
  alongClip.appendChild(alongGroup);
  c.along = new AlongMarks.Layer(alongGroup, [
    { kind: 'tunnel', list: data.tunnels, start: (t) => t.start, end: (t) => t.end, y: () => base - 6, h: 6, least: 1, look: { fill: kColour.tunnel } },
    { kind: 'curve', list: data.curves, start: (t) => t.start, end: (t) => t.end, y: (t) => (t.right ? base - 20 : base - 16), h: 4, least: 1.5, look: { fill: kColour.curve } },
    { kind: 'slowdown', list: data.slowdowns, start: (s) => s.start, end: (s) => s.end, y: () => base - 40, h: 10, least: 2, opacity: 0.6, look: { fill: kColour.slowdown } },
    { kind: 'signal', list: data.signals, at: (s) => s.at, y: () => base - 44, h: 20, bar: 2.5, look: { stroke: kColour.signal } },
    { kind: 'sign', list: data.signs, at: (s) => s.at, y: () => base - 27, h: 6, bar: 2, look: { stroke: kColour.sign } },
    { kind: 'station', list: data.stations, at: (s) => s.at, y: () => base - 58, h: 58, bar: 2.5, look: { stroke: kColour.station } },
    { kind: 'speed-board', list: data.boards, at: (b) => b.at, y: () => boardsTop + boardsHeight - 14, h: 10, bar: 2, look: { stroke: '#333' } },
  ]);
  svg.insertAdjacentHTML('beforeend', '<rect id="hover-box" class="hover-box" x="0" y="0" width="0" height="0" visibility="hidden"/>');

  // The marks kept along the line show inside the panels' width only.
  let clipped = null;  // the clip's width and height as last set
  function clipAlong(height) {
    if (clipped && clipped[0] === range.right - kLeft && clipped[1] === height) return;
    clipped = [range.right - kLeft, height];
    Object.entries({ x: kLeft, y: 0, width: range.right - kLeft, height }).forEach(([k, v]) => clipRect.setAttribute(k, v));
  }
  let size = null;  // the picture's size, read again when the window's changes
  // `quiet`: the picture only, not the range it shows in the form.
  function draw(quiet = false) {
    if (!size) size = [svg.clientWidth, svg.clientHeight];
    const [width, height] = size;
    range.right = Math.max(kLeft + 300, width - 20);
    c.markup.begin('<defs><pattern id="unread" width="8" height="8" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">' +
                   '<rect width="8" height="8" fill="#f1f1f1"/><line x1="0" y1="0" x2="0" y2="8" stroke="#bbb" stroke-width="3"/></pattern></defs>');
    clipAlong(height);
    c.along.place(range.from, range.to, kLeft, range.right);
    panels.grid();
    plan();
    panels.stepPanels();
    panels.unreadParts();
    panels.boards();
    panels.objects();
    panels.diagnosticsRow();
    // Set only when it changes: a new viewBox, even an equal one, lays every text out again.
    const viewBox = `0 0 ${width} ${height}`;
    if (svg.getAttribute('viewBox') !== viewBox) svg.setAttribute('viewBox', viewBox);
    drawing.innerHTML = c.markup.take();
    texts.finish();
    if (!quiet) controls.tellRange();
  }

  function show(from, to, quiet = false) {
    range.set(from, to);
    draw(quiet);
  }

  on(window, 'resize', () => { size = null; draw(); });
  if (kept) show(kept.from, kept.to);
  else draw();
  lists.markPicked(picked.diagnostic);

  // While the browser is idle after the first picture, the picture is drawn
  // at a few nearer ranges and back, in one go each time, so nothing of it
  // shows and the form is left alone: the script engine then has the drawing
  // code compiled before the first wheel step, which would otherwise take
  // about twice as long. It stops at the author's first key, click or wheel.
  const warmRanges = [0.8, 0.64, 0.5];
  let authorActed = false;
  for (const type of ['pointerdown', 'keydown', 'wheel', 'input'])
    on(window, type, () => { authorActed = true; }, { capture: true, passive: true });
  const warm = () => {
    if (authorActed || warmRanges.length === 0) return;
    const [from, to] = [range.from, range.to], part = warmRanges.shift(), middle = (from + to) / 2;
    show(middle - (middle - from) * part, middle + (to - middle) * part, true);
    range.from = from;
    range.to = to;
    draw(true);
    requestIdleCallback(warm);
  };
  if (window.requestIdleCallback && !kept) requestIdleCallback(warm);

  return {
    kept: () => ({ from: range.from, to: range.to, picked: data.diagnostics[picked.diagnostic] || null }),
    dispose: () => {
      ended.abort();
      authorActed = true;
      svg.replaceChildren();
      svg.removeAttribute('viewBox');
      c.pointer.tip.remove();
      lists.dispose();
    },
  };
};
