// Each redraw of the view's picture is one string of SVG markup, parsed
// once. Marks: each kind is drawn as one path, however many marks it holds,
// and each mark is kept with its box and its object for the pointer to find
// (hits). A kind's path goes out with flush(kind).
'use strict';
const Markup = (() => {
  const kEscapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
  const esc = (s) => String(s).replace(/[&<>"']/g, (c) => kEscapes[c]);
  // Numbers and path data (made of numbers and command letters) need no escaping.
  const attr = (k, v) => ` ${k}="${typeof v === 'number' || k === 'd' ? v : esc(v)}"`;
  const f1 = (v) => v.toFixed(1);
  // A rectangle's path data.
  const rect = (x0, y0, w, h) => `M${f1(x0)} ${f1(y0)}h${f1(w)}v${h}h${f1(-w)}z`;

  class Writer {
    constructor() {
      this.out = [];
      this.hits = [];
      this.shapes = new Map();
    }

    // Starts a redraw with `first` (markup written as it is).
    begin(first) {
      this.out = [first];
      this.hits = [];
    }

    el(name, attrs, content) {
      let s = '<' + name;
      for (const k in attrs) s += attr(k, attrs[k]);
      this.out.push(content === undefined ? s + '/>' : `${s}>${esc(content)}</${name}>`);
    }

    open(name, attrs) {
      let s = '<' + name;
      for (const k in attrs) s += attr(k, attrs[k]);
      this.out.push(s + '>');
    }

    close(name) { this.out.push(`</${name}>`); }

    // A mark of `kind` for the object `o`, in the box (x, y, w, h), drawn by the path data `d`.
    mark(kind, o, x, y, w, h, d, attrs) {
      this.hits.push({ kind, o, x, y, w, h });
      if (!this.shapes.has(kind)) this.shapes.set(kind, { d: [], attrs });
      this.shapes.get(kind).d.push(d);
    }

    flush(...kinds) {
      for (const kind of kinds) {
        const shape = this.shapes.get(kind);
        if (shape) this.el('path', Object.assign({ class: `mark ${kind}`, d: shape.d.join('') }, shape.attrs));
        this.shapes.delete(kind);
      }
    }

    // The markup written since begin().
    take() {
      const markup = this.out.join('');
      this.out = [];
      return markup;
    }
  }

  return { Writer, esc, f1, rect };
})();
