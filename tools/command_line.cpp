#include "tools/command_line.h"

#include <array>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "disk/file_names.h"
#include "disk/file_system.h"
#include "disk/system_disk.h"
#include "disk/text_path.h"
#include "tools/authoring/decompile.h"
#include "tools/authoring/format_pair.h"
#include "tools/authoring/new_pair.h"
#include "tools/authoring/pair_writing.h"
#include "tools/compiled/compiled_decode.h"
#include "tools/compiled/dump.h"
#include "tools/compiled/summary.h"
#include "tools/diagnosing/author_compile.h"
#include "tools/diagnosing/explain.h"
#include "tools/diagnosing/find_problems.h"
#include "tools/diagnosing/findings_sarif.h"
#include "tools/diagnosing/report.h"
#include "tools/diff/scenario_diff.h"
#include "tools/input/arguments.h"
#include "tools/input/description_pairs.h"
#include "tools/line_view/view.h"
#include "tools/picture/draw.h"
#include "tools/text/json_text.h"
#include "tools/text/text_encoding.h"
#include "tools/timetable/timetable.h"
#ifdef LORVENA_EDITOR_SERVERS
#include <iostream>

#include "tools/lsp/lsp_server.h"
#include "tools/serve/live_view.h"
#endif

namespace lorvena {
namespace {

constexpr std::string_view kProgram = "scenario_tool";
constexpr int kExitUsage = 2;
constexpr int kExitInternal = 3;

struct Streams {
  std::ostream& out;
  std::ostream& err;
  Terminal terminal;
  Disk& disk;
};

// What a command found wrong before it could start: exit status 2.
class CannotStart : public std::runtime_error {
 public:
  explicit CannotStart(const std::string& what) : std::runtime_error(what) {}
};

struct Command {
  std::string_view name;
  std::string_view operands;  // as the usage shows them
  size_t operand_count;
  std::string_view summary;
  std::vector<OptionSpec> options;
  int (*run)(const Arguments&, Streams&);
  bool takes_one_file = false;  // FILE, either description of the pair, instead of DIR NAME TRAIN
};

// --- the pair a command works on --------------------------------------------

// NAME and TRAIN as typed (UTF-8) must have a Windows-1252 form: the compile
// sees them in that code page, as the installer does.
std::string checked_1252(const std::string& what, const std::string& utf8) {
  if (!exact_1252_from_utf8(utf8)) throw UsageError(what + " '" + utf8 + "' has a character that Windows-1252 cannot hold");
  return utf8;
}

std::string pairs_listed(Disk& disk, const std::filesystem::path& dir) {
  std::vector<DescriptionPair> pairs = pairs_in(disk, dir);
  if (pairs.empty()) return "no description pair in " + dir.string() + "\n";
  std::string text = "description pairs in " + dir.string() + ":\n";
  for (const DescriptionPair& p : pairs) text += "  " + p.name + " " + p.train + "\n";
  return text;
}

// Both descriptions must be there before anything is compiled or written.
void require_pair(Disk& disk, const CompileRequest& r) {
  std::filesystem::path line = join_path(r.dir, line_description_name(r.name));
  std::filesystem::path train = join_path(r.dir, train_description_name(r.name, r.train));
  bool has_line = file_exists(disk, line), has_train = file_exists(disk, train);
  if (has_line && has_train) return;
  std::string text = "no description pair " + r.name + " " + r.train + " in " + r.dir.string() + "\n";
  text += "  " + line.string() + (has_line ? ": found\n" : ": missing\n");
  text += "  " + train.string() + (has_train ? ": found\n" : ": missing\n");
  throw CannotStart(text + pairs_listed(disk, r.dir));
}

// The pair one of its two descriptions belongs to, from that file's path.
DescriptionPair pair_of_file(Disk& disk, const std::filesystem::path& file) {
  if (!file_exists(disk, file)) throw CannotStart(file.string() + " does not exist\n");
  std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  std::string base = file.filename().string(), line_tail = line_description_name("");
  std::vector<DescriptionPair> pairs = pairs_in(disk, dir);
  if (base.ends_with(line_tail)) {
    std::string name = base.substr(0, base.size() - line_tail.size()), trains;
    std::vector<DescriptionPair> mine;
    for (const DescriptionPair& p : pairs)
      if (p.name == name) mine.push_back(p), trains += " " + p.train;
    if (mine.size() == 1) return mine.front();
    if (mine.empty())
      throw CannotStart("no train description " + train_description_name(name, "TRAIN") + " beside " + file.string() +
                        "\n" + pairs_listed(disk, dir));
    throw UsageError(name + " has several trains in " + dir.string() + " (" + trains.substr(1) +
                     "): name one, as in 'check " + dir.string() + " " + name + " " + mine.front().train + "'");
  }
  for (const DescriptionPair& p : pairs)
    if (train_description_name(p.name, p.train) == base) return p;
  size_t split = base.rfind('_');
  if (base.ends_with("-.txt") && split != std::string::npos && split > 0)
    throw CannotStart("no line description " + line_description_name(base.substr(0, split)) + " beside " +
                      file.string() + "\n" + pairs_listed(disk, dir));
  throw UsageError(file.string() + " is neither a line description (NAME" + line_tail +
                   ") nor a train description (NAME_TRAIN-.txt)");
}

// DIR NAME TRAIN, or the path of either description of the pair.
CompileRequest pair_request(Disk& disk, const Arguments& a) {
  if (a.operands.size() == 1) {
    std::filesystem::path file = text_path(a.operands[0]);
    DescriptionPair p = pair_of_file(disk, file);
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    return {dir, p.name, p.train, true, std::nullopt};
  }
  CompileRequest r{text_path(a.operands[0]), checked_1252("NAME", a.operands[1]), checked_1252("TRAIN", a.operands[2]), true,
                   std::nullopt};
  require_pair(disk, r);
  return r;
}

int status(const ErrorReport& r) { return report_status(r); }

// With --Werror a warning fails the command as an error does.
int strict_status(const Arguments& a, const ErrorReport& r) {
  int plain = status(r);
  if (plain != 0 || !a.has("--Werror")) return plain;
  for (const Diagnostic& d : r.diagnostics)
    if (d.severity == Severity::kWarning) return 1;
  return 0;
}

// --- the commands ------------------------------------------------------------

// Whether the diagnostics on standard error are painted (--color).
bool colour_on_err(const Arguments& a, const Streams& s) {
  const std::string word = a.value("--color").value_or("auto");
  const std::optional<ColourChoice> choice = colour_choice(word);
  if (!choice) throw UsageError("--color takes auto, always or never, not '" + word + "'");
  return use_colour(*choice, s.terminal.err_is_terminal, s.terminal);
}

// The descriptions' texts by the names the diagnostics give them, for the
// source line under each.
SourceTexts source_texts(const CompileRequest& request, const CompileResult& result) {
  SourceTexts texts;
  if (result.line_found) texts[join_path(request.dir, line_description_name(request.name)).string()] = result.line_text;
  if (result.train_found)
    texts[join_path(request.dir, train_description_name(request.name, request.train)).string()] = result.train_text;
  return texts;
}

// How the diagnostics travel: on standard error, coloured or not, or in the
// JSON or SARIF the command prints.
struct DiagnosticsOutput {
  bool on_err = true;
  bool colour = false;
};

// The compile's report with every diagnostic of the pair.
ErrorReport diagnosed_report(const CompileRequest& request, const CompileResult& result,
                             DiagnosticsOutput to, Streams& s) {
  ErrorReport report = make_report(result);
  report.diagnostics = diagnose(request, result).list;
  if (to.on_err) s.err << diagnostics_text(report.diagnostics, source_texts(request, result), to.colour);
  return report;
}

// A file a command leaves for the author: its folder made when missing, the
// file replaced, the folder flushed.
void write_output(Disk& disk, const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  make_folders(disk, folder);
  replace_file(disk, file, bytes, Flush::kYes);
  sync_directory(disk, folder);
}

int compile_command(const Arguments& a, Streams& s) {
  Disk& disk = s.disk;
  CompileRequest request = pair_request(disk, a);
  request.plan = !a.has("--no-plan");
  request.out = a.value("--out") ? text_path(*a.value("--out")) : request.dir;
  DiagnosticsOutput to{!a.has("--json"), colour_on_err(a, s)};
  ErrorReport report = diagnosed_report(request, compile_copies(disk, request), to, s);
  s.out << (a.has("--json") ? report_json(report) : report_text(report));
  return strict_status(a, report);
}

enum class CheckFormat { kText, kJson, kSarif };

CheckFormat check_format(const Arguments& a) {
  std::string format = a.value("--format").value_or("text");
  if (format == "text") return CheckFormat::kText;
  if (format == "json") return CheckFormat::kJson;
  if (format == "sarif") return CheckFormat::kSarif;
  throw UsageError("--format takes text, json or sarif, not '" + format + "'");
}

int check_command(const Arguments& a, Streams& s) {
  CheckFormat format = check_format(a);
  DiagnosticsOutput to{format == CheckFormat::kText, colour_on_err(a, s)};
  Disk& disk = s.disk;
  CompileRequest request = pair_request(disk, a);
  CompileResult result = compile_copies(disk, request);
  ErrorReport report = diagnosed_report(request, result, to, s);
  if (format == CheckFormat::kJson) s.out << report_json(report);
  if (format == CheckFormat::kSarif) s.out << json_text(findings_sarif(report.diagnostics, LORVENA_VERSION)) << "\n";
  if (format == CheckFormat::kText)
    s.out << summary_text(summarize(result.model, result.markers)) << report_text(report);
  return strict_status(a, report);
}

// The fastest run's times at each station; a pair whose compile recorded an
// error has no whole line to run on.
int timetable_command(const Arguments& a, Streams& s) {
  SystemDisk disk;
  CompileRequest request = pair_request(disk, a);
  request.plan = false;
  CompileResult result = compile_copies(disk, request);
  if (!result.recorded.empty() || !result.fatal.empty() || result.model.track.empty()) {
    s.out << report_text(make_report(result)) << "no timetable: the compile recorded an error; 'check' tells it\n";
    return 1;
  }
  s.out << timetable_text(result.model, fastest_run(result.model));
  return 0;
}

int dump_command(const Arguments& a, Streams& s) {
  if (a.has("--csv") && a.has("--json")) throw UsageError("--csv or --json, not both");
  std::filesystem::path file = text_path(a.operands[0]);
  DumpFormat format = a.has("--csv") ? DumpFormat::kCsv : a.has("--json") ? DumpFormat::kJson : DumpFormat::kText;
  Disk& disk = s.disk;
  s.out << dump_compiled(file.filename().string(), read_file(disk, file), format);
  return 0;
}

int diff_command(const Arguments& a, Streams& s) {
  Disk& disk = s.disk;
  ScenarioDiff d =
      diff_scenarios(disk, text_path(a.operands[0]), text_path(a.operands[1]), a.value("--name"), a.value("--train"), a.has("--cells"));
  s.out << (a.has("--json") ? json_text(diff_value(d)) + "\n" : d.text);
  return d.differ ? 1 : 0;
}

int draw_command(const Arguments& a, Streams& s) {
  std::string svg = *a.value("--out");
  Disk& disk = s.disk;
  CompileRequest request = pair_request(disk, a);
  CompileResult result = compile_copies(disk, request);
  ErrorReport report = diagnosed_report(request, result, DiagnosticsOutput{true, colour_on_err(a, s)}, s);
  s.out << report_text(report);
  if (result.model.track.empty()) {
    s.out << "nothing to draw: the line was not read\n";
    return 1;
  }
  write_output(disk, text_path(svg), draw_svg(result.model));
  s.out << "drawn: " << svg << "\n";
  return status(report);
}

int view_command(const Arguments& a, Streams& s) {
  std::string page = *a.value("--out");
  Disk& disk = s.disk;
  CompileRequest request = pair_request(disk, a);
  CompileResult result = compile_copies(disk, request);
  ErrorReport report = diagnosed_report(request, result, DiagnosticsOutput{true, colour_on_err(a, s)}, s);
  s.out << report_text(report);
  if (result.model.track.empty()) {
    s.out << "nothing to view: the line was not read\n";
    return 1;
  }
  const std::vector<Diagnostic>& diagnostics = report.diagnostics;
  std::string line_file = join_path(request.dir, line_description_name(request.name)).string();
  std::string train_file = join_path(request.dir, train_description_name(request.name, request.train)).string();
  write_output(disk, text_path(page), view_html(result, diagnostics, line_file, train_file));
  s.out << "written: " << page << "\n";
  return status(report);
}

int explain_command(const Arguments& a, Streams& s) {
  if (a.has("--markdown")) {
    if (!a.operands.empty()) throw UsageError("explain --markdown takes no TOPIC");
    s.out << records_markdown();
    return 0;
  }
  if (a.operands.empty()) {
    s.out << explain_topics();
    return 0;
  }
  std::optional<std::string> text = explain(a.operands[0]);
  if (!text) throw UsageError("nothing to explain for '" + a.operands[0] + "'; 'scenario_tool explain' lists the topics");
  s.out << *text;
  return 0;
}

#ifdef LORVENA_EDITOR_SERVERS
int lsp_command(const Arguments&, Streams& s) { return run_language_server(std::cin, s.out, s.err); }

int serve_command(const Arguments& a, Streams& s) {
  Disk& disk = s.disk;
  CompileRequest request = pair_request(disk, a);
  ServeOptions o{request.dir, request.name, request.train};
  o.host = a.value("--host").value_or(o.host);
  o.any_host = a.has("--any-host");
  if (!is_loopback(o.host) && !o.any_host)
    throw UsageError("--host " + o.host + " is not a loopback address; add --any-host to listen there anyway");
  try {
    if (auto port = a.value("--port")) o.port = std::stoi(*port);
    if (auto stop = a.value("--stop-after")) o.stop_after = std::stod(*stop);
  } catch (const std::exception&) {
    throw UsageError("--port and --stop-after take numbers");
  }
  if (o.port < 0 || o.port > 65535) throw UsageError("--port takes 0 to 65535");
  return serve_live_view(o, s.out, s.err);
}
#endif
// The pair written for `new` and `decompile`, and a refusal that says how
// to write over it.
std::vector<std::filesystem::path> pair_written(const Arguments& a, Streams& s, const std::filesystem::path& dir,
                                                const std::string& name, const std::string& train,
                                                const std::string& line_text, const std::string& train_text) {
  try {
    Overwrite overwrite = a.has("--force") ? Overwrite::kYes : Overwrite::kNever;
    return write_pair(s.disk, dir, name, train, line_text, train_text, overwrite);
  } catch (const FileInTheWay& e) {
    throw CannotStart(std::string(e.what()) + ": nothing written (--force writes over it)\n");
  }
}

int new_command(const Arguments& a, Streams& s) {
  StarterPair pair = starter_pair();
  for (const std::filesystem::path& p : pair_written(a, s, text_path(a.operands[0]), checked_1252("NAME", a.operands[1]),
                                                     checked_1252("TRAIN", a.operands[2]), pair.line, pair.train))
    s.out << "written: " << p.string() << "\n";
  return 0;
}

int decompile_command(const Arguments& a, Streams& s) {
  Disk& disk = s.disk;
  std::filesystem::path dir = text_path(a.operands[0]), out = text_path(*a.value("--out"));
  CompiledInput in{checked_1252("NAME", a.operands[1]), checked_1252("TRAIN", a.operands[2]), "", "", std::nullopt};
  in.track = read_file(disk, join_path(dir, track_file_name(in.name, in.train)));
  in.table = read_file(disk, join_path(dir, table_file_name(in.name, in.train)));
  in.plan = read_file_if_there(disk, join_path(dir, plan_file_name(in.name)));
  Decompiled d = decompile(in);
  for (const std::filesystem::path& p : pair_written(a, s, out, in.name, in.train, d.line, d.train))
    s.out << "written: " << p.string() << "\n";
  for (const std::string& m : d.mismatches) s.err << "not reproduced: " << m << "\n";
  s.out << (d.mismatches.empty() ? "compiles back to the same bytes\n" : "does not compile back to the same bytes\n");
  return d.mismatches.empty() ? 0 : 1;
}

// A description fmt rewrites, or the refusal that leaves the author's edit.
void rewritten(Disk& disk, const std::filesystem::path& path, const std::string& before, const std::string& after) {
  try {
    rewrite_file(disk, path, before, after);
  } catch (const FileInTheWay& e) {
    throw CannotStart(std::string(e.what()) + ": left as it is\n");
  }
}

// Exit status 0 when nothing changes (or, with --check, nothing would), 1
// with --check when a file would change; refusals are CannotStart (2).
int fmt_command(const Arguments& a, Streams& s) {
  Disk& disk = s.disk;
  CompileRequest r = pair_request(disk, a);
  std::filesystem::path line = join_path(r.dir, line_description_name(r.name));
  std::filesystem::path train = join_path(r.dir, train_description_name(r.name, r.train));
  PairTexts original{read_file(disk, line), read_file(disk, train)};
  PairTexts formatted;
  try {
    formatted = format_pair(r.name, r.train, original);
  } catch (const FormatRefused& e) {
    throw CannotStart(std::string(e.what()) + "\n");
  }
  bool check = a.has("--check");
  int changed = 0;
  for (auto [path, before, after] : {std::tuple{line, &original.line, &formatted.line},
                                     std::tuple{train, &original.train, &formatted.train}}) {
    if (*before == *after) {
      s.out << "unchanged: " << path.string() << "\n";
      continue;
    }
    ++changed;
    if (!check) rewritten(disk, path, *before, *after);
    s.out << (check ? "would change: " : "formatted: ") << path.string() << "\n";
  }
  if (!check && changed > 0) sync_directory(disk, r.dir);
  return check && changed > 0 ? 1 : 0;
}

int help_command(const Arguments& a, Streams& s);

const std::vector<Command>& commands() {
  static const std::vector<Command> table = {
      {"compile", "DIR NAME TRAIN", 3,
       "Compiles DIR/NAME_linea.txt and DIR/NAME_TRAIN-.txt as the installer does and writes\n"
       "NAME_linea.dat, NAME_TRAIN.sim and NAME_TRAIN.dat. The descriptions are never changed.",
       {{"--no-plan", "", "leave out the plan of the line (NAME_linea.dat)"},
        {"--out", "DIR", "write the compiled files into DIR (default: the descriptions' DIR)"},
        {"--json", "", "print the report as one JSON object"},
        {"--Werror", "", "exit 1 when there is any warning"},
        {"--color", "WHEN", "colour the diagnostics: auto (on a terminal, unless NO_COLOR is set), always, never"}},
       compile_command},
      {"check", "DIR NAME TRAIN", 3,
       "Compiles the pair without writing anything and prints what the track holds.\n"
       "Instead of DIR NAME TRAIN, the path of either description finds its pair: check DIR/NAME_linea.txt.",
       {{"--Werror", "", "exit 1 when there is any warning"},
        {"--format", "FORMAT", "text (default); json: the report as one JSON object; sarif: the diagnostics as SARIF 2.1.0"},
        {"--color", "WHEN", "colour the diagnostics: auto (on a terminal, unless NO_COLOR is set), always, never"}},
       check_command, true},
      {"timetable", "DIR NAME TRAIN", 3,
       "Runs the train as fast as the line and the running-time model allow, stopping at each station\n"
       "with a time, and prints for each station its chainage, its time, the earliest arrival and the margin.",
       {}, timetable_command, true},
      {"dump", "FILE", 1,
       "Prints a compiled track (.dat), table (.sim) or plan (_linea.dat) as text, one record a line.",
       {{"--csv", "", "a header line and one CSV row a record"}, {"--json", "", "one JSON object a record"}},
       dump_command},
      {"diff", "A B", 2,
       "Compares two compiled scenarios (two directories) or two compiled files of one kind, field by field,\n"
       "and tells each change in words: exit status 0 when they are equal, 1 when they differ. When both\n"
       "directories hold the descriptions, the changes are told record by record from them.",
       {{"--name", "NAME", "the scenario to compare when a directory holds more than one"},
        {"--train", "TRAIN", "its train, with --name"},
        {"--cells", "", "list every changed cell and entry even when the descriptions tell the changes by record"},
        {"--json", "", "print the changes as one JSON object"}},
       diff_command},
      {"draw", "DIR NAME TRAIN", 3, "Compiles the pair and draws the line as one SVG picture.",
       {{"--out", "FILE.svg", "where to write the picture", true},
        {"--color", "WHEN", "colour the diagnostics: auto (on a terminal, unless NO_COLOR is set), always, never"}},
       draw_command},
      {"view", "DIR NAME TRAIN", 3,
       "Compiles the pair and writes one HTML page that shows the line to zoom into, each object's record\n"
       "and the diagnostics at their chainage.",
       {{"--out", "FILE.html", "where to write the page", true},
        {"--color", "WHEN", "colour the diagnostics: auto (on a terminal, unless NO_COLOR is set), always, never"}},
       view_command},
      {"explain", "[TOPIC]", 0,
       "Explains an error (16 or E16), a warning (W-off-step) or a record (segnale): what it means and what\n"
       "to do; a record's fields with their units and ranges. Without a TOPIC, lists the topics.",
       {{"--markdown", "", "print the record reference of docs/descriptions.md"}}, explain_command},
#ifdef LORVENA_EDITOR_SERVERS
      {"lsp", "", 0,
       "Serves editors over standard input and output (the Language Server Protocol): the diagnostics of\n"
       "`check` as the author types, hover, completion, the outline and quick fixes.",
       {}, lsp_command},
      {"serve", "DIR NAME TRAIN", 3,
       "Serves the line view of the pair on 127.0.0.1; the open page loads itself again, keeping its km\n"
       "range, whenever either description changes.",
       {{"--port", "N", "the port (default 8417; 0: any free port)"},
        {"--host", "HOST", "the address to listen on (default 127.0.0.1)"},
        {"--any-host", "", "allow a --host that is not a loopback address"},
        {"--stop-after", "SECONDS", "stop by itself after so long"}},
       serve_command},
#endif
      {"new", "DIR NAME TRAIN", 3,
       "Writes a short valid description pair with a comment on each record, to start from, making DIR\n"
       "when it is missing. Refuses to write over an existing file.",
       {{"--force", "", "write over the pair's files when they are there"}}, new_command},
      {"fmt", "DIR NAME TRAIN", 3,
       "Rewrites the pair one way: keywords spelt alike, each run of records in aligned columns, CR LF\n"
       "line ends, Windows-1252 (UTF-8 is converted). Comments and lines that are not one whole record\n"
       "stay as they are. The compiled bytes never change: a pair with errors, or a character that\n"
       "Windows-1252 cannot hold, is refused with exit status 2 and nothing is written. A description\n"
       "that changes while fmt works is left as the author saved it (exit status 2); a link leads\n"
       "to the file that is rewritten, which keeps its permissions; a file with several hard links\n"
       "is refused.",
       {{"--check", "", "write nothing; exit status 1 when a file would change, 0 when not"}}, fmt_command},
      {"decompile", "DIR NAME TRAIN", 3,
       "Writes the description pair of the compiled NAME_TRAIN.dat, NAME_TRAIN.sim and NAME_linea.dat\n"
       "(when there) into DIR2 and checks that it compiles back to the same bytes: exit status 1\n"
       "and each place that no description can produce when it does not. Refuses to write over an\n"
       "existing description.",
       {{"--out", "DIR2", "where to write the two descriptions (made when missing)", true},
        {"--force", "", "write over the descriptions in DIR2 when they are there"}},
       decompile_command},
      {"help", "[COMMAND]", 0, "Prints this help, or one command's.", {}, help_command},
  };
  return table;
}

const Command* find_command(std::string_view name) {
  for (const Command& c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

// --- help and usage ----------------------------------------------------------

std::string synopsis(const Command& c) {
  std::string text(kProgram);
  text.append(" ").append(c.name).append(" ").append(c.operands);
  for (const OptionSpec& o : c.options) {
    text.append(o.required ? " " : " [").append(o.name);
    if (!o.value_name.empty()) text.append(" ").append(o.value_name);
    if (!o.required) text.append("]");
  }
  return text;
}

std::string command_help(const Command& c) {
  std::string text = "usage: ";
  text.append(synopsis(c)).append("\n\n").append(c.summary).append("\n");
  if (c.options.empty()) return text;
  text.append("\noptions:\n");
  for (const OptionSpec& o : c.options) {
    std::string left(o.name);
    if (!o.value_name.empty()) left.append(" ").append(o.value_name);
    left.resize(std::max<size_t>(left.size() + 2, 16), ' ');
    text.append("  ").append(left).append(o.help).append("\n");
  }
  return text;
}

std::string usage() {
  std::string text = "usage: ";
  text.append(kProgram).append(" COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const Command& c : commands()) text.append("  ").append(synopsis(c)).append("\n");
  text.append("\n").append(kProgram).append(" help COMMAND, or COMMAND --help, tells more of one command.\n");
  text.append(kProgram).append(" --version prints the version.\n");
  text.append("\nExit status: 0 nothing recorded, 1 the compile recorded an error, 2 a wrong command line,\n"
              "a description pair that is not there, or a file that cannot be read or written.\n"
              "diff: 0 equal, 1 different, 2 as above or a file that is not a compiled file.\n"
              "fmt --check: 0 nothing would change, 1 a file would change; fmt refuses a pair with errors (2).\n"
              "3: standard output could not be written, or the tool stopped on a failure it did not foresee.\n");
  return text;
}

int help_command(const Arguments& a, Streams& s) {
  if (a.operands.size() > 1) throw UsageError("help takes at most one COMMAND");
  if (a.operands.empty()) {
    s.out << usage();
    return 0;
  }
  const Command* c = find_command(a.operands[0]);
  if (c == nullptr) throw UsageError("unknown command " + a.operands[0]);
  s.out << command_help(*c);
  return 0;
}

int run_command(const Command& c, std::span<const std::string> words, Streams& s) {
  Arguments a = parse_arguments(words, c.options);
  if (a.help) {
    s.out << command_help(c);
    return 0;
  }
  bool optional_operand = c.operands.starts_with("[");
  bool one_file = c.takes_one_file && a.operands.size() == 1;
  if (optional_operand ? a.operands.size() > 1 : a.operands.size() != c.operand_count && !one_file)
    throw UsageError(std::string(c.name) + " expects " + std::string(c.operands));
  return c.run(a, s);
}

int dispatch(const std::vector<std::string>& args, Streams& s) {
  if (args.empty()) throw UsageError("no command");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    s.out << usage();
    return 0;
  }
  if (first == "--version") {
    s.out << kProgram << " " << LORVENA_VERSION << "\n";
    return 0;
  }
  const Command* c = find_command(first);
  if (c == nullptr) throw UsageError("unknown command " + first);
  return run_command(*c, std::span(args).subspan(1), s);
}

}  // namespace

int run_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Terminal& terminal) {
  SystemDisk disk;
  return run_tool(args, out, err, terminal, disk);
}

int run_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Terminal& terminal,
             Disk& disk) {
  Streams s{out, err, terminal, disk};
  try {
    return dispatch(args, s);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.what() << "\n"
        << "Try '" << kProgram << " --help'.\n";
  } catch (const CannotStart& e) {
    err << kProgram << ": " << e.what();
  } catch (const FileSystemError& e) {
    err << kProgram << ": " << e.what() << "\n";
  } catch (const DecodeError& e) {
    err << kProgram << ": " << e.what() << "\n";
  } catch (const FileInTheWay& e) {
    err << kProgram << ": " << e.what() << ": not written\n";
  } catch (const std::exception& e) {
    err << kProgram << ": " << e.what() << "\n";
    return kExitInternal;
  }
  return kExitUsage;
}

}  // namespace lorvena
