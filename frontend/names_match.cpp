// Names shown and found by, over the names of the analysed listing (whole names,
// aliases and demangled names from analysis/symbol_names).
#include "frontend/names_match.h"

#include <cstdio>

#include "analysis/funcs.h"
#include "frontend/finding.h"

namespace {

// The aliases of the executable's symbol tables, read at the first search.
void AddAliasesOnce() {
  if (nav.aliasesTried) return;
  nav.aliasesTried = 1;
  if (nav.executable.empty()) return;
  std::string why;
  if (!AddSymbolAliases(nav.names, nav.executable.c_str(), why))
    std::fprintf(stderr, "tamberlisk: no aliases from %s: %s\n", nav.executable.c_str(), why.c_str());
}

}  // namespace

std::string DemangledFunctionName(int32_t num) {
  if (static_cast<std::size_t>(num) < nav.names.demangled.size()) return nav.names.demangled[num];
  return DemangledName(static_cast<std::size_t>(num) < nav.names.full.size() ? nav.names.full[num]
                                                                              : std::string(P.funcs[num].name));
}

bool NameAnswers(int32_t num, const char* query) {
  if (num < 0 || num >= P.numFuncs) return false;
  MakeDemangledNames();
  AddAliasesOnce();
  return FunctionMatches(nav.names, num, query, NameMatch::kContains);
}

std::string FullShownName(int32_t num) {
  const std::string demangled = nav.demangle ? DemangledFunctionName(num) : std::string();
  if (!demangled.empty()) return demangled;
  if (static_cast<std::size_t>(num) < nav.names.full.size()) return nav.names.full[num];
  return P.funcs[num].name;
}

std::string StackRText(int32_t num) {
  std::string text = std::to_string(P.funcs[num].stackR);
  if (static_cast<std::size_t>(num) < nav.chainMarks.size() && nav.chainMarks[num] != ' ') text += nav.chainMarks[num];
  return text;
}
