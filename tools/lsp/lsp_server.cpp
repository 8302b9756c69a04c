/*
 * Serves the language server protocol over JSON-RPC. handle parses one message body and routes it
 * to request or notification, which enforce the initialize, shutdown, exit order and answer
 * through respond or fail. Open documents live in open_ keyed by decoded path, with the URI each
 * came by kept in uris_. Every open, change and save runs publish_pair, which finds the file's
 * pair, diagnoses it unless its texts match the diagnosis held in diagnosed_, and publishes both
 * files' diagnostics. run_language_server reads framed messages until exit.
 */
#include "tools/lsp/lsp_server.h"

#include "disk/file_system.h"
#include "disk/system_disk.h"
#include "tools/input/freed_memory.h"
#include "tools/lsp/description_features.h"
#include "tools/lsp/document_uri.h"
#include "tools/lsp/message_stream.h"
#include "tools/lsp/pair_diagnostics.h"
#include "tools/text/messages.h"

namespace lorvena {
namespace {

using nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
// It shares kInvalidRequest's value.
constexpr int kInvalidAfterShutdown = -32600;
// TextDocumentSyncKind: changes come as ranges of the text.
constexpr int kIncremental = 2;
// Deeper than any message of the protocol. Copying or printing a value
// recurses once a level, so a deeper message is cut while it is read and
// refused, and the stack holds whatever a client sends.
constexpr int kMaxNesting = 64;

// The message, its parts nested deeper than kMaxNesting left out; `cut`
// tells whether any were.
json parsed_message(const std::string& body, bool& cut) {
  cut = false;
  auto limit = [&cut](int depth, json::parse_event_t event, json&) {
    bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    // Returning false at an object or array start discards that value alone, so the rest of the
    // message still parses; depth 0 is the message itself and always passes.
    if (!opens || depth < kMaxNesting) return true;
    cut = true;
    return false;
  };
  // With exceptions off, text that is not JSON gives a discarded value instead of throwing.
  return json::parse(body, limit, false);
}

// The id to answer a refused message with: its own when it is usable.
json usable_id(const json& message) {
  if (!message.is_object() || !message.contains("id")) return nullptr;
  const json& id = message["id"];
  // Any other id, such as an object, array or null, is answered with null.
  return id.is_string() || id.is_number() ? id : json(nullptr);
}

EditorPosition editor_position(const json& p) {
  return {p.at("line").get<int64_t>(), p.at("character").get<int64_t>()};
}

json capabilities() {
  return {{"textDocumentSync", {{"openClose", true}, {"change", kIncremental}, {"save", {{"includeText", false}}}}},
          {"hoverProvider", true},
          {"completionProvider", {{"triggerCharacters", json::array({"["})}}},
          {"documentSymbolProvider", true},
          {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}}};
}

}  // namespace

void LspServer::handle(const std::string& body) {
  bool cut = false;
  json message = parsed_message(body, cut);
  if (message.is_discarded()) return fail(nullptr, kParseError, "the message is not JSON");
  if (cut)
    return fail(usable_id(message), kInvalidRequest,
                "the message is nested deeper than " + std::to_string(kMaxNesting) + " levels");
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    bool answer = message.is_object() && message.contains("id") && (message.contains("result") || message.contains("error"));
    if (answer) return;  // the client's answer to a request of ours
    // Here the id is passed as it stands, whatever its type.
    return fail(message.is_object() && message.contains("id") ? message["id"] : json(nullptr), kInvalidRequest,
                "a message needs a method");
  }
  std::string method = message["method"];
  // A missing params counts as an empty object, so a method that needs fields fails on its first
  // at() below.
  json params = message.value("params", json::object());
  try {
    if (message.contains("id")) return request(message["id"], method, params);
    notification(method, params);
  } catch (const json::exception& e) {
    if (message.contains("id")) return fail(message["id"], kInvalidParams, std::string("invalid params: ") + e.what());
    log_ << "lsp: " << method << ": invalid params: " << e.what() << "\n";
  }
}

void LspServer::request(const json& id, const std::string& method, const json& params) {
  // After shutdown every request, initialize too, is refused.
  if (shutdown_) return fail(id, kInvalidAfterShutdown, "the server is shutting down");
  if (method == "initialize") {
    if (initialized_) return fail(id, kInvalidRequest, "the server is already initialized");
    initialized_ = true;
    return respond(id, {{"capabilities", capabilities()},
                        {"serverInfo", {{"name", "scenario_tool"}, {"version", LORVENA_VERSION}}}});
  }
  // Before initialize, only initialize is served.
  if (!initialized_) return fail(id, kServerNotInitialized, "initialize first");
  if (method == "shutdown") {
    shutdown_ = true;
    return respond(id, nullptr);
  }
  if (method == "textDocument/hover" || method == "textDocument/completion" ||
      method == "textDocument/documentSymbol" || method == "textDocument/codeAction") {
    // Lookup is by decoded path, so a request must name a document the editor has opened.
    const EditorText* text = document(params);
    if (text == nullptr) return fail(id, kInvalidParams, "the document is not open");
    DescriptionKind kind = kind_of(uri_path(params.at("textDocument").at("uri").get<std::string>()));
    if (method == "textDocument/hover") return respond(id, hover(*text, kind, params.at("position")));
    if (method == "textDocument/completion") return respond(id, completion(*text, kind, params.at("position")));
    if (method == "textDocument/documentSymbol") return respond(id, document_symbols(*text, kind));
    // Code actions work from the URI and the diagnostics the client sends back, not from the text.
    return respond(id, code_actions(params.at("textDocument").at("uri"), params.at("context")));
  }
  fail(id, kMethodNotFound, "no method " + method);
}

void LspServer::notification(const std::string& method, const json& params) {
  // exit is honoured in any state: before initialize or after shutdown.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (shutdown_) return void(log_ << "lsp: " << method << " after shutdown is ignored\n");
  // initialized and the $/ notifications need nothing and leave no log line.
  if (method == "initialized" || method.rfind("$/", 0) == 0) return;
  if (!initialized_) return void(log_ << "lsp: " << method << " before initialize is ignored\n");
  if (method == "textDocument/didOpen") return opened(params);
  if (method == "textDocument/didChange") return changed(params);
  // A save carries no text (includeText is false), so the open text is diagnosed again; the held
  // diagnosis avoids a new compile when the texts did not change.
  if (method == "textDocument/didSave") return publish_pair(uri_path(params.at("textDocument").at("uri").get<std::string>()));
  if (method == "textDocument/didClose") return closed(params);
  log_ << "lsp: the notification " << method << " is ignored\n";
}

void LspServer::respond(const json& id, json result) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LspServer::fail(const json& id, int code, const std::string& message) {
  log_ << "lsp: " << message << "\n";
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

const EditorText* LspServer::document(const json& params) const {
  auto it = open_.find(uri_path(params.at("textDocument").at("uri").get<std::string>()));
  return it == open_.end() ? nullptr : &it->second;
}

void LspServer::opened(const json& params) {
  const json& doc = params.at("textDocument");
  std::filesystem::path file = uri_path(doc.at("uri").get<std::string>());
  // A second didOpen of the same path replaces both the text and the URI.
  open_.insert_or_assign(file, EditorText::from_utf8(doc.at("text").get<std::string>()));
  uris_.insert_or_assign(file, doc.at("uri").get<std::string>());
  publish_pair(file);
}

void LspServer::changed(const json& params) {
  std::filesystem::path file = uri_path(params.at("textDocument").at("uri").get<std::string>());
  auto it = open_.find(file);
  if (it == open_.end()) return void(log_ << "lsp: a change to " << file.string() << ", which is not open, is ignored\n");
  const json& changes = params.at("contentChanges");
  // An empty change list publishes nothing.
  if (changes.empty()) return;
  // Each change applies to the text the one before it left.
  EditorText text = it->second;
  for (const json& change : changes) {
    std::string replacement = change.at("text").get<std::string>();
    if (!change.contains("range")) {
      // A change without a range is the whole new text.
      text = EditorText::from_utf8(replacement);
      continue;
    }
    const json& range = change.at("range");
    text = text.edited(editor_position(range.at("start")), editor_position(range.at("end")), replacement);
  }
  it->second = std::move(text);
  publish_pair(file);
}

void LspServer::closed(const json& params) {
  std::filesystem::path file = uri_path(params.at("textDocument").at("uri").get<std::string>());
  // An empty array clears the editor's diagnostics. It is sent before uris_ loses the entry, so it
  // goes to the URI the editor used.
  publish(file, EditorText::from_1252(""), json::array());
  open_.erase(file);
  uris_.erase(file);
  // A pair neither of whose files is open any more is diagnosed afresh when
  // one opens again.
  size_t let_go = std::erase_if(diagnosed_, [this](const auto& held) {
    // Keys are (line path, train path).
    return open_.count(held.first.first) == 0 && open_.count(held.first.second) == 0;
  });
  // Memory is handed back only when some diagnosis was dropped.
  if (let_go > 0) give_back_freed_memory();
}

void LspServer::diagnose_document(const std::string& uri) { publish_pair(uri_path(uri)); }

// The editor's text wins. Otherwise the disk's bytes are read as Windows-1252, and a missing or
// unreadable file is empty text.
EditorText LspServer::text_of(const std::filesystem::path& file) const {
  auto it = open_.find(file);
  if (it != open_.end()) return it->second;
  try {
    if (file_exists(disk_, file)) return EditorText::from_1252(read_file(disk_, file));
  } catch (const std::exception& e) {
    log_ << "lsp: " << file.string() << " cannot be read: " << e.what() << "\n";
  }
  return EditorText::from_1252("");
}

// Both files of the pair get their diagnostics, whichever of them changed.
void LspServer::publish_pair(const std::filesystem::path& file) {
  auto is_open = [this](const std::filesystem::path& p) { return open_.count(p) > 0; };
  auto on_disk = [this](const std::filesystem::path& p) { return file_exists(disk_, p); };
  std::optional<DescriptionPair> pair;
  try {
    // Listing the folder for a line description's train can throw.
    pair = pair_of(disk_, file, is_open, on_disk);
  } catch (const std::exception& e) {
    return void(log_ << "lsp: the folder of " << file.string() << " cannot be read: " << e.what() << "\n");
  }
  if (!pair) return void(log_ << "lsp: " << file.string() << " is not named as a line or train description\n");
  // An empty train comes only from a line description with no NAME_TRAIN-.txt beside it; that file
  // alone gets one information-severity note.
  if (pair->train.empty()) {
    EditorText text = text_of(file);
    json d = {{"range", field_range(text, 1, 0)}, {"severity", 3}, {"source", "scenario_tool"},
              {"message", trf("no train description {0}_TRAIN-.txt beside this line description", pair->name)}};
    return publish(file, text, json::array({d}));
  }
  auto present = [&](const std::filesystem::path& p) -> std::optional<std::string> {
    // nullopt, not empty text, stands for a file that is neither open nor on disk.
    if (!is_open(p) && !on_disk(p)) return std::nullopt;
    return text_of(p).cp1252();
  };
  try {
    std::optional<std::string> line = present(pair->line_path()), train = present(pair->train_path());
    // operator[] adds an empty entry for a pair seen for the first time.
    Diagnosed& last = diagnosed_[{pair->line_path(), pair->train_path()}];
    // A fresh entry holds two nullopts, so with both files absent the texts would match it; the
    // third test forces a diagnosis then. Matching texts reuse the held diagnosis.
    if (last.line != line || last.train != train || (!line && !train)) last = {line, train, diagnose_pair(*pair, line, train)};
    const PairDiagnostics& found = last.found;
    // list points into the held diagnosis in diagnosed_, which stays in place while both files are
    // published.
    for (auto [path, list] : {std::pair{pair->line_path(), &found.line}, std::pair{pair->train_path(), &found.train}}) {
      EditorText text = text_of(path);
      json out = lsp_diagnostics(*list, text);
      // Each character the text cannot carry into Windows-1252 gets an error of its own, spanning
      // text.units_at(p) units from p.
      for (const EditorPosition& p : text.unmappable())
        out.push_back({{"range", {{"start", {{"line", p.line}, {"character", p.character}}},
                                  {"end", {{"line", p.line}, {"character", p.character + text.units_at(p)}}}}},
                       {"severity", 1}, {"source", "scenario_tool"}, {"code", "encoding"},
                       {"message", tr("a character that Windows-1252 cannot hold: the compile reads '?' here")}});
      publish(path, text, out);
    }
  } catch (const std::exception& e) {
    log_ << "lsp: the pair of " << file.string() << " could not be compiled: " << e.what() << "\n";
  }
}

std::string LspServer::uri_of(const std::filesystem::path& file) const {
  auto it = uris_.find(file);
  // A file never opened, such as the other file of a pair, is named by a URI built from its path.
  return it == uris_.end() ? path_uri(file) : it->second;
}

void LspServer::publish(const std::filesystem::path& file, const EditorText&, json diagnostics) {
  send_({{"jsonrpc", "2.0"},
         {"method", "textDocument/publishDiagnostics"},
         {"params", {{"uri", uri_of(file)}, {"diagnostics", std::move(diagnostics)}}}});
}

int run_language_server(std::istream& in, std::ostream& out, std::ostream& log) {
  SystemDisk disk;
  // The replace handler puts a replacement character for invalid UTF-8 instead of throwing while
  // dumping.
  LspServer server(disk, [&out](const json& m) { out << framed(m.dump(-1, ' ', false, json::error_handler_t::replace)) << std::flush; }, log);
  MessageReader reader(in);
  while (!server.exited()) {
    ReadMessage m = reader.next();
    // Input that ends before exit gives status 1.
    if (m.kind == ReadMessage::Kind::kEnd) return 1;
    // A message the framing cannot read is logged and skipped, and reading goes on.
    if (m.kind == ReadMessage::Kind::kBroken) {
      log << "lsp: " << m.problem << "; skipped\n";
      continue;
    }
    server.handle(m.body);
  }
  return server.exit_status();
}

}  // namespace lorvena
