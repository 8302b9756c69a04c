# Writes the language server's deep-nesting seeds into fuzz/lsp_corpus/ (or
# the directory given): an id of 70,000 nested arrays, request and
# notification parameters of 60,000 nested objects and 200,000 nested
# arrays, each after an initialize and before a request the server must
# still answer.
import json, os, sys
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsp_corpus")

def framed(body): return b"Content-Length: %d\r\n\r\n" % len(body) + body
def arrays(n, inside=b""): return b"[" * n + inside + b"]" * n
def objects(n): return b'{"a":' * n + b"1" + b"}" * n

INIT = framed(json.dumps({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {}}).encode())
AFTER = framed(json.dumps({"jsonrpc": "2.0", "id": 2, "method": "shutdown"}).encode()) + \
        framed(json.dumps({"jsonrpc": "2.0", "method": "exit"}).encode())
SEEDS = {
  "deep_id": b'{"jsonrpc":"2.0","id":' + arrays(70000, b"1") + b',"method":"shutdown"}',
  "deep_params_objects": b'{"jsonrpc":"2.0","method":"textDocument/didChange","params":' + objects(60000) + b"}",
  "deep_params_arrays": b'{"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":' + arrays(200000) + b"}",
}
for name, body in SEEDS.items():
  with open(os.path.join(out, name), "wb") as f: f.write(INIT + framed(body) + AFTER)
