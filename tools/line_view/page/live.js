// The live view's script, added by serve to the view page in a
// <script data-state="STATE"> (the state of the descriptions the page was
// made from). Each change event names the new state; its data is fetched
// and drawn in place, keeping the km range, the picked diagnostic and the
// scroll. A page without a view (the line not read) or data without one
// loads the page again instead, keeping the range. A hidden page lets its
// stream go, so that tabs in the background do not take the few connections a
// browser opens to one server; shown again, it asks from the state it shows,
// and a change made meanwhile is told at once.
'use strict';
(() => {
  let shown = document.currentScript.dataset.state;
  const key = 'lorvena-view-range';
  const saved = sessionStorage.getItem(key);
  const form = document.getElementById('range');
  if (saved && form) {
    const [from, to] = JSON.parse(saved);
    document.getElementById('from-km').value = from;
    document.getElementById('to-km').value = to;
    form.requestSubmit();
  }
  if (form) sessionStorage.removeItem(key);
  let events = null;
  const stopListening = () => {
    if (events) events.close();
    events = null;
  };
  const reload = () => {
    const svg = document.getElementById('view');
    if (svg && svg.dataset.from) sessionStorage.setItem(key, JSON.stringify([svg.dataset.from / 1000, svg.dataset.to / 1000]));
    stopListening();
    location.reload();
  };
  const changed = async (e) => {
    const state = e.data;
    if (state === shown) return;
    shown = state;
    if (!window.lineView) return reload();
    const response = await fetch('/data?state=' + encodeURIComponent(state), { cache: 'no-store' });
    const data = response.ok ? await response.json() : null;
    if (state !== shown) return;  // a later change is on its way
    if (!data) return reload();
    const [left, top] = [window.scrollX, window.scrollY];
    const kept = window.lineView.kept();
    window.lineView.dispose();
    window.lineView = LineView(data, kept);
    window.scrollTo(left, top);
    document.getElementById('view').dataset.state = state;
  };
  const listen = () => {
    events = new EventSource('/events?state=' + encodeURIComponent(shown));
    events.addEventListener('change', changed);
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) stopListening();
    else if (!events) listen();
  });
  if (!document.hidden) listen();
})();
