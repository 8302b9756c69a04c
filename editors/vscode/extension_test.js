// Loads the packed extension's extension.js in node against a stub of the
// editor's API and records the language server it starts: the tool packed in
// bin/ on Windows, the toolPath setting when set, scenario_tool on PATH
// elsewhere. With a Wine loader given, the recorded server is started and
// must answer initialize.
// Usage: node extension_test.js EXTENSION_DIR [WINE_LOADER]
'use strict';
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const Module = require('node:module');
const path = require('node:path');

const [extDir, loader] = process.argv.slice(2);
let settings = {};

// The editor's API as far as the extension and its client library reach at
// load time; anything else is a function that does nothing.
const inert = () => new Proxy(function () {}, { get: (t, k) => (k in t ? t[k] : inert()), construct: () => inert() });
const vscode = new Proxy({
  workspace: { getConfiguration: (section) => ({ get: (key, fallback) => settings[`${section}.${key}`] ?? fallback }) },
}, { get: (t, k) => (k in t ? t[k] : inert()) });
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return request === 'vscode' ? 'vscode' : resolve.call(this, request, ...rest);
};
require.cache.vscode = { id: 'vscode', filename: 'vscode', loaded: true, exports: vscode };

// The client library packed with the extension, its LanguageClient replaced
// by one that records what it is asked to start.
const clientPath = require.resolve('vscode-languageclient/node', { paths: [extDir] });
const real = require(clientPath);
const started = [];
class RecordingClient {
  constructor(id, name, server, options) { started.push({ id, name, server, options }); }
  start() { return Promise.resolve(); }
  stop() { return Promise.resolve(); }
  dispose() {}
}
require.cache[clientPath].exports = { ...real, LanguageClient: RecordingClient };

function activateOn(platform) {
  const saved = Object.getOwnPropertyDescriptor(process, 'platform');
  Object.defineProperty(process, 'platform', { value: platform });
  try {
    const file = path.join(extDir, 'extension.js');
    delete require.cache[require.resolve(file)];
    const context = { subscriptions: [], asAbsolutePath: (p) => path.join(extDir, p) };
    require(file).activate(context);
    assert.equal(context.subscriptions.length, 1, 'the client is disposed of with the extension');
    return started.pop();
  } finally {
    Object.defineProperty(process, 'platform', saved);
  }
}

// One initialize request, framed; the answer's serverInfo within 30 s.
function initialize(command) {
  return new Promise((resolve, reject) => {
    const server = spawn(loader, [command, 'lsp'], { stdio: ['pipe', 'pipe', 'ignore'] });
    const timer = setTimeout(() => { server.kill(); reject(new Error('no answer within 30 s')); }, 30000);
    let out = Buffer.alloc(0);
    server.stdout.on('data', (d) => {
      out = Buffer.concat([out, d]);
      const m = /^Content-Length: (\d+)\r\n\r\n/.exec(out.toString('latin1'));
      if (!m || out.length < m[0].length + Number(m[1])) return;
      clearTimeout(timer);
      server.stdin.end();
      resolve(JSON.parse(out.subarray(m[0].length, m[0].length + Number(m[1])).toString()));
    });
    const body = JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'initialize', params: { processId: null, rootUri: null, capabilities: {} } });
    server.stdin.write(`Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`);
  });
}

async function main() {
  const packed = path.join(extDir, 'bin', 'scenario_tool.exe');
  const windows = activateOn('win32');
  console.log('started on Windows:', JSON.stringify(windows.server));
  assert.deepEqual(windows.server, { command: packed, args: ['lsp'], transport: real.TransportKind.stdio });
  assert.deepEqual(windows.options.documentSelector, [{ scheme: 'file', language: 'scenario-description' }]);

  settings = { 'scenarioDescriptions.toolPath': 'C:\\Strumenti\\scenario_tool.exe' };
  assert.equal(activateOn('win32').server.command, 'C:\\Strumenti\\scenario_tool.exe', 'the setting comes first');
  settings = {};
  assert.equal(activateOn('linux').server.command, 'scenario_tool', 'elsewhere the tool on PATH');

  if (loader) {
    const answer = await initialize(windows.server.command);
    console.log('the packed tool answered initialize:', JSON.stringify(answer.result.serverInfo));
    assert.equal(answer.result.serverInfo.name, 'scenario_tool');
  }
}

main().then(() => console.log('PASS: the extension starts the packed scenario_tool lsp'), (e) => {
  console.error('FAIL:', e);
  process.exit(1);
});
