// Texts cut to the room they have: a label's name before its tail, a
// board's speeds whole from the first on. `widthOf(content, size)` gives a
// text's drawn width; each text and size is measured once.
'use strict';
const TextFit = (() => {
  class Fit {
    constructor(widthOf) {
      this.widthOf = widthOf;
      this.widths = new Map();
    }

    // A text's width with a margin for the browser's own layout.
    measure(content, size) {
      const key = size + '\u0000' + content;
      let w = this.widths.get(key);
      if (w === undefined) {
        w = this.widthOf(content, size) * 1.03;
        this.widths.set(key, w);
      }
      return w;
    }

    // `name` then `tail` in at most `room`: the name is cut first, the tail
    // (times, speeds, the left-out count) only when nothing of the name is left.
    // The name and the tail are measured apart, so that a name is measured
    // once however its tail changes (a kerning pair between them is well
    // within the margin `measure` keeps).
    fitted(name, tail, size, room) {
      const tailLength = this.measure(tail, size);
      if (this.measure(name, size) + tailLength <= room) return name + tail;
      let lo = 0, hi = name.length;
      while (lo < hi) { const mid = (lo + hi + 1) >> 1; if (this.measure(name.slice(0, mid) + '…', size) + tailLength <= room) lo = mid; else hi = mid - 1; }
      if (lo > 0 || this.measure('…', size) + tailLength <= room) return name.slice(0, lo) + '…' + tail;
      let n = tail.length;
      while (n > 0 && this.measure(tail.slice(0, n) + '…', size) > room) --n;
      return n > 0 ? tail.slice(0, n) + '…' : '';
    }

    // Values (a board's speeds) in at most `room`: whole values from the first
    // on, then the tail; the first value alone rather than cut.
    fittedWords(words, tail, size, room) {
      for (let n = words.length; n > 0; --n) {
        const shown = words.slice(0, n).join(' ') + (n < words.length ? ' …' : '');
        if (this.measure(shown + tail, size) <= room) return shown + tail;
      }
      return this.fitted(words[0], '', size, room);
    }
  }

  return { Fit };
})();
