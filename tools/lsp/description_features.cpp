/*
 * Answers editor requests on line and train descriptions: hover, completion, an outline of
 * sections and code actions. Hover and the outline lint the whole text again from its Windows-1252
 * bytes with lint_of. They then turn the records' byte offsets into editor places, through the
 * lint's line table and then EditorText. Hover finds the keyword or field under the cursor with
 * part_at and describes it from the record's format. Completion offers the keywords of the section
 * above the cursor, found by counting headers. Code actions only copy the fix a diagnostic already
 * carries, and nothing is kept between calls.
 */
#include "tools/lsp/description_features.h"

#include <optional>
#include <vector>

#include "descriptions/field_reader.h"
#include "tools/analysis/description_lint.h"
#include "tools/analysis/section_headers.h"
#include "tools/diagnosing/explain.h"
#include "tools/text/ascii_text.h"
#include "tools/text/messages.h"
#include "tools/text/text_encoding.h"

namespace lorvena {
namespace {

using nlohmann::json;

// A header is a line whose first non-blank character is "["; on a blank line substr gives "", so
// it is not one.
bool is_header(std::string_view line) { return trimmed(line).substr(0, 1) == "["; }

// nlohmann's at() and get() throw when "line" or "character" is missing or is not a number.
EditorPosition position_of(const json& p) { return {p.at("line").get<int64_t>(), p.at("character").get<int64_t>()}; }

json position_json(EditorPosition p) { return {{"line", p.line}, {"character", p.character}}; }

json line_range(const EditorText& text, int64_t line) {
  return {{"start", position_json({line, 0})}, {"end", position_json(text.line_end(line))}};
}

// The bytes [from, to) of the description, as the editor counts places.
json byte_range(const EditorText& text, const DescriptionLint& lint, int64_t from, int64_t to) {
  // The byte offsets become a line and a byte column in the description text, then the editor's
  // position on that line.
  TextPosition start = lint.lines.at(from), end = lint.lines.at(to);
  return {{"start", position_json(text.position(start.line, start.column))},
          {"end", position_json(text.position(end.line, end.column))}};
}

DescriptionLint lint_of(const EditorText& text, DescriptionKind kind) {
  return kind == DescriptionKind::kLine ? lint_line(text.cp1252(), "", true) : lint_train(text.cp1252(), "");
}

// A part of a record under the cursor: its keyword (field 0) or field n,
// numbered from 1 as `check` numbers them, with its bytes.
struct RecordPart {
  const LintRecord* record = nullptr;
  size_t field = 0;
  int64_t from = 0;
  int64_t to = 0;
};

// The blanks after a comma lead to the next field, as the reader goes. The
// reader stands past the line break after a record, but the record ends
// with its last line: the next line is another record's or a header's.
std::optional<RecordPart> part_at(const DescriptionLint& lint, int64_t offset) {
  for (const LintRecord& r : lint.records) {
    if (offset < r.offset || offset > r.end) continue;
    // The keyword's part begins at the record's start and spans the keyword without its
    // surrounding blanks.
    std::vector<RecordPart> parts = {{&r, 0, r.offset, r.offset + static_cast<int64_t>(trimmed(r.keyword).size())}};
    for (size_t i = 0; i < r.fields.size(); ++i)
      parts.push_back({&r, i + 1, r.fields[i].offset, r.fields[i].offset + static_cast<int64_t>(r.fields[i].text.size())});
    // An offset past the line break that follows the last part is on a later line. That record is
    // skipped, and the search goes on with the later records.
    size_t line_end = lint.text.find_first_of("\r\n", static_cast<size_t>(parts.back().to));
    if (line_end != std::string_view::npos && offset > static_cast<int64_t>(line_end)) continue;
    // Going from the last part back, the first part that starts at or before the offset is the one
    // the cursor is in or just after.
    for (size_t i = parts.size(); i-- > 0;) {
      if (parts[i].from > offset) continue;
      if (offset <= parts[i].to || i + 1 == parts.size()) return parts[i];
      std::string_view between = lint.text.substr(static_cast<size_t>(parts[i].to),
                                                  static_cast<size_t>(offset - parts[i].to));
      // In the gap after part i, a comma before the cursor means the cursor has reached the next
      // field. For example, with "stazione" ending at byte 8 and ", " after it, offset 10 gives
      // field 1, while offset 8 still gives the keyword.
      return between.find(',') == std::string_view::npos ? parts[i] : parts[i + 1];
    }
  }
  return std::nullopt;
}

std::string field_markdown(const RecordFormat& f, size_t number) {
  // number counts from 1, and at() throws past the format's fields; hover checks the count before
  // calling.
  const FieldFormat& field = f.fields.at(number - 1);
  std::string out = trf("**{0}** of {1} (field {2})", tr(field.name), f.keyword, number);
  if (!field.unit.empty()) out += trf(", in {0}", field.unit);
  // Text fields get no range line, but any step, limits and meaning are still added.
  if (field.storage != Storage::kText) out += "\n\n" + trf("range {0} to {1}", field.low, field.high);
  if (field.step > 0) out += trf(", a multiple of {0}", field.step);
  if (!field.limits.empty()) out += "\n\n" + std::string(tr(field.limits));
  if (!field.meaning.empty()) out += "\n\n" + std::string(tr(field.meaning));
  return out;
}

json completion_item(std::string_view label, int kind, std::string_view detail) {
  return {{"label", label}, {"kind", kind}, {"detail", detail}};
}

// The value of the record's field named `name`, when it was read.
std::optional<int64_t> field_value(const LintRecord& r, std::string_view name) {
  for (size_t i = 0; i < r.fields.size() && i < r.format->fields.size(); ++i)
    if (r.format->fields[i].name == name) return r.fields[i].value;
  return std::nullopt;
}

// Only 0 to 9 get a leading zero: 5 gives "05", while 12 and -3 stay as they are.
std::string two_digits(int64_t n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

// "8:15" or "8:15:30".
std::string clock_time(const LintRecord& r) {
  std::optional<int64_t> h = field_value(r, "hours"), m = field_value(r, "minutes"), s = field_value(r, "seconds");
  if (!h || !m) return "";
  // Seconds are shown only when read and not zero: hours 8, minutes 5, seconds 0 give "8:05".
  return std::to_string(*h) + ":" + two_digits(*m) + (s && *s != 0 ? ":" + two_digits(*s) : "");
}

// A curve's side and class as the compile reads them from its keyword.
std::string curve_detail(const LintRecord& r) {
  std::string keyword(trimmed(r.keyword));
  char digit = 0;
  // The class is the smallest digit from 1 to 6 found anywhere in the keyword, not the first one
  // written. Any "s" in the keyword, in either case, makes the curve a left one.
  for (char d = '1'; d <= '6' && digit == 0; ++d)
    if (keyword.find(d) != std::string::npos) digit = d;
  if (digit == 0) return "";
  bool left = contains_ci(keyword, "s");
  return trf(left ? N_("left, class {0}") : N_("right, class {0}"), std::string(1, digit));
}

// The outline's entry of a station, a signal or a curve; null for others.
json record_symbol(const EditorText& text, const DescriptionLint& lint, const LintRecord& r) {
  std::string_view heading = r.format->heading;
  bool station = heading == "stazione", signal = heading == "segnale", curve = heading == "curva";
  // Incomplete records are left out because number(0) and fields.back() need every field read.
  if ((!station && !signal && !curve) || !r.complete()) return nullptr;
  std::string at = trf("{0} m", r.number(0));
  std::string name = record_word(r), detail = at;
  if (station) name = utf8_from_1252(r.fields.back().text), detail = clock_time(r) + ", " + at;
  if (curve) detail = curve_detail(r) + ", " + at;
  // line_of counts lines from 1 and the editor from 0.
  int64_t line = lint.lines.line_of(r.offset) - 1;
  json keyword = byte_range(text, lint, r.offset, r.offset + static_cast<int64_t>(trimmed(r.keyword).size()));
  // The kinds are the protocol's SymbolKind numbers: 20 for a station, 24 for a signal and 13 for
  // a curve.
  return {{"name", name}, {"detail", detail}, {"kind", station ? 20 : signal ? 24 : 13},
          {"range", line_range(text, line)}, {"selectionRange", keyword}};
}

}  // namespace

Section section_at(const EditorText& text, DescriptionKind kind, int64_t line) {
  if (kind != DescriptionKind::kLine) return Section::kTrain;
  bool general = false, body = false;
  for (int64_t l = 0; l < line && l < text.line_count(); ++l) {
    if (!is_header(text.line_1252(l))) continue;
    if (general) body = true;
    general = true;
  }
  return body ? Section::kLineBody : Section::kLineGeneral;
}

json hover(const EditorText& text, DescriptionKind kind, const json& position) {
  EditorPosition p = position_of(position);
  if (kind == DescriptionKind::kOther || p.line < 0 || p.line >= text.line_count()) return nullptr;
  DescriptionLint lint = lint_of(text, kind);
  std::optional<RecordPart> part = part_at(lint, text.offset(p));
  // A cursor on a field past those the format names gets no hover.
  if (!part || part->field > part->record->format->fields.size()) return nullptr;
  const RecordFormat& f = *part->record->format;
  // For the keyword, the explain text is used when there is one, and otherwise the format's
  // translated meaning.
  std::string markdown = part->field == 0 ? explain(f.keyword).value_or(std::string(tr(f.meaning)))
                                          : field_markdown(f, part->field);
  return {{"contents", {{"kind", "markdown"}, {"value", markdown}}},
          {"range", byte_range(text, lint, part->from, part->to)}};
}

json completion(const EditorText& text, DescriptionKind kind, const json& position) {
  json items = json::array();
  if (kind == DescriptionKind::kOther) return items;
  EditorPosition p = position_of(position);
  Section section = section_at(text, kind, p.line);
  for (const RecordFormat& f : record_formats())
    if (f.section == section) items.push_back(completion_item(utf8_from_1252(f.keyword), 14, f.heading));
  for (std::string_view h : section_headers(kind)) items.push_back(completion_item(h, 9, tr("section header")));
  return items;
}

// Sections with their stations, signals and curves inside.
json document_symbols(const EditorText& text, DescriptionKind kind) {
  json out = json::array();
  if (kind == DescriptionKind::kOther) return out;
  DescriptionLint lint = lint_of(text, kind);
  std::vector<int64_t> header_lines;  // 0-based, one a section in `out`
  for (int64_t l = 0; l < text.line_count(); ++l) {
    std::string_view line = text.line_1252(l);
    if (!is_header(line)) continue;
    header_lines.push_back(l);
    out.push_back({{"name", utf8_from_1252(trimmed(line))}, {"kind", 3}, {"range", line_range(text, l)},
                   {"selectionRange", line_range(text, l)}, {"children", json::array()}});
  }
  size_t section = 0;
  for (const LintRecord& r : lint.records) {
    int64_t line = lint.lines.line_of(r.offset) - 1;
    while (section < header_lines.size() && header_lines[section] < line) ++section;
    if (section == 0) continue;  // above every header
    json symbol = record_symbol(text, lint, r);
    if (!symbol.is_null()) out[section - 1]["children"].push_back(std::move(symbol));
  }
  return out;
}

// Each diagnostic that carries a fix gets the action that writes it.
json code_actions(const json& uri, const json& context) {
  json out = json::array();
  for (const json& d : context.value("diagnostics", json::array())) {
    // A diagnostic is used only when its data is an object holding a fix.
    const json* fix = d.contains("data") && d["data"].is_object() && d["data"].contains("fix") ? &d["data"]["fix"] : nullptr;
    if (fix == nullptr || !fix->is_object() || !fix->contains("range") || !fix->contains("newText") ||
        !(*fix)["newText"].is_string())
      continue;
    std::string written = (*fix)["newText"].get<std::string>();
    json edit = {{"range", (*fix)["range"]}, {"newText", written}};
    // Each fix becomes one preferred quickfix with a single edit under the document's uri.
    // get<std::string>() throws if the uri is not a string.
    out.push_back({{"title", trf("write '{0}'", written)},
                   {"kind", "quickfix"},
                   {"diagnostics", json::array({d})},
                   {"isPreferred", true},
                   {"edit", {{"changes", {{uri.get<std::string>(), json::array({edit})}}}}}});
  }
  return out;
}

}  // namespace lorvena
