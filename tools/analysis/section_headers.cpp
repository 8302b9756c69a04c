/*
 * Returns one of three header lists chosen by description kind. Each list is a function-local
 * static built on first call, so the returned reference stays valid for the rest of the program.
 * The kOther list holds both lists' headers, with [generale] and [fine] once each, plus
 * [rallentamento].
 */
#include "tools/analysis/section_headers.h"

namespace lorvena {

const std::vector<std::string_view>& section_headers(DescriptionKind kind) {
  static const std::vector<std::string_view> line = {"[generale]", "[curve]",       "[pendenze]", "[montagne]",
                                                     "[cartelli]", "[indicazioni]", "[fine]"};
  static const std::vector<std::string_view> train = {"[generale]",      "[aderenze]", "[vel_limite]", "[stazioni]",
                                                      "[rallentamenti]", "[segnali]",  "[codici]",     "[fine]"};
  // Both, with [rallentamento] known beside [rallentamenti].
  static const std::vector<std::string_view> any = {
      "[generale]",  "[curve]",      "[pendenze]", "[montagne]",      "[cartelli]", "[indicazioni]", "[fine]",
      "[aderenze]",  "[vel_limite]", "[stazioni]", "[rallentamenti]", "[segnali]",  "[codici]",      "[rallentamento]"};
  switch (kind) {
    case DescriptionKind::kLine: return line;
    case DescriptionKind::kTrain: return train;
    case DescriptionKind::kOther: return any;
  }
  // Reached only for a value outside the three enumerators, which then gets the kOther list.
  return any;
}

}  // namespace lorvena
