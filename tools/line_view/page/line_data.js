// The view's data as the page reads it: the cells' runs with their first
// cell, each object's key, a record by its index, the runs of a km range,
// and the diagnostics in the order they are drawn and listed.
'use strict';
const LineData = (() => {
  const kCell = 50;  // metres a cell

  // Readies `data` in place (runs [value, count] become {value, first}, each
  // object of a list gets its index as `key`) and gives the count of cells.
  function prepare(data) {
    const cellCount = data.cells.gradient.reduce((n, [, count]) => n + count, 0);
    for (const key of ['gradient', 'speed', 'adhesion']) {
      let first = 0;
      data.cells[key] = data.cells[key].map(([value, count]) => { const run = { value, first }; first += count; return run; });
    }
    // An object's key names its labels from one redraw to the next.
    for (const list of [data.stations, data.signals, data.signs, data.slowdowns, data.boards]) list.forEach((o, k) => { o.key = k; });
    return cellCount;
  }

  // A record by its index: [file, line, keyword, format, values] in the data.
  function recordAt(data, k) {
    const r = data.records[k];
    return r && { file: r[0], line: r[1], keyword: r[2], format: r[3], values: r[4] };
  }

  // The runs that hold the cells of the metres from..to (and one cell beyond each end).
  function shownRuns(runs, cellCount, from, to) {
    const a = Math.max(0, Math.floor(from / kCell) - 1), b = Math.min(cellCount - 1, Math.ceil(to / kCell) + 1);
    let lo = 0, hi = runs.length - 1;
    while (lo < hi) { const mid = (lo + hi + 1) >> 1; if (runs[mid].first <= a) lo = mid; else hi = mid - 1; }
    let end = lo;
    while (end + 1 < runs.length && runs[end + 1].first <= b) ++end;
    return runs.slice(lo, end + 1);
  }

  // The step of 1, 2 or 5 times a power of ten at or above `raw`.
  function niceStep(raw) {
    const unit = Math.pow(10, Math.floor(Math.log10(Math.max(raw, 1e-9))));
    return raw <= unit ? unit : raw <= 2 * unit ? 2 * unit : raw <= 5 * unit ? 5 * unit : 10 * unit;
  }

  // A chainage as a board gives it: km+metres.
  const boardChainage = (m) => `${Math.floor(m / 1000)}+${String(m % 1000).padStart(3, '0')}`;

  // The diagnostics' indices, errors first, then warnings, then notes, each in their order.
  const byRank = (diagnostics, severity) =>
    diagnostics.map((d, i) => i).sort((a, b) => severity[diagnostics[a].severity].rank - severity[diagnostics[b].severity].rank || a - b);

  return { kCell, prepare, recordAt, shownRuns, niceStep, boardChainage, byRank };
})();
