// The lists beside the picture: the diagnostics (errors first, then
// warnings, then notes), each of which picks its mark and shows its place;
// the stations' table, each row showing its station; the legend, as draw's
// picture has it. Lists.make(c) fills them; what it gives takes them away.
'use strict';
const Lists = (() => {
  const { kColour, kSeverity } = Look;

  function make(c) {
    const { data, range: r, svg, on } = c;
    // Picking a diagnostic: its place shown, its mark and its line picked.
    const items = [];
    function pick(i, scrollTo) {
      const d = data.diagnostics[i];
      c.picked.diagnostic = i;
      // Its stretch: 2 km about it, unless a narrower range shows it already.
      const inside = d.at !== null && d.at > r.from + (r.to - r.from) * 0.05 && d.at < r.to - (r.to - r.from) * 0.05;
      if (d.at !== null && !(inside && r.to - r.from <= 2000)) c.show(d.at - 1000, d.at + 1000);
      else c.draw();
      items.forEach((li, k) => li.classList.toggle('picked', k === i));
      c.pointer.showDiagnostic(i);
      const target = scrollTo === 'list' ? items[i] : svg.querySelector(`[data-diagnostic="${i}"]`);
      target?.scrollIntoView({ block: 'nearest' });
    }
    on(svg, 'click', (e) => {
      const target = e.target.closest('[data-diagnostic]');
      if (target && !c.dragged()) pick(Number(target.dataset.diagnostic), 'list');
    });
    const activate = (element, action) => {
      element.tabIndex = 0;
      on(element, 'click', action);
      on(element, 'keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); action(); } });
    };

    let list = document.getElementById('diagnostics');
    if (list.tagName !== 'OL') { const ol = document.createElement('ol'); ol.id = 'diagnostics'; list.replaceWith(ol); list = ol; }
    for (const i of c.byRank) {
      const d = data.diagnostics[i];
      const li = document.createElement('li');
      li.className = d.severity;
      li.textContent = d.text + (d.at === null ? '' : ` (km ${(d.at / 1000).toFixed(2)})`);
      activate(li, () => pick(i, 'picture'));
      items[i] = li;
      list.appendChild(li);
    }
    if (data.diagnostics.length === 0) list.outerHTML = '<p id="diagnostics">nessun problema</p>';
    const rows = document.querySelector('#stations tbody');
    for (const s of data.stations) {
      const tr = document.createElement('tr');
      const rec = LineData.recordAt(data, s.rec);
      for (const cell of [s.name, (s.at / 1000).toFixed(3), s.time, s.earliest, rec ? `${data.files[rec.file]}:${rec.line}` : '']) tr.insertCell().textContent = cell;
      // Later than its time: the fastest run cannot keep it.
      if (s.time && s.earliest && s.earliest > s.time) tr.cells[3].className = 'late';
      activate(tr, () => { c.show(s.at - 2000, s.at + 2000); svg.scrollIntoView({ block: 'nearest' }); });
      rows.appendChild(tr);
    }

    const legend = document.createElement('ul');
    legend.id = 'legend';
    for (const [name, colour, shape] of [['stazione', kColour.station, 'bar'], ['segnale', kColour.signal, 'bar'], ['rallentamento', kColour.slowdown, 'box'],
      ['avviso', kColour.slowdown, 'triangle'], ['galleria', kColour.tunnel, 'box'], ['curva', kColour.curve, 'box'], ['cartello', kColour.sign, 'bar'],
      ['indicatore vmax', kColour.board, 'bar'], ['errore', kSeverity.error.colour, 'triangle'], ['avvertimento', kSeverity.warning.colour, 'triangle'],
      ['nota', kSeverity.note.colour, 'triangle'], ['non letto', '#bbb', 'hatch'], ...(data.run ? [['corsa più veloce', kColour.run, 'bar']] : [])]) {
      const li = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = `swatch ${shape}`;
      swatch.style.setProperty('--colour', colour);
      li.append(swatch, name);
      legend.appendChild(li);
    }
    document.querySelector('header').appendChild(legend);

    return {
      markPicked: (i) => items[i]?.classList.add('picked'),
      dispose: () => { legend.remove(); list.replaceChildren(); rows.replaceChildren(); },
    };
  }

  return { make };
})();
