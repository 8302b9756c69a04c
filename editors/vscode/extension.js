// Starts `scenario_tool lsp` for the line and train descriptions open in the
// editor and stops it with the editor: every feature comes from the server.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

// The setting when it names a program; else, on Windows, the scenario_tool.exe
// packed with the extension (bin/, in the authors' package); else
// scenario_tool on PATH.
function toolCommand(context) {
  const set = vscode.workspace.getConfiguration('scenarioDescriptions').get('toolPath', '');
  if (set) return set;
  const packed = context.asAbsolutePath(path.join('bin', 'scenario_tool.exe'));
  if (process.platform === 'win32' && fs.existsSync(packed)) return packed;
  return 'scenario_tool';
}

function activate(context) {
  const server = { command: toolCommand(context), args: ['lsp'], transport: TransportKind.stdio };
  client = new LanguageClient('scenarioDescriptions', 'scenario_tool lsp', server, {
    documentSelector: [{ scheme: 'file', language: 'scenario-description' }],
  });
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
