/*
 * Builds the line view as one HTML page, with nothing loaded from outside it. The title comes from
 * the scenario name and train number. The style is inlined, followed by a fixed skeleton: a range
 * form, an empty SVG, a record aside, a diagnostics list and a stations table. Next comes the data
 * JSON in a non-running script element with id line-data. Last comes one script element holding
 * every entry of kViewScripts in order. view_html makes the data with view_data_json and hands it
 * to view_html_of, which can also be called directly with data already made.
 */
#include "tools/line_view/view.h"

#include "tools/line_view/view_data.h"
#include "tools/text/script_json.h"
#include "tools/text/text_encoding.h"

namespace lorvena {

// tools/line_view/page/, built in by cmake/embed_text.cmake.
extern const char kViewStyle[];
extern const char kViewLookScript[];
extern const char kViewLabelsScript[];
extern const char kViewKeptTextsScript[];
extern const char kViewPlanShapeScript[];
extern const char kViewAlongMarksScript[];
extern const char kViewLineDataScript[];
extern const char kViewShownRangeScript[];
extern const char kViewMarkupScript[];
extern const char kViewTextFitScript[];
extern const char kViewLineDetailScript[];
extern const char kViewPanelsScript[];
extern const char kViewPlanPanelScript[];
extern const char kViewPointerScript[];
extern const char kViewControlsScript[];
extern const char kViewListsScript[];
extern const char kViewScript[];
extern const char kViewStartScript[];

namespace {

// The view's parts, each after those it stands on.
const char* const kViewScripts[] = {
    kViewLookScript,       kViewLabelsScript,    kViewKeptTextsScript,  kViewPlanShapeScript,  kViewAlongMarksScript,
    kViewLineDataScript,   kViewShownRangeScript, kViewMarkupScript,    kViewTextFitScript,    kViewLineDetailScript,
    kViewPanelsScript,     kViewPlanPanelScript, kViewPointerScript,    kViewControlsScript,   kViewListsScript,
    kViewScript,           kViewStartScript};

}  // namespace

// The data is made from the compile and the diagnostics first, then wrapped by view_html_of, so
// both entry points give the same page.
std::string view_html(const CompileResult& result, const std::vector<Diagnostic>& diagnostics,
                      const std::string& line_file, const std::string& train_file) {
  return view_html_of(result, view_data_json(result, diagnostics, line_file, train_file));
}

std::string view_html_of(const CompileResult& result, const std::string& data_json) {
  // The names are held as Windows-1252, so they are converted to UTF-8 before escaping; the one
  // escaped title fills both the title element and the h1.
  std::string title = xml_escape(utf8_from_1252(result.model.scenario_name + " " + result.model.train_number));
  std::string html = "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                     "</title>\n<style>\n";
  html += kViewStyle;
  html += "</style>\n</head>\n<body>\n<header><h1>" + title + "</h1>\n"
          "<form id=\"range\"><label>da km <input id=\"from-km\" type=\"number\" step=\"any\"></label> "
          "<label>a km <input id=\"to-km\" type=\"number\" step=\"any\"></label> "
          "<button type=\"submit\">mostra</button> <button type=\"button\" id=\"whole-line\">tutta la linea</button> "
          "<span id=\"shown-range\"></span></form></header>\n"
          "<main><svg id=\"view\" xmlns=\"http://www.w3.org/2000/svg\"></svg>\n"
          "<aside id=\"record\" aria-live=\"polite\">Passa sopra un oggetto per vederne il record.</aside></main>\n"
          "<section><h2>Diagnostica</h2><ol id=\"diagnostics\"></ol></section>\n"
          "<section><h2>Stazioni</h2><table id=\"stations\"><thead><tr><th>stazione</th><th>km</th><th>ora</th><th>arrivo possibile</th>"
          "<th>record</th></tr></thead><tbody></tbody></table></section>\n"
          "<script type=\"application/json\" id=\"line-data\">";
  html += script_safe_json(data_json);
  html += "</script>\n<script>\n";
  // Every part is appended in array order into the same script element, so a part can use what
  // earlier parts define; the newline keeps a part ending in a line comment from hiding the next
  // one.
  for (const char* script : kViewScripts) {
    html += script;
    html += "\n";
  }
  html += "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace lorvena
