// The view's controls: the wheel zooms about the pointer, a drag pans, keys
// on the picture zoom, pan and step from object to object, and the range
// box shows the km typed. Controls.follow(c) listens on c.svg and the form;
// c.show(from, to) shows a range.
'use strict';
const Controls = (() => {
  const { kLeft, kPanels } = Look;
  const kmText = (m) => String(Math.round(m) / 1000);

  function follow(c) {
    const { data, range: r, svg, on } = c;
    const zoom = (m, f) => c.show(m - (m - r.from) * f, m + (r.to - m) * f);
    const pan = (part) => { const d = (r.to - r.from) * part; c.show(r.from + d, r.to + d); };

    on(svg, 'wheel', (e) => {
      e.preventDefault();
      zoom(r.metreAt(svgX(e)), e.deltaY > 0 ? 1.25 : 0.8);
    }, { passive: false });

    const svgX = (e) => e.clientX - svg.getBoundingClientRect().left;
    let drag = null;
    on(svg, 'mousedown', (e) => { drag = { x: svgX(e), from: r.from, to: r.to, moved: false }; svg.classList.add('dragging'); });
    on(window, 'mouseup', () => { if (drag) svg.classList.remove('dragging'); setTimeout(() => { drag = null; }); });
    on(svg, 'mousemove', (e) => {
      if (!drag || e.buttons !== 1) return;
      const dm = (svgX(e) - drag.x) / (r.right - kLeft) * (drag.to - drag.from);
      if (Math.abs(svgX(e) - drag.x) < 2) return;
      drag.moved = true;
      c.show(drag.from - dm, drag.to - dm);
    });

    // Keys on the picture: + and - zoom about the middle, PageUp and PageDown
    // four times as far, the arrows pan by a fifth, Home shows the whole line,
    // g goes to the range box, n and p step from object to object.
    svg.setAttribute('tabindex', '0');
    svg.setAttribute('aria-label', 'la linea: + e - per lo zoom, PagSu e PagGiù per uno zoom ampio, frecce per spostarsi, ' +
                     'Home per tutta la linea, g per scrivere i km, n e p per passare da un oggetto all\'altro');
    on(svg, 'keydown', (e) => {
      const middle = (r.from + r.to) / 2;
      const action = { '+': () => zoom(middle, 0.8), '=': () => zoom(middle, 0.8), '-': () => zoom(middle, 1.25),
                       PageUp: () => zoom(middle, 0.25), PageDown: () => zoom(middle, 4), g: () => fromBox.select(),
                       n: () => stepObject(1), p: () => stepObject(-1),
                       ArrowLeft: () => pan(-0.2), ArrowRight: () => pan(0.2), Home: () => c.show(0, data.length) }[e.key];
      if (!action) return;
      e.preventDefault();
      action();
    });

    // The range box: both km given, the second past the first.
    const fromBox = document.getElementById('from-km'), toBox = document.getElementById('to-km');
    for (const b of [fromBox, toBox]) { b.step = 'any'; b.min = '0'; b.required = true; on(b, 'input', () => b.setCustomValidity('')); }
    on(document.getElementById('range'), 'submit', (e) => {
      e.preventDefault();
      const a = fromBox.valueAsNumber * 1000, b = toBox.valueAsNumber * 1000;
      if (!(b > a)) { toBox.setCustomValidity('il secondo km deve superare il primo'); toBox.reportValidity(); return; }
      c.show(a, b);
    });
    on(document.getElementById('whole-line'), 'click', () => c.show(0, data.length));

    // Every object from the keyboard, in chainage order: shown, boxed, its record told.
    const stepped = [['station', data.stations], ['signal', data.signals], ['sign', data.signs], ['speed-board', data.boards],
      ['slowdown', data.slowdowns], ['warning', data.warnings], ['tunnel', data.tunnels], ['curve', data.curves]]
      .flatMap(([kind, list]) => list.map((o) => ({ kind, o, start: o.at ?? o.start, end: o.end ?? o.at })))
      .sort((a, b) => a.start - b.start);
    let steppedAt = -1;
    function stepObject(direction) {
      if (stepped.length === 0) return;
      if (steppedAt < 0 || !r.visible(stepped[steppedAt].start, stepped[steppedAt].end)) {
        const from = direction > 0 ? stepped.findIndex((it) => it.start >= r.from) : stepped.findLastIndex((it) => it.start <= r.to);
        steppedAt = from >= 0 ? from : direction > 0 ? 0 : stepped.length - 1;
      } else {
        steppedAt = Math.min(stepped.length - 1, Math.max(0, steppedAt + direction));
      }
      const it = stepped[steppedAt];
      const span = Math.min(r.to - r.from, 4000);
      if (!(it.start >= r.from && it.end <= r.to && r.to - r.from <= 4000)) c.show((it.start + it.end - span) / 2, (it.start + it.end + span) / 2);
      c.pointer.tell(it.kind, it.o);
      const b = c.pointer.hoverBox(), [top, height] = it.kind === 'speed-board' ? kPanels.boards : kPanels.objects;
      const a = r.clampX(r.x(it.start)), w = Math.max(4, r.clampX(r.x(it.end)) - a);
      Object.entries({ x: a - 2, y: top, width: w + 4, height, visibility: 'visible' }).forEach(([k, v]) => b.setAttribute(k, v));
    }

    // The range shown, as the page and its form tell it.
    function tellRange() {
      svg.dataset.from = r.from;
      svg.dataset.to = r.to;
      document.getElementById('shown-range').textContent = `km ${(r.from / 1000).toFixed(2)} – ${(r.to / 1000).toFixed(2)}`;
      fromBox.value = kmText(r.from);
      toBox.value = kmText(r.to);
    }

    return { dragged: () => Boolean(drag && drag.moved), tellRange };
  }

  return { follow };
})();
