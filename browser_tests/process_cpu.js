// The CPU time of a process and every process under it, read from /proc
// (Linux): for benchmarks that count what a browser spends in all its
// processes (layout, paint, raster and compositing with the page's script).
'use strict';
const fs = require('fs');

const kTick = 1000 / 100;  // ms a clock tick of /proc's times (USER_HZ 100)

// [parent pid, CPU ms] of one process, or null when it has ended.
function stat(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return [Number(fields[1]), (Number(fields[11]) + Number(fields[12])) * kTick];
  } catch (e) {
    return null;
  }
}

// `pid` and every process under it.
function tree(pid) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const s = stat(name);
    if (!s) continue;
    if (!children.has(s[0])) children.set(s[0], []);
    children.get(s[0]).push(Number(name));
  }
  const pids = [pid];
  const walk = (p) => { for (const c of children.get(p) || []) { pids.push(c); walk(c); } };
  walk(pid);
  return pids;
}

// The CPU time (ms) of `pid` and every process under it, in clock ticks
// (threads that have ended included).
function treeCpu(pid) {
  return tree(pid).reduce((sum, p) => sum + (stat(p)?.[1] ?? 0), 0);
}

// The same to the nanosecond, from each thread's scheduler statistics: for
// short spans, where ticks are too coarse. A thread that ends in the span
// takes its time with it.
function treeCpuFine(pid) {
  let ns = 0;
  for (const p of tree(pid)) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${p}/task`); } catch (e) { continue; }
    for (const t of tasks) {
      try { ns += Number(fs.readFileSync(`/proc/${p}/task/${t}/schedstat`, 'utf8').split(' ')[0]); } catch (e) { /* ended */ }
    }
  }
  return ns / 1e6;
}

module.exports = { treeCpu, treeCpuFine };
