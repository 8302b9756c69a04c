// The live view's script against a page, a server and a browser made in
// node: changes drawn in place with what the page keeps, a late answer for
// an older change left alone, a page loaded again (its range kept) when
// there is no view or no data, the range given back after the load, and
// no stream held while the page is hidden:
// node live_test.js
'use strict';
const fs = require('fs');
const path = require('path');
const { check, finish } = require('../../../testing/check_tally');

const script = fs.readFileSync(path.join(__dirname, 'live.js'), 'utf8');
const settle = () => new Promise((resolve) => setImmediate(resolve));

// Runs the script in a page made from `page`: { state, withView, withForm, stored }.
function open(page) {
  const log = { submitted: 0, reloads: 0, drawn: [], disposed: 0, scrolled: null, fetched: [] };
  const elements = {
    view: { dataset: { from: '2000', to: '5000' } },
    'from-km': { value: '' },
    'to-km': { value: '' },
    range: page.withForm === false ? null : { requestSubmit: () => { ++log.submitted; } },
  };
  const documentListeners = {};
  const document = { currentScript: { dataset: { state: page.state } }, getElementById: (id) => elements[id] ?? null,
                     hidden: page.hidden === true, addEventListener: (type, listener) => { documentListeners[type] = listener; } };
  const stored = new Map(Object.entries(page.stored || {}));
  const sessionStorage = { getItem: (k) => stored.get(k) ?? null, setItem: (k, v) => stored.set(k, v), removeItem: (k) => stored.delete(k) };
  let source = null;
  const sources = [];
  class EventSource {
    constructor(url) { this.url = url; this.listeners = {}; this.closed = false; source = this; sources.push(this); }
    addEventListener(type, listener) { this.listeners[type] = listener; }
    close() { this.closed = true; }
  }
  // Each fetch waits until the test answers it: answer(url, data), data null for a failed one.
  const waiting = new Map();
  const fetch = (url) => { log.fetched.push(url); return new Promise((resolve) => waiting.set(url, resolve)); };
  const answer = (url, data) => waiting.get(url)({ ok: data !== null, json: async () => data });
  const view = (data) => ({ data, kept: () => ({ from: 2000, to: 5000, of: data }), dispose: () => { ++log.disposed; } });
  const window = { lineView: page.withView === false ? undefined : view('first'), scrollX: 12, scrollY: 340,
                   scrollTo: (l, t) => { log.scrolled = [l, t]; } };
  const LineView = (data, kept) => { log.drawn.push({ data, kept }); return view(data); };
  new Function('document', 'sessionStorage', 'EventSource', 'fetch', 'location', 'window', 'LineView', script)(
    document, sessionStorage, EventSource, fetch, { reload: () => { ++log.reloads; } }, window, LineView);
  const change = (state) => source.listeners.change({ data: state });
  const setHidden = (hidden) => { document.hidden = hidden; documentListeners.visibilitychange(); };
  return { log, elements, stored, get source() { return source; }, sources, answer, change, window, setHidden };
}

async function main() {
  // Two changes in a row: the later is drawn in place, keeping what the page
  // keeps, and the older's answer, come after it, is left alone.
  {
    const p = open({ state: 'a' });
    check(p.source.url === '/events?state=a', `events asked as ${p.source.url}`);
    p.change('a');
    p.change('b');
    p.change('c d');
    p.answer('/data?state=c%20d', { length: 3 });
    await settle();
    p.answer('/data?state=b', { length: 2 });
    await settle();
    check(p.log.fetched.length === 2 && p.log.drawn.length === 1, `fetched ${p.log.fetched}, drawn ${p.log.drawn.length} times`);
    check(p.log.drawn[0]?.data.length === 3 && p.log.drawn[0]?.kept.of === 'first', `drawn ${JSON.stringify(p.log.drawn)}`);
    check(p.log.disposed === 1 && JSON.stringify(p.log.scrolled) === '[12,340]' && p.elements.view.dataset.state === 'c d',
          'the new drawing did not take the old one\'s place, its scroll and state');
    check(p.log.reloads === 0, 'a change with data loaded the page again');
  }
  // No data for the change, or no view on the page: loaded again, the shown
  // range kept for the page to come.
  for (const withView of [true, false]) {
    const p = open({ state: 'a', withView });
    p.change('b');
    if (withView) p.answer('/data?state=b', null);
    await settle();
    check(p.log.reloads === 1 && p.source.closed && p.log.drawn.length === 0, `${withView ? 'no data' : 'no view'}: not loaded again`);
    check(p.stored.get('lorvena-view-range') === '[2,5]', `${withView ? 'no data' : 'no view'}: range kept as ${p.stored.get('lorvena-view-range')}`);
    check(p.log.fetched.length === (withView ? 1 : 0), 'a page without a view asked for data');
  }
  // After the load, the range kept is shown through the form and forgotten;
  // a page without the form (the line not read) keeps it for a later one.
  {
    const p = open({ state: 'a', stored: { 'lorvena-view-range': '[2,5.5]' } });
    check(p.elements['from-km'].value === 2 && p.elements['to-km'].value === 5.5 && p.log.submitted === 1, 'the range kept was not shown');
    check(!p.stored.has('lorvena-view-range'), 'the range kept was not forgotten once shown');
    const bare = open({ state: 'a', withView: false, withForm: false, stored: { 'lorvena-view-range': '[2,5.5]' } });
    check(bare.stored.get('lorvena-view-range') === '[2,5.5]', 'a page without the form lost the range kept');
  }
  // A hidden page holds no stream; shown again it asks from the state it
  // shows, the one it drew last.
  {
    const p = open({ state: 'a', hidden: true });
    check(p.sources.length === 0, 'a page opened hidden asked for events');
    p.setHidden(false);
    check(p.sources.length === 1 && p.source.url === '/events?state=a', `shown: events asked as ${p.source?.url}`);
    p.change('b');
    p.answer('/data?state=b', { length: 2 });
    await settle();
    p.setHidden(true);
    check(p.sources[0].closed, 'the hidden page kept its stream');
    p.setHidden(false);
    check(p.sources.length === 2 && !p.source.closed && p.source.url === '/events?state=b',
          `shown again: ${p.sources.length} streams, the last asked as ${p.source.url}`);
    p.setHidden(false);
    check(p.sources.length === 2, 'shown twice opened a second stream');
  }
  finish('live view script');
}

main().catch((e) => { console.error(e.stack); process.exit(1); });
