/*
 * Turns diagnostics into one SARIF 2.1.0 log, with JSON keys kept in the order they are set.
 * findings_sarif walks the list once. Each diagnostic becomes a result, and the first one carrying
 * a given code also adds that code's rule, which rule builds from the warning or error texts.
 * rule_index maps each code to its rule's position so that results can name it by ruleIndex.
 * location and path_uri give each result its file URI, line and column.
 */
#include "tools/diagnosing/findings_sarif.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "tools/diagnosing/error_texts.h"
#include "tools/diagnosing/warning_texts.h"
#include "tools/text/language.h"

namespace lorvena {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

std::string_view level(Severity s) { return severity_name(s); }

// These are the RFC 3986 unreserved bytes plus '/', so path separators pass through; path_uri
// percent-encodes every other byte, including any above 0x7F.
bool unreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// The rule of a code: what it means and what to do, from the tool's own texts.
Json rule(DiagnosticCode code) {
  Json r;
  r["id"] = code.text();
  std::string meaning, advice;
  std::string_view level_name = "warning";
  // Check codes start as warning and become error only when they are tool errors. Compile errors
  // take their meaning and advice from error_text and are always errors. Any other code gets
  // warning and no texts.
  if (code.is_check()) {
    if (const WarningText* w = warning_text(code.check())) meaning = w->meaning, advice = w->advice;
    if (code.is_tool_error()) level_name = "error";
  } else if (code.is_compile_error()) {
    ErrorText e = error_text(code.error_number());
    meaning = e.meaning;
    advice = e.advice;
    level_name = "error";
  }
  // Empty texts are left out, so a check with no WarningText yields a rule with only id, level and
  // help.
  if (!meaning.empty()) r["shortDescription"]["text"] = meaning;
  if (!advice.empty()) r["fullDescription"]["text"] = advice;
  r["defaultConfiguration"]["level"] = level_name;
  r["help"]["text"] = "scenario_tool explain " + code.text();
  return r;
}

Json location(const Diagnostic& d) {
  Json physical;
  physical["artifactLocation"]["uri"] = path_uri(d.file);
  if (d.line > 0) {
    physical["region"]["startLine"] = d.line;
    physical["region"]["startColumn"] = std::max<int64_t>(d.column, 1);
  }
  Json where;
  where["physicalLocation"] = std::move(physical);
  return where;
}

}  // namespace

std::string path_uri(std::string_view path) {
  std::string slashed(path);
  for (char& c : slashed)
    if (c == '\\') c = '/';
  bool drive = slashed.size() >= 3 && std::isalpha(static_cast<unsigned char>(slashed[0])) != 0 && slashed[1] == ':' &&
               slashed[2] == '/';
  std::string out = drive ? "file:///" + slashed.substr(0, 2) : slashed.starts_with('/') ? "file://" : "";
  for (size_t i = drive ? 2 : 0; i < slashed.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(slashed[i]);
    if (unreserved(c)) {
      out += static_cast<char>(c);
      continue;
    }
    char buf[4];
    // Four bytes hold '%', two hex digits and the terminator; an unsigned char never needs more
    // than two digits.
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
  }
  return out;
}

Json findings_sarif(const std::vector<Diagnostic>& list, std::string_view tool_version) {
  std::map<DiagnosticCode, size_t> rule_index;
  Json rules = Json::array(), results = Json::array();
  for (const Diagnostic& d : list) {
    Json result;
    if (!d.code.empty()) {
      // emplace keeps the first index for a repeated code, and that index is rules.size() before
      // the push, which is exactly where the new rule lands.
      auto [it, added] = rule_index.emplace(d.code, rules.size());
      if (added) rules.push_back(rule(d.code));
      result["ruleId"] = d.code.text();
      result["ruleIndex"] = it->second;
    }
    result["level"] = level(d.severity);
    result["message"]["text"] = d.message;
    if (!d.file.empty()) result["locations"] = Json::array({location(d)});
    results.push_back(std::move(result));
  }
  Json driver;
  driver["name"] = "scenario_tool";
  driver["version"] = tool_version;
  driver["rules"] = std::move(rules);
  Json run;
  run["tool"]["driver"] = std::move(driver);
  // Columns count bytes of Windows-1252, one character each: the same as UTF-16 code units.
  run["columnKind"] = "utf16CodeUnits";
  if (language() == Language::kItalian) run["language"] = "it-IT";  // the texts' language; en-US when absent
  run["results"] = std::move(results);
  Json log;
  log["$schema"] = kSchema;
  log["version"] = "2.1.0";
  log["runs"] = Json::array({std::move(run)});
  return log;
}

}  // namespace lorvena
