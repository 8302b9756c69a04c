/*
 * Builds the help texts behind `explain`: a markdown reference of the description records, and
 * short explanations of compile errors and check codes. The record format table is cut into groups
 * of adjacent records sharing a heading, and each group becomes one table whose row 0 is the
 * keyword test and whose later rows are the first record's fields. `explain` tries a topic as an
 * error number first, then as a check code with or without its two-character prefix, and then as a
 * record heading, keyword or any text a keyword test accepts. `records_markdown` joins every
 * group's table, and `explain_topics` lists every name `explain` accepts. All prose goes through
 * tr/trf, so the wording can be translated.
 */
#include "tools/diagnosing/explain.h"

#include <algorithm>
#include <vector>

#include "descriptions/record_formats.h"
#include "tools/diagnosing/diagnostic_output.h"
#include "tools/diagnosing/error_texts.h"
#include "tools/diagnosing/warning_texts.h"
#include "tools/text/ascii_text.h"
#include "tools/text/messages.h"

namespace lorvena {
namespace {

using Group = std::vector<const RecordFormat*>;

// The records in table order, those sharing a heading together.
std::vector<Group> groups() {
  // Only neighbours are merged: a heading that comes back after a different one starts a new
  // group. Each group's front is its first record in table order, and the callers use it to stand
  // for the group.
  std::vector<Group> out;
  for (const RecordFormat& f : record_formats()) {
    if (!out.empty() && out.back().front()->heading == f.heading) out.back().push_back(&f);
    else out.push_back({&f});
  }
  return out;
}

// Backticks make the word show as code in markdown.
std::string code(std::string_view word) { return "`" + std::string(word) + "`"; }

// With ", " between parts and `last_glue` before the last one, {"a","b","c"} with " or " gives "a,
// b or c". One part gives just that part, and none gives "".
std::string joined(const std::vector<std::string>& parts, std::string_view last_glue) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i)
    out += (i == 0 ? "" : i + 1 == parts.size() ? std::string(last_glue) : std::string(", ")) + parts[i];
  return out;
}

// "contains `progressiva` and `tre`, `due` or `uno`, lower case"
std::string keyword_test(const Group& g) {
  // A word of the first record goes into `common` only when every record of the group has it.
  // Every word of any record that is not common is then an alternative, and all alternatives
  // become one final "and" item.
  const RecordFormat& first = *g.front();
  std::vector<std::string> common, varying;
  for (std::string_view w : first.words) {
    bool everywhere = std::all_of(g.begin(), g.end(), [w](const RecordFormat* f) {
      return std::find(f->words.begin(), f->words.end(), w) != f->words.end();
    });
    if (everywhere) common.push_back(code(w));
  }
  // `common` holds backticked words, so the test quotes `w` before comparing.
  for (const RecordFormat* f : g)
    for (std::string_view w : f->words)
      if (std::find(common.begin(), common.end(), code(w)) == common.end()) varying.push_back(code(w));
  if (!varying.empty()) common.push_back(joined(varying, tr(" or ")));
  // The case rule and the keyword note are taken from the group's first record only.
  std::string out = trf(first.case_sensitive ? N_("contains {0}, lower case") : N_("contains {0}, any case"),
                        joined(common, tr(" and ")));
  if (!first.keyword_note.empty()) out += ", " + std::string(tr(first.keyword_note));
  return out;
}

bool narrower_than_storage(const FieldFormat& f) {
  // Text fields never get a range note. A bound pair at or past both int32 extremes counts as
  // unbounded, so only a real bound tighter than the storage type's own range is worth a warning
  // line.
  if (f.storage == Storage::kText) return false;
  bool unbounded = f.low <= INT32_MIN && f.high >= INT32_MAX;
  return !unbounded && (f.low > storage_low(f.storage) || f.high < storage_high(f.storage));
}

std::string range_column(const FieldFormat& f) {
  std::vector<std::string> parts;
  // The first part is the storage name, then the limits text. Empty parts are skipped when the
  // parts are joined with "; ".
  std::string first = f.storage == Storage::kText ? "" : std::string(tr(storage_name(f.storage)));
  if (!f.limits.empty()) first += (first.empty() ? "" : ", ") + std::string(tr(f.limits));
  parts.push_back(first);
  if (f.step != 0)
    parts.push_back(f.step_error != 0 ? trf("a multiple of {0} (else error {1})", f.step, f.step_error)
                                      : trf("a multiple of {0} (else a warning)", f.step));
  // A chainage is checked against 0 and the line length L rather than low/high, so this branch
  // takes precedence over the range branches.
  if (f.chainage) {
    parts.push_back(std::string(tr("a warning below 0 or past *L*")));
  } else if (f.range_error != 0) {
    parts.push_back(trf("{0} to {1} (else error {2})", f.low, f.high, f.range_error));
  } else if (narrower_than_storage(f)) {
    parts.push_back(trf("a warning outside {0} to {1}", f.low, f.high));
  }
  std::string out;
  for (const std::string& p : parts)
    if (!p.empty()) out += (out.empty() ? "" : "; ") + p;
  return out;
}

std::string cell(std::string_view text) {
  // An empty text becomes an em dash so the cell does not read as missing. Each '|' becomes "\|",
  // and the search resumes two characters on to step past the inserted pair: "a|b" gives "a\|b".
  std::string out(text.empty() ? "—" : text);
  for (size_t at = out.find('|'); at != std::string::npos; at = out.find('|', at + 2)) out.replace(at, 1, "\\|");
  return out;
}

std::string errors_line(const RecordFormat& f) {
  // Each note's codes are joined with " and " plus its note in brackets, and notes are separated
  // by "; ". This gives "Errors: 16 and 17 (note); 22." followed by the record's remark.
  std::vector<std::string> items;
  for (const ErrorNote& e : f.errors) {
    std::vector<std::string> numbers;
    for (int32_t c : e.codes) numbers.push_back(std::to_string(c));
    items.push_back(joined(numbers, tr(" and ")) + (e.note.empty() ? "" : " (" + std::string(tr(e.note)) + ")"));
  }
  std::string out(tr("Errors: "));
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "; " : "") + items[i];
  out += ".";
  if (!f.remark.empty()) out += " " + std::string(tr(f.remark));
  return out + "\n";
}

std::string group_markdown(const Group& g) {
  // One table per group. The field rows come from the first record of the group, and the keyword
  // row's meaning is prefixed with the record's section name.
  const RecordFormat& f = *g.front();
  std::string out = "### " + std::string(f.heading) + "\n\n";
  out += std::string(tr("| # | field | unit | range | meaning |")) + "\n|---|---|---|---|---|\n";
  out += "| 0 | " + std::string(tr("keyword")) + " | — | " + cell(keyword_test(g)) + " | " +
         std::string(tr(section_name(f.section))) + ": " + cell(tr(f.meaning)) + " |\n";
  for (size_t i = 0; i < f.fields.size(); ++i) {
    const FieldFormat& field = f.fields[i];
    out += "| " + std::to_string(i + 1) + " | " + std::string(tr(field.name)) + " | " + cell(field.unit) + " | " +
           cell(range_column(field)) + " | " + cell(tr(field.meaning)) + " |\n";
  }
  return out + "\n" + errors_line(f);
}

// The group whose heading or keyword is `topic`, or else whose keyword test it passes.
const Group* record_group(const std::vector<Group>& all, std::string_view topic) {
  // Exact heading or keyword matches are tried over all groups before any keyword test, so an
  // exact name wins over an earlier group whose test also accepts it. The keyword test gets both
  // the topic as written and lowered: "SEGNALE" finds the segnale group either way.
  std::string t = ascii_lower(topic);
  for (const Group& g : all)
    for (const RecordFormat* f : g)
      if (t == f->heading || t == f->keyword) return &g;
  for (const Group& g : all)
    for (const RecordFormat* f : g)
      if (keyword_matches(*f, topic) || keyword_matches(*f, t)) return &g;
  return nullptr;
}

std::optional<int32_t> error_number(std::string_view topic) {
  // A leading E or e is optional. At most six digits are allowed, which keeps stoi from
  // overflowing ("99999999999" gives nothing). The number counts only when `error_texts` lists it.
  if (!topic.empty() && (topic[0] == 'E' || topic[0] == 'e')) topic.remove_prefix(1);
  if (topic.empty() || topic.size() > 6 || !std::all_of(topic.begin(), topic.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int32_t n = std::stoi(std::string(topic));
  for (const ErrorText& e : error_texts())
    if (e.code == n) return n;
  return std::nullopt;
}

std::string_view stage_text(const ErrorText& e) {
  switch (e.stage) {
    case ErrorStage::kReading: return tr("Found while reading the descriptions");
    case ErrorStage::kWalk: return tr("Found by the placement walk after reading; the compile goes on");
    case ErrorStage::kFatal: return tr("Fatal: no compiled file is written");
  }
  // Reached only for a stage value outside the three named ones.
  return "";
}

std::string explain_error(int32_t n) {
  ErrorText e = error_text(n);
  std::string out = DiagnosticCode::compile_error(n).text() + ": " + std::string(e.meaning) + "\n";
  // A fatal error has no chainage note even when its text marks one.
  bool chainage = e.has_chainage && e.stage != ErrorStage::kFatal;
  out += std::string(stage_text(e)) + (chainage ? std::string(tr("; recorded with a chainage.\n")) : ".\n");
  out += trf("What to do: {0}.\n", e.advice);
  std::vector<std::string> records;
  for (const Group& g : groups()) {
    // The records listed are the group headings whose first record's error codes include `n`. For
    // error 16 that gives "segnale".
    std::vector<int32_t> codes = error_codes(*g.front());
    if (std::find(codes.begin(), codes.end(), n) != codes.end()) records.push_back(std::string(g.front()->heading));
  }
  if (!records.empty()) out += trf("Records that give it: {0} (explain KEYWORD).\n", joined(records, ", "));
  return out;
}

std::string explain_warning(const WarningText& w) {
  // Codes the compile does not record exit the check with 1. Plain warnings leave the output
  // alone.
  std::string_view kind = DiagnosticCode(w.code).is_tool_error()
                              ? tr("An error the compile does not record: it writes its files all the same, but no "
                                   "train can drive them as written; check and compile exit with 1.\n")
                              : tr("A warning never changes what the compile writes.\n");
  return std::string(check_text(w.code)) + ": " + std::string(w.meaning) + ".\n" + trf("What to do: {0}.\n", w.advice) +
         std::string(kind);
}

}  // namespace

std::string records_markdown() {
  std::string out;
  bool first = true;
  for (const Group& g : groups()) {
    // Each group's text ends in "\n", so the extra "\n" leaves one blank line between groups.
    out += (first ? "" : "\n") + group_markdown(g);
    first = false;
  }
  return out;
}

std::optional<std::string> explain(std::string_view topic) {
  // Numbers are tried first, so "16" is always read as an error. `substr(2)` drops a prefix such
  // as "W-", so "off-step" finds W-off-step.
  if (std::optional<int32_t> n = error_number(topic)) return explain_error(*n);
  for (const WarningText& w : warning_texts()) {
    std::string code = ascii_lower(check_text(w.code));
    if (code == ascii_lower(topic) || code.substr(2) == ascii_lower(topic)) return explain_warning(w);
  }
  // `record_group` returns a pointer into `all`, which must outlive its use in `group_markdown`.
  std::vector<Group> all = groups();
  if (const Group* g = record_group(all, topic)) return group_markdown(*g);
  return std::nullopt;
}

std::string explain_topics() {
  std::string out(tr("errors:"));
  // Codes that are tool errors are listed with the errors, not with the warnings. Record headings
  // are quoted because some contain spaces.
  for (const ErrorText& e : error_texts()) out += " " + DiagnosticCode::compile_error(e.code).text();
  for (const WarningText& w : warning_texts())
    if (DiagnosticCode(w.code).is_tool_error()) out += " " + std::string(check_text(w.code));
  out += "\n" + std::string(tr("warnings:"));
  for (const WarningText& w : warning_texts())
    if (!DiagnosticCode(w.code).is_tool_error()) out += " " + std::string(check_text(w.code));
  out += "\n" + std::string(tr("records:"));
  for (const Group& g : groups()) out += " '" + std::string(g.front()->heading) + "'";
  return out + "\n";
}

}  // namespace lorvena
