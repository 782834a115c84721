// Names shown and found by: the table's name, without its version, demangled.
#include "frontend/names_match.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "analysis/funcs.h"
#include "frontend/finding.h"

namespace {

std::string WithoutVersion(const std::string& name) {
  const std::size_t at = name.find('@', 1);
  return at == std::string::npos ? name : name.substr(0, at);
}

bool ContainsIgnoringCase(const std::string& text, const char* query) {
  const std::size_t n = std::strlen(query);
  if (n == 0) return true;
  if (n > text.size()) return false;
  for (std::size_t i = 0; i + n <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                        std::tolower(static_cast<unsigned char>(query[k])))
      ++k;
    if (k == n) return true;
  }
  return false;
}

}  // namespace

std::string DemangledFunctionName(int32_t num) {
  const std::string name = P.funcs[num].name;
  const std::string bare = WithoutVersion(name);
  if (bare.rfind("_Z", 0) != 0) return "";
  int status = 0;
  char* demangled = abi::__cxa_demangle(bare.c_str(), nullptr, nullptr, &status);
  if (status != 0 || demangled == nullptr) {
    std::free(demangled);
    return "";
  }
  std::string out = std::string(demangled) + name.substr(bare.size());
  std::free(demangled);
  return out;
}

bool NameAnswers(int32_t num, const char* query) {
  if (num < 0 || num >= P.numFuncs) return false;
  const std::string name = P.funcs[num].name;
  if (ContainsIgnoringCase(name, query)) return true;
  MakeDemangledNames();
  return ContainsIgnoringCase(nav.demangled[num], query);
}

std::string FullShownName(int32_t num) { return ShownName(P.funcs[num]); }

std::string StackRText(int32_t num) {
  std::string text = std::to_string(P.funcs[num].stackR);
  if (static_cast<std::size_t>(num) < nav.chainMarks.size() && nav.chainMarks[num] != ' ') text += nav.chainMarks[num];
  return text;
}
