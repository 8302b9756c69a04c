// The km range the view shows and the picture's scale along the line:
// metres to the panels' pixels and back, between the left margin and
// `right`, and which objects of a list stand apart enough to be drawn.
'use strict';
const ShownRange = (() => {
  const kLeast = 200;  // metres: the narrowest range shown
  // Of the objects of one kind closer than kThin pixels to the one before,
  // only the first gets a warning's mark or a lane's label: it stands for them.
  const kThin = 2;

  class Range {
    constructor(length, left) {
      this.length = length;
      this.left = left;
      this.from = 0;
      this.to = length;
      this.right = 900;
    }

    x(m) { return this.left + (m - this.from) / (this.to - this.from) * (this.right - this.left); }
    metreAt(px) { return this.from + (px - this.left) / (this.right - this.left) * (this.to - this.from); }
    visible(a, b = a) { return b >= this.from && a <= this.to; }
    clampX(px) { return Math.min(this.right, Math.max(this.left, px)); }

    // Shows from..to, kept inside the line and at least kLeast long.
    set(from, to) {
      const length = Math.min(this.length, Math.max(kLeast, to - from));
      this.from = Math.min(Math.max(0, from), this.length - length);
      this.to = this.from + length;
    }

    // The shown objects of `list` (at(o): a chainage) that stand apart.
    thinned(list, at) {
      let last = -Infinity;
      return list.filter((o) => {
        const m = at(o);
        if (!this.visible(m)) return false;
        const px = this.x(m);
        if (px - last < kThin) return false;
        last = px;
        return true;
      });
    }

    // The same of stretches ({start, end}), told apart by their ends.
    thinnedStretches(list) {
      let last = -Infinity;
      return list.filter((o) => {
        if (!this.visible(o.start, o.end)) return false;
        const b = this.x(o.end);
        if (b - last < kThin) return false;
        last = b;
        return true;
      });
    }
  }

  return { Range, kLeast };
})();
