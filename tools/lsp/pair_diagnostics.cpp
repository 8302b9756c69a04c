/*
 * Builds the editor's LSP diagnostics for a description pair. diagnose_pair compiles the two
 * texts, diagnoses the result and sorts each diagnostic into the line or train list by its file.
 * lsp_diagnostics then turns each one into JSON. The range covers the comma-delimited field at the
 * diagnostic's column, and any fix travels in "data".
 */
#include "tools/lsp/pair_diagnostics.h"

#include <algorithm>
#include <set>

#include "disk/file_names.h"
#include "tools/analysis/author_compile.h"
#include "tools/diagnosing/find_problems.h"
#include "tools/text/text_encoding.h"

namespace lorvena {
namespace {

nlohmann::json position_json(EditorPosition p) { return {{"line", p.line}, {"character", p.character}}; }

int lsp_severity(Severity s) {
  switch (s) {
    case Severity::kError: return 1;
    case Severity::kWarning: return 2;
    case Severity::kNote: return 3;
  }
  // Reached only for a value outside the three cases, which is then reported as an error.
  return 1;
}

}  // namespace

PairDiagnostics diagnose_pair(const DescriptionPair& pair, const std::optional<std::string>& line_text,
                              const std::optional<std::string>& train_text) {
  CompileRequest request{pair, true, std::nullopt};
  CompileResult first = compile_texts(request, line_text, train_text);
  Diagnosis diagnosis = diagnose(request, first);
  std::string train_file = pair.train_path().string();
  PairDiagnostics out;
  // Only a file equal to the train path goes to train; every other diagnostic, including one
  // naming no file, goes to line.
  for (Diagnostic& d : diagnosis.list) (d.file == train_file ? out.train : out.line).push_back(std::move(d));
  return out;
}

nlohmann::json field_range(const EditorText& text, int64_t line, int64_t column) {
  // A diagnostic with no line (0 or less) is placed on the first line.
  if (line <= 0) line = 1;
  EditorPosition start = text.position(line, 1);
  EditorPosition end = text.line_end(start.line);
  if (column > 0) {
    std::string_view l = text.line_1252(start.line);
    // column is 1-based in bytes; clamping keeps a column past the line's end inside the line.
    size_t from = std::min(static_cast<size_t>(column - 1), l.size());
    size_t to = l.find(',', from);
    if (to == std::string_view::npos) to = l.size();
    while (to > from && (l[to - 1] == ' ' || l[to - 1] == '\t')) --to;
    // An empty field is widened to one byte so the range stays visible: in "ab,,cd" column 4 gives
    // from=3, to=3, then to=4, covering the second comma.
    if (to == from) to = std::min(from + 1, l.size());
    // The 0-based byte offsets go back to 1-based columns for text.position.
    start = text.position(line, static_cast<int64_t>(from) + 1);
    end = text.position(line, static_cast<int64_t>(to) + 1);
  }
  return {{"start", position_json(start)}, {"end", position_json(end)}};
}

namespace {

nlohmann::json lsp_diagnostic(const Diagnostic& d, const EditorText& text) {
  nlohmann::json out = {{"range", field_range(text, d.line, d.column)},
                        {"severity", lsp_severity(d.severity)},
                        {"source", "scenario_tool"},
                        {"message", d.message}};
  // A diagnostic with an empty code gets no "code" member.
  if (!d.code.empty()) out["code"] = d.code.text();
  // Kept by the editor and sent back with the request for code actions.
  if (d.fix && d.line > 0) {
    nlohmann::json range = {{"start", position_json(text.position(d.line, d.fix->column))},
                            {"end", position_json(text.position(d.line, d.fix->end_column))}};
    out["data"]["fix"] = {{"range", range}, {"newText", d.fix->text}};
  }
  return out;
}

}  // namespace

nlohmann::json lsp_diagnostics(const std::vector<Diagnostic>& list, const EditorText& text) {
  nlohmann::json out = nlohmann::json::array();
  for (const Diagnostic& d : list) out.push_back(lsp_diagnostic(d, text));
  return out;
}

}  // namespace lorvena
