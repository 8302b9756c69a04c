// A line of many points (a step panel's line, the fastest run) drawn at the
// detail the shown range needs. Of the points in each stretch at most a
// pixel wide only the first, the lowest, the highest and the last are kept:
// that draws the line's whole height in every column of pixels, from a few
// points a pixel however many the line holds; and only the points over the
// shown range are drawn. Points are in metres and values, x never falling.
'use strict';
const LineDetail = (() => {
  // The points of each stretch `width` metres wide (counted from 0) reduced
  // to its first, lowest, highest and last, in their order.
  function reduced(xs, ys, width) {
    const keptX = [], keptY = [];
    for (let k = 0; k < xs.length;) {
      const stretch = Math.floor(xs[k] / width);
      let lo = k, hi = k, last = k;
      const first = k;
      for (++k; k < xs.length && Math.floor(xs[k] / width) === stretch; ++k) {
        if (ys[k] < ys[lo]) lo = k;
        if (ys[k] > ys[hi]) hi = k;
        last = k;
      }
      let before = -1;
      for (const i of [first, lo, hi, last].sort((a, b) => a - b)) {
        if (i === before) continue;
        keptX.push(xs[i]);
        keptY.push(ys[i]);
        before = i;
      }
    }
    return { xs: keptX, ys: keptY };
  }

  class Line {
    // `finest`: the metres between two points, below which nothing is reduced.
    constructor(xs, ys, finest) {
      this.finest = finest;
      this.levels = [{ xs, ys }];  // level k: stretches of finest * 2^k metres (0: every point)
      this.shown = { key: null, d: '' };
    }

    level(k) {
      if (!this.levels[k]) { const { xs, ys } = this.levels[0]; this.levels[k] = reduced(xs, ys, this.finest * 2 ** k); }
      return this.levels[k];
    }

    // The path data of the points over from..to, with the one beyond each
    // end, at `metresPerPixel`; the same string as last time when nothing
    // it draws changed.
    path(from, to, metresPerPixel) {
      const k = metresPerPixel < 2 * this.finest ? 0 : Math.floor(Math.log2(metresPerPixel / this.finest));
      const { xs, ys } = this.level(k);
      if (xs.length === 0) return '';
      let a = 0, b = xs.length - 1;
      for (let lo = 0, hi = xs.length - 1; lo <= hi;) { const mid = (lo + hi) >> 1; if (xs[mid] <= from) { a = mid; lo = mid + 1; } else hi = mid - 1; }
      for (let lo = a, hi = xs.length - 1; lo <= hi;) { const mid = (lo + hi) >> 1; if (xs[mid] >= to) { b = mid; hi = mid - 1; } else lo = mid + 1; }
      const key = `${k} ${a} ${b}`;
      if (this.shown.key === key) return this.shown.d;
      let d = `M${xs[a]} ${ys[a]}`;
      for (let i = a + 1; i <= b; ++i) d += `L${xs[i]} ${ys[i]}`;
      this.shown = { key, d };
      return d;
    }
  }

  // A step line's points from its runs ({value, first} in cells of `cell`
  // metres, `count` cells in all): each run's start and end at its value.
  function stepPoints(runs, count, cell) {
    const xs = [], ys = [];
    runs.forEach((run, k) => {
      xs.push(run.first * cell, (k + 1 < runs.length ? runs[k + 1].first : count) * cell);
      ys.push(run.value, run.value);
    });
    return { xs, ys };
  }

  return { Line, reduced, stepPoints };
})();
