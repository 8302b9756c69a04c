/*
 * Renders diagnostic lists in two forms: compiler-style text lines, with optional colour and a
 * source excerpt under each placed one, and a JSON array. write_diagnostics_text makes two passes.
 * The first counts problems of each kind; the second prints at most kShownAlike of each kind and
 * holds back a "more like it" note until that kind's last shown problem and its notes are out. A
 * note is printed or hidden along with the problem before it and never counted. The summary counts
 * errors and warnings over the whole list, printed or not.
 */
#include "tools/diagnosing/diagnostic_output.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/diagnosing/source_excerpt.h"
#include "tools/text/json_text.h"
#include "tools/text/messages.h"
#include "tools/text/terminal_colour.h"
#include "tools/text/text_encoding.h"

namespace lorvena {
namespace {

// "1 error", "2 warnings".
std::string counted(int64_t n, std::string_view one, std::string_view many) { return trf(n == 1 ? one : many, n); }

std::string place(const Diagnostic& d, bool colour) {
  if (d.file.empty()) return "";
  std::string file = visible_controls(d.file);
  if (d.line == 0) return painted(file + ":", kPlaceColour, colour) + " ";
  return painted(file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ":", kPlaceColour, colour) +
         " ";
}

// 3840 as "3,840".
std::string with_thousands(int64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that leaves a multiple of three digits after it. For 3840, i
    // = 1 leaves 3, which gives "3,840".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Problems are alike when they have the same file and code (the same
// message when they have no code).
std::string kind_of(const Diagnostic& d) { return d.file + '\n' + (d.code.empty() ? d.message : d.code.text()); }

std::string_view severity_colour(Severity s) {
  switch (s) {
    case Severity::kError: return kErrorColour;
    case Severity::kWarning: return kWarningColour;
    case Severity::kNote: return kNoteColour;
  }
  // Reached only for a value outside the three named severities, which then prints unpainted.
  return "";
}

}  // namespace

std::string diagnostic_line(const Diagnostic& d, bool colour) {
  std::string_view paint = severity_colour(d.severity);
  std::string out = place(d, colour) + painted(std::string(severity_name(d.severity)) + ":", paint, colour) + " " +
                    visible_controls(d.message);
  if (!d.code.empty()) out += " [" + painted(d.code.text(), paint, colour) + "]";
  return out + "\n";
}

int64_t count_of(const std::vector<Diagnostic>& list, Severity severity) {
  return std::count_if(list.begin(), list.end(), [severity](const Diagnostic& d) { return d.severity == severity; });
}

std::string diagnostics_summary(const std::vector<Diagnostic>& list) {
  // The plural form is also used for 0, giving "0 errors".
  return counted(count_of(list, Severity::kError), N_("{0} error"), N_("{0} errors")) + ", " +
         counted(count_of(list, Severity::kWarning), N_("{0} warning"), N_("{0} warnings")) + "\n";
}

void write_diagnostics_text(std::ostream& out, const std::vector<Diagnostic>& list, const SourceTexts& sources,
                            bool colour) {
  // A note belongs to the problem before it: shown with it, and not counted.
  std::map<std::string, int64_t> alike, shown;
  for (const Diagnostic& d : list)
    if (d.severity != Severity::kNote) ++alike[kind_of(d)];
  std::map<std::string_view, TextLines> lines;  // each text indexed once
  // Starts true so that notes before any problem are printed. Notes take the state of the last
  // problem.
  bool showing = true;
  std::string more;  // after the last one shown of a kind and its notes
  for (const Diagnostic& d : list) {
    if (d.severity != Severity::kNote) {
      out << more;
      more.clear();
      std::string kind = kind_of(d);
      int64_t n = ++shown[kind];
      showing = n <= kShownAlike;
      // The note is made only at the cap and only when more of the kind exist. With 3860 alike it
      // reads "and 3,840 more like it" and is printed at the next problem or at the end.
      if (n == kShownAlike && alike[kind] > n)
        more = diagnostic_line(
            {Severity::kNote, d.code, d.file, 0, 0, trf("and {0} more like it", with_thousands(alike[kind] - n))}, colour);
    }
    if (!showing) continue;
    out << diagnostic_line(d, colour);
    auto source = sources.find(d.file);
    if (source != sources.end() && d.line > 0) {
      // Each file's line index is built on first use and reused. The key views the map's own key,
      // which outlives this call.
      auto indexed = lines.try_emplace(source->first, source->second).first;
      out << source_excerpt(indexed->second, d.line, d.column, colour);
    }
  }
  out << more << diagnostics_summary(list);
}

std::string diagnostics_text(const std::vector<Diagnostic>& list, const SourceTexts& sources, bool colour) {
  std::ostringstream out;
  write_diagnostics_text(out, list, sources, colour);
  return out.str();
}

nlohmann::ordered_json diagnostics_value(const std::vector<Diagnostic>& list) {
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const Diagnostic& d : list) {
    bool placed = d.line > 0;
    nlohmann::ordered_json one;
    // Empty fields become JSON null rather than "". Line and column are both null when the line is
    // 0, whatever the column holds.
    one["file"] = d.file.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d.file);
    one["line"] = placed ? nlohmann::ordered_json(d.line) : nlohmann::ordered_json();
    one["column"] = placed ? nlohmann::ordered_json(d.column) : nlohmann::ordered_json();
    one["severity"] = severity_name(d.severity);
    one["code"] = d.code.text();
    one["message"] = d.message;
    all.push_back(std::move(one));
  }
  return all;
}

std::string diagnostics_json(const std::vector<Diagnostic>& list) { return json_text(diagnostics_value(list)); }

}  // namespace lorvena
