// The line view's speed on a generated 1000 km line in Debian's headless
// Chromium or Firefox, printed, never asserted (a benchmark, not a test):
// node view_benchmark.js SCENARIO_TOOL WRITE_TEST_PAIRS [chromium|firefox] [ROUNDS]
// First render: from the start of navigation to the end of the load event
// (the page parsed, its data read, the whole line drawn). A wheel step: one
// wheel event's handler with the layout it causes, twenty steps in and
// twenty out over the objects panel, at 1600x900, starting one second after
// the load as an author's first wheel would (the page readies its drawing
// code while idle after the load). The first step made at once after the
// load is given apart. Each is given as wall time and, in Chromium, as the
// CPU time of the page's main thread (from a trace), which a machine busy
// with other work changes much less. Then the CPU time of every process of
// the browser (from /proc: layout, paint, raster and compositing included):
// forty real wheel events over the objects panel, each step counted from
// the event to the second animation frame after it, beside the same span
// without an event (what the browser spends on being driven and on a frame
// with nothing to do); and the mean a step over each round, counted in
// clock ticks (threads that end in the round included).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, openPage } = require('./browser');
const { treeCpu, treeCpuFine } = require('./process_cpu');

const [tool, writePairs, kind = 'chromium', roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 5);

const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };

// Runs in the page: one wheel step, handler and layout; its wall time.
function wheelStep(deltaY) {
  const svg = document.getElementById('view');
  const r = svg.getBoundingClientRect();
  const t0 = performance.now();
  svg.dispatchEvent(new WheelEvent('wheel', { deltaY, clientX: r.left + r.width / 2, clientY: r.top + 800, bubbles: true, cancelable: true }));
  void document.body.offsetHeight;  // the layout the redraw causes
  svg.getBBox();
  return performance.now() - t0;
}

// The main thread's events of a trace, outermost first, as [start, end, cpu ms].
function outermost(traceEvents) {
  const mains = traceEvents.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const count = (m) => traceEvents.filter((e) => e.pid === m.pid && e.tid === m.tid).length;
  const main = mains.sort((a, b) => count(b) - count(a))[0];
  const events = traceEvents.filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.tdur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const out = [];
  for (const e of events) if (!out.length || e.ts >= out[out.length - 1][1]) out.push([e.ts, e.ts + e.dur, e.tdur / 1000]);
  return { out, events };
}

async function traced(page, action) {
  await page.tracing.start({ categories: ['toplevel', 'devtools.timeline', 'blink', 'v8.execute'] });
  await action();
  return JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
}

// Two animation frames after now: what a step asked for is drawn.
const framed = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'view-bench-'));
  const browser = await launch(kind);
  const traces = kind === 'chromium';
  try {
    execFileSync(writePairs, [dir, '1000']);
    const html = path.join(dir, 'line.html');
    execFileSync(tool, ['view', path.join(dir, 'generated'), 'LINEA LUNGA', '300', '--out', html]);
    const firsts = [], firstCpus = [], steps = [], stepCpus = [], atOnce = [], allCpus = [], stepAlls = [], idleAlls = [];
    const pid = browser.process().pid;
    const deltas = Array(20).fill(-100).concat(Array(20).fill(100));
    for (let k = 0; k < rounds; ++k) {
      const { page, errors } = await openPage(browser, 'about:blank', 1600, 900);
      const load = () => page.goto('file://' + html, { waitUntil: 'load' });
      const loading = traces ? await traced(page, load) : await load();
      if (errors.length) throw new Error(errors.join('; '));
      firsts.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
      if (traces) firstCpus.push(outermost(loading).out.reduce((sum, [, , cpu]) => sum + cpu, 0));
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const stepping = async () => { for (const d of deltas) steps.push(await page.evaluate(wheelStep, d)); };
      if (traces) {
        const wheeling = await traced(page, stepping);
        // Each step is one task: the outermost event holding its wheel event.
        const { out, events } = outermost(wheeling);
        for (const e of events.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'wheel')) {
          const task = out.find(([start, end]) => start <= e.ts && e.ts < end);
          if (task) stepCpus.push(task[2]);
        }
      } else {
        await stepping();
      }
      // Real wheel events, as the browser gets them from the system.
      const r = await page.$eval('#view', (svg) => { const b = svg.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + 800 }; });
      await page.mouse.move(r.x, r.y);
      await framed(page);
      const before = treeCpu(pid);
      for (const d of deltas) {
        const fine = treeCpuFine(pid);
        await page.mouse.wheel({ deltaY: d });
        await framed(page);
        stepAlls.push(treeCpuFine(pid) - fine);
      }
      allCpus.push((treeCpu(pid) - before) / deltas.length);
      for (let n = 0; n < 20; ++n) {
        const fine = treeCpuFine(pid);
        await framed(page);
        idleAlls.push(treeCpuFine(pid) - fine);
      }
      await page.close();
      const soon = await openPage(browser, 'about:blank', 1600, 900);
      await soon.page.goto('file://' + html, { waitUntil: 'load' });
      atOnce.push(await soon.page.evaluate(wheelStep, -100));
      await soon.page.close();
    }
    const f = (v) => v.toFixed(1);
    const cpu = (v) => (traces ? `; main thread CPU median ${f(median(v))} ms, max ${f(Math.max(...v))} ms` : '');
    console.log(`page: ${(fs.statSync(html).size / 1e6).toFixed(1)} MB, ${rounds} loads, ${steps.length} wheel steps (${kind} ${await browser.version()}), load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
    console.log(`first render: median ${f(median(firsts))} ms, max ${f(Math.max(...firsts))} ms${cpu(firstCpus)}`);
    console.log(`wheel step:   median ${f(median(steps))} ms, max ${f(Math.max(...steps))} ms${cpu(stepCpus)}${traces ? ` (${stepCpus.length} steps traced)` : ''}`);
    console.log(`wheel step, CPU of all the browser's processes: median ${f(median(stepAlls))} ms, max ${f(Math.max(...stepAlls))} ms (${stepAlls.length} real wheel events, each to its second frame); ` +
                `the same span without an event: median ${f(median(idleAlls))} ms, max ${f(Math.max(...idleAlls))} ms`);
    console.log(`wheel step, CPU of all the browser's processes by round: median ${f(median(allCpus))} ms a step, max ${f(Math.max(...allCpus))} ms (the mean of each of ${rounds} rounds of 40 steps, in clock ticks)`);
    console.log(`first wheel step at once after the load: median ${f(median(atOnce))} ms, max ${f(Math.max(...atOnce))} ms (${atOnce.length} loads)`);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e.stack); process.exit(1); });
