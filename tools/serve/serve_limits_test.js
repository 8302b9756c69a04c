// `scenario_tool serve` against clients that are not its page: a Host that
// is not the server's own is refused; held event streams, idle and slow
// connections cannot keep the page from being served; a stream past the
// bound is refused in words, at once however many come; a stream that is
// closed frees its place.
// Usage: node serve_limits_test.js SCENARIO_TOOL EXAMPLES_DIR
'use strict';
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const [tool, examples] = process.argv.slice(2);
const dir = fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'serve-limits-'));
for (const f of ['VALDORNO_linea.txt', 'VALDORNO_2417-.txt']) fs.copyFileSync(path.join(examples, f), path.join(dir, f));
const kStopAfter = 50;
const kMaxStreams = 16;  // tools/serve/live_view.cpp
const sockets = [];

function started(server) {
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`serve exited with ${code} before listening: ${out}`)));
  });
}

// A connection to the server, kept for the end.
function connect(port) {
  return new Promise((resolve, reject) => {
    const s = net.connect(port, '127.0.0.1', () => resolve(s));
    s.on('error', reject);
    sockets.push(s);
  });
}

// The status and what came of one raw request, the connection closed after
// it (or after `ms`).
async function ask(port, target, host, ms = 8000) {
  const s = await connect(port);
  return new Promise((resolve) => {
    let text = '';
    const done = () => {
      clearTimeout(timer);
      s.destroy();
      resolve({ status: Number((text.match(/^HTTP\/1\.1 (\d+)/) || [])[1] || 0), text });
    };
    const timer = setTimeout(done, ms);
    s.on('data', (d) => { text += d; });
    s.on('close', done);
    s.write(`GET ${target} HTTP/1.1\r\n${host === null ? '' : `Host: ${host}\r\n`}Connection: close\r\n\r\n`);
  });
}

// An event stream asked for on a new connection, kept open as a browser
// keeps it: once connected, the promise of its head (status 0 when none
// came within 8 s).
async function openStream(port) {
  const s = await connect(port);
  const head = new Promise((resolve) => {
    let text = '';
    setTimeout(() => resolve({ socket: s, status: 0 }), 8000);
    s.on('data', (d) => {
      text += d;
      if (text.includes('\r\n\r\n')) resolve({ socket: s, status: Number((text.match(/^HTTP\/1\.1 (\d+)/) || [])[1]) });
    });
  });
  s.write(`GET /events HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
  return { head };
}

// An event stream held open: resolves once its head came.
const holdStream = async (port) => (await openStream(port)).head;

// Whether the server closed `s` (already, or within `ms`).
const closedWithin = (s, ms) => new Promise((resolve) => {
  if (s.destroyed) return resolve(true);
  const timer = setTimeout(() => resolve(false), ms);
  s.on('close', () => { clearTimeout(timer); resolve(true); });
});

async function main() {
  const server = spawn(tool, ['serve', dir, 'VALDORNO', '2417', '--port', '0', '--stop-after', String(kStopAfter)],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const port = await started(server);

    // The Host: the server's own names with its port, nothing else.
    for (const host of [`127.0.0.1:${port}`, `localhost:${port}`, `LOCALHOST:${port}`, `[::1]:${port}`])
      assert.equal((await ask(port, '/', host)).status, 200, `Host ${host} is served`);
    for (const host of ['attacker.example', `attacker.example:${port}`, '127.0.0.1', `127.0.0.1:${port + 1}`, `localhost.example:${port}`, null]) {
      for (const target of ['/', '/events']) {
        const r = await ask(port, target, host);
        assert.equal(r.status, 421, `Host ${host} on ${target}: ${r.text.slice(0, 200)}`);
        assert.doesNotMatch(r.text, /VALDORNO|event:/, 'nothing of the pair is told to a foreign Host');
      }
    }

    // Idle connections and slow ones (a header byte every 2 s) are closed,
    // and the page is served meanwhile.
    const idle = await Promise.all(Array.from({ length: 10 }, () => connect(port)));
    const slow = await Promise.all(Array.from({ length: 10 }, () => connect(port)));
    const trickle = setInterval(() => slow.forEach((s) => s.writable && s.write('G')), 2000);
    const page = await ask(port, '/', `127.0.0.1:${port}`);
    assert.equal(page.status, 200, 'the page is served beside idle and slow connections');
    const closed = await Promise.all([...idle, ...slow].map((s) => closedWithin(s, 10000)));
    clearInterval(trickle);
    assert.ok(closed.every(Boolean), `idle and slow connections closed: ${closed.filter(Boolean).length} of ${closed.length}`);

    // Event streams up to the bound; the next is refused in words; the page is still served.
    const streams = [];
    for (let i = 0; i < kMaxStreams; ++i) streams.push(await holdStream(port));
    assert.deepEqual(streams.map((s) => s.status), Array(kMaxStreams).fill(200), 'the streams up to the bound are open');
    const refused = await ask(port, '/events', `127.0.0.1:${port}`);
    assert.equal(refused.status, 503, refused.text.slice(0, 200));
    assert.match(refused.text, /too many open event streams/);
    assert.equal((await ask(port, '/', `127.0.0.1:${port}`)).status, 200, 'the page is served beside held streams');

    // Streams refused by the hundred, each asked as a browser asks (its
    // connection kept for more), are each told at once, and the page is
    // served right after them.
    // (Connected one after another: the server's queue of connections not
    // yet accepted is short.)
    const heads = [];
    for (let i = 0; i < 200; ++i) heads.push((await openStream(port)).head);
    const crowd = await Promise.all(heads);
    crowd.forEach((s) => s.socket.destroy());
    const told = crowd.filter((s) => s.status === 503).length;
    assert.equal(told, crowd.length, `refused streams told: ${told} of ${crowd.length}`);
    assert.equal((await ask(port, '/', `127.0.0.1:${port}`)).status, 200, 'the page is served after the refused streams');

    // A stream its page closed frees its place within a few seconds.
    streams.slice(0, 4).forEach((s) => s.socket.destroy());
    let again = { status: 0 };
    for (let tries = 0; tries < 10 && again.status !== 200; ++tries) {
      await new Promise((r) => setTimeout(r, 500));
      const s = await holdStream(port);
      again = s;
      if (s.status !== 200) s.socket.destroy();
    }
    assert.equal(again.status, 200, 'a closed stream\'s place is taken again within 5 s');
  } finally {
    sockets.forEach((s) => s.destroy());
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log('serve limits: ok');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
