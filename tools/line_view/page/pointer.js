// What the pointer is over: the mark under it, boxed, with a tooltip that
// says what it is, and its record in the box beside the picture, its values
// named by the record table. Pointer.follow(c) listens on c.svg.
'use strict';
const Pointer = (() => {
  // What the tooltip says of a mark of each kind, made when it is shown.
  const kTips = {
    unread: (o) => o.words,
    'speed-board': (b) => `indicatore ${b.speeds.join(' / ')} km/h a ${b.at} m`,
    tunnel: (t) => `galleria ${t.start}–${t.end} m`,
    curve: (c) => `curva a ${c.right ? 'destra' : 'sinistra'}, raggio ${c.radius} m, ${c.start}–${c.end} m`,
    slowdown: (s) => `rallentamento a ${s.speed} km/h, ${s.start}–${s.end} m`,
    warning: (w) => `avviso di rallentamento a ${w.at} m`,
    signal: (s) => `segnale a ${s.at} m`,
    sign: (s) => `cartello «${s.text}» a ${s.at} m`,
    station: (s) => `stazione ${s.name} a ${s.at} m${s.time ? ', ' + s.time : ''}`,
  };
  kTips['plan-tunnel'] = kTips.tunnel;
  kTips['plan-signal'] = kTips.signal;
  kTips['plan-station'] = (s) => `stazione ${s.name} a ${s.at} m`;

  function follow(c) {
    const { data, svg, on } = c;
    const box = document.getElementById('record');
    const div = (cls, content) => { const d = document.createElement('div'); d.className = cls; d.textContent = content; return d; };
    function showRecord(rec) {
      const r = LineData.recordAt(data, rec);
      box.replaceChildren();
      if (!r) { box.textContent = 'nessun record per questo oggetto'; return; }
      const fields = data.formats[r.format]?.fields || [];
      const table = document.createElement('table');
      r.values.forEach((v, k) => {
        const [name, unit] = fields[k] || [`campo ${k + 1}`, ''];
        const tr = table.insertRow();
        tr.insertCell().textContent = name;
        tr.insertCell().textContent = unit ? `${v} ${unit}` : v;
      });
      box.append(div('keyword', r.keyword), table, div('place', `${data.files[r.file]}:${r.line}`));
    }
    const showDiagnostic = (i) => { box.textContent = data.diagnostics[i].text; };
    // An object told from the keyboard: what it is, then its record.
    function tell(kind, o) {
      if (o.rec !== undefined) showRecord(o.rec);
      else box.replaceChildren();
      box.prepend(div('keyword', kTips[kind](o)));
    }
    const tip = document.createElement('div');
    tip.id = 'tip';
    tip.setAttribute('role', 'tooltip');
    tip.hidden = true;
    document.body.appendChild(tip);
    // The mark under the pointer: an element that says so, or of the drawn
    // marks within 3 px the nearest, then the one whose middle is nearest.
    function markAt(e) {
      const element = e.target.closest && e.target.closest('[data-rec], [data-diagnostic]');
      if (element) return { element, tip: element.dataset.tip };
      const r = svg.getBoundingClientRect();
      const px = e.clientX - r.left, py = e.clientY - r.top;
      let best = null, bestKey = [3, Infinity];
      for (const h of c.markup.hits) {
        const distance = Math.hypot(Math.max(h.x - px, 0, px - h.x - h.w), Math.max(h.y - py, 0, py - h.y - h.h));
        if (distance > bestKey[0]) continue;
        const middle = Math.hypot(h.x + h.w / 2 - px, h.y + h.h / 2 - py);
        if (distance === bestKey[0] && middle >= bestKey[1]) continue;
        best = h;
        bestKey = [distance, middle];
      }
      const kept = c.along.at(px, py);
      if (kept && (!best || kept.distance < bestKey[0] || (kept.distance === bestKey[0] && kept.middle < bestKey[1]))) best = kept;
      return best && { x: best.x, y: best.y, w: best.w, h: best.h, rec: best.o.rec, tip: kTips[best.kind](best.o) };
    }
    const hoverBox = () => svg.querySelector('#hover-box');
    on(svg, 'mousemove', (e) => {
      if (c.dragged()) return;
      const found = markAt(e);
      tip.hidden = !found || !found.tip;
      hoverBox()?.setAttribute('visibility', found && !found.element ? 'visible' : 'hidden');
      if (!found) return;
      if (!found.element) {
        const b = hoverBox();
        b.setAttribute('x', found.x - 2); b.setAttribute('y', found.y - 2); b.setAttribute('width', found.w + 4); b.setAttribute('height', found.h + 4);
        if (found.rec !== undefined) showRecord(found.rec);
      } else if (found.element.dataset.diagnostic !== undefined) {
        showDiagnostic(Number(found.element.dataset.diagnostic));
      } else {
        showRecord(Number(found.element.dataset.rec));
      }
      if (!found.tip) return;
      tip.textContent = found.tip;
      tip.style.left = `${Math.min(e.clientX + 14, window.innerWidth - tip.offsetWidth - 4)}px`;
      tip.style.top = `${Math.min(e.clientY + 16, window.innerHeight - tip.offsetHeight - 4)}px`;
    });
    on(svg, 'mouseleave', () => { tip.hidden = true; hoverBox()?.setAttribute('visibility', 'hidden'); });

    return { showDiagnostic, tell, hoverBox, tip };
  }

  return { follow };
})();
