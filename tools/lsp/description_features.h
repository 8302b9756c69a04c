// What the editor asks about a description besides its diagnostics: hover
// (a record's format as `explain` gives it, a field's name, unit and range),
// completion of keywords and of the headers of the file's kind, the outline
// of sections with their stations, signals and curves, and the quick fixes
// the diagnostics carry. Each reads the description's records as `check`
// reads them.
#pragma once

#include <nlohmann/json.hpp>

#include "descriptions/record_formats.h"
#include "tools/analysis/description_pair.h"
#include "tools/lsp/editor_text.h"

namespace lorvena {

// The section a 0-based line stands in, as the reader sees it.
Section section_at(const EditorText& text, DescriptionKind kind, int64_t line);

// The LSP results; null or empty when there is nothing to say.
nlohmann::json hover(const EditorText& text, DescriptionKind kind, const nlohmann::json& position);
nlohmann::json completion(const EditorText& text, DescriptionKind kind, const nlohmann::json& position);
nlohmann::json document_symbols(const EditorText& text, DescriptionKind kind);
nlohmann::json code_actions(const nlohmann::json& uri, const nlohmann::json& context);

}  // namespace lorvena
