// Whole, unversioned, aliased and demangled names of the functions, and the one
// name match that searches and lookups share.
#include "analysis/symbol_names.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "support/work_pool.h"

// Borrowed from `collection` below, which owns the object. It is set by StartLongNames and cleared
// by MakeSymbolNames. The Note functions reach it through Record without a null test, so they may
// run only between those two calls.
LongNames* longNames = nullptr;

namespace {

std::unique_ptr<LongNames> collection;

constexpr size_t kField = sizeof(FuncEntry::name) - 1;  // the bytes a table's name keeps

// The caller has already built the string, so the lock covers only the append. Entries land in
// whatever order the callers arrive, which is why each carries its index.
void Record(std::vector<std::pair<int32_t, std::string>>& list, int32_t index, std::string name) {
  std::lock_guard<std::mutex> hold(longNames->lock);
  list.emplace_back(index, std::move(name));
}

// The whole name when it extends the table's cut one, else the table's own.
std::string Extended(const char* cut, const std::string* whole) {
  // Only a completely filled field can hold a cut name. The bound also keeps the read inside the
  // field if no terminator is found.
  const size_t length = strnlen(cut, kField);
  // The prefix test rejects a noted name that does not belong to this entry. With a 255-byte
  // field, a 300-byte name sharing all 255 bytes replaces the cut one; one that differs within
  // them is ignored.
  if (whole != nullptr && length == kField && whole->size() > length && whole->compare(0, length, cut, length) == 0)
    return *whole;
  return std::string(cut, length);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsIgnoringCase(const std::string& text, const std::string& query) {
  if (query.size() > text.size()) return false;
  auto it = std::search(text.begin(), text.end(), query.begin(), query.end(),
                        [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
  // For an empty query the search returns text.begin(), which equals text.end() when the text is
  // empty too, so that case needs its own test.
  return it != text.end() || query.empty();
}

// Levenshtein distance ignoring ASCII case, both texts cut at 256 bytes (enough to
// rank suggestions, and it bounds the work per name).
size_t EditDistance(const std::string& a, const std::string& b) {
  const size_t n = std::min<size_t>(a.size(), 256), m = std::min<size_t>(b.size(), 256);
  std::vector<size_t> row(m + 1);
  for (size_t j = 0; j <= m; ++j) row[j] = j;
  // After pass i, row[j] is the distance between the first i bytes of a and the first j bytes of
  // b. One row suffices because `diagonal` saves the previous pass's value at j - 1 before it is
  // overwritten. For "ab" and "b" the row goes from {0, 1} to {1, 1} and then {2, 1}, giving
  // distance 1.
  for (size_t i = 1; i <= n; ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const size_t up = row[j];
      const size_t change = diagonal + (LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]) ? 0 : 1);
      row[j] = std::min({change, up + 1, row[j - 1] + 1});
      diagonal = up;
    }
  }
  return row[m];
}

// Releases the input on every return path of AddSymbolAliases. The ELF handle goes first because
// it was opened on the descriptor.
struct ElfInput {
  int fd = -1;
  Elf* elf = nullptr;
  ~ElfInput() {
    if (elf != nullptr) elf_end(elf);
    if (fd >= 0) close(fd);
  }
};

// Names of a symbol table's function and untyped symbols defined in a section,
// by address, in table order.
void CollectSymbols(Elf* elf, Elf_Scn* scn, std::unordered_map<uint64_t, std::vector<std::string>>& byAddress) {
  GElf_Shdr sh;
  // A null section means the file has no such table. The entry size is the divisor below, so zero
  // must be turned away here.
  if (scn == nullptr || gelf_getshdr(scn, &sh) == nullptr || sh.sh_entsize == 0) return;
  Elf_Data* data = elf_getdata(scn, nullptr);
  if (data == nullptr) return;
  const size_t count = sh.sh_size / sh.sh_entsize;
  for (size_t i = 0; i < count; ++i) {
    GElf_Sym sym;
    if (gelf_getsym(data, static_cast<int>(i), &sym) == nullptr) break;
    const int type = GELF_ST_TYPE(sym.st_info);
    if (type != STT_FUNC && type != STT_NOTYPE && type != STT_GNU_IFUNC) continue;
    // Undefined symbols are imports without a definition here, and reserved section indexes do not
    // name an ordinary section, so their values cannot be matched to a function's address.
    if (sym.st_shndx == SHN_UNDEF || sym.st_shndx == SHN_ABS || sym.st_shndx >= SHN_LORESERVE) continue;
    const char* name = elf_strptr(elf, sh.sh_link, sym.st_name);
    if (name == nullptr || name[0] == '\0') continue;
    std::vector<std::string>& names = byAddress[sym.st_value];
    // Both symbol tables feed the same map, so a name present in .symtab and .dynsym at one
    // address is kept once, at its first position.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  }
}

}  // namespace

// Must not run while a reading is noting names, since the assignment frees the earlier collection
// that longNames still points at.
void StartLongNames() {
  collection = std::make_unique<LongNames>();
  longNames = collection.get();
}

void NoteLongFuncName(int32_t num, const char* name, const char* textEnd) {
  const char* end = static_cast<const char*>(std::memchr(name, '\n', static_cast<size_t>(textEnd - name)));
  if (end == nullptr) end = textEnd;
  // The carriage return has to go before the ">:" test, which looks at the last two bytes:
  // "foo>:\r\n" then yields "foo".
  if (end > name && end[-1] == '\r') --end;
  if (end - name >= 2 && end[-2] == '>' && end[-1] == ':') end -= 2;
  Record(longNames->funcs, num, std::string(name, static_cast<size_t>(end - name)));
}

void NoteLongTargetName(int32_t index, const char* textStart, const char* line, const char* textEnd) {
  const char* begin = line;
  while (begin > textStart && begin[-1] != '\n') --begin;
  const char* end = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(textEnd - line)));
  if (end == nullptr) end = textEnd;
  const char* open = nullptr;
  // Each later match overwrites `open`, so the last one on the line wins. The bound c + 1 < end
  // keeps the look at c[1] inside the line.
  for (const char* c = begin; c + 1 < end; ++c) {
    if ((*c == ' ' || *c == '\t') && c[1] == '<') open = c + 2;
  }
  // Nothing is recorded without a target, and MakeSymbolNames then falls back to the table's cut
  // name.
  if (open == nullptr) return;
  const char* close = open;
  while (close < end && *close != '>' && *close != '+') ++close;
  // A line ending in " <foo+0x10>" records "foo", without the offset.
  Record(longNames->calls, index, std::string(open, static_cast<size_t>(close - open)));
}

void NoteLongWholeTargetName(int32_t index, const char* name, size_t length) {
  Record(longNames->calls, index, std::string(name, length));
}

void NoteLongToken68k(bool call, int32_t index, const char* token, const char* textEnd) {
  const char* end = token;
  while (end < textEnd && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n' && *end != '\0') ++end;
  Record(call ? longNames->calls : longNames->funcs, index, std::string(token, static_cast<size_t>(end - token)));
}

SymbolNames MakeSymbolNames() {
  // Taking ownership here ends the collection but keeps its strings alive until return. The two
  // maps below store pointers into them, so the lists must not change while the maps are in use.
  std::unique_ptr<LongNames> found = std::move(collection);
  longNames = nullptr;
  std::unordered_map<int32_t, const std::string*> funcs, calls;
  if (found) {
    // emplace keeps the first entry for a number; a second one noted under the same number is
    // ignored.
    for (const auto& [num, name] : found->funcs) funcs.emplace(num, &name);
    for (const auto& [index, name] : found->calls) calls.emplace(index, &name);
  }
  auto lookup = [](const std::unordered_map<int32_t, const std::string*>& map, int32_t key) -> const std::string* {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
  };
  SymbolNames names;
  const int32_t numFuncs = P.funcs != nullptr ? P.numFuncs : 0;
  const int32_t numCalls = P.calls != nullptr ? P.numCalls : 0;
  names.full.reserve(static_cast<size_t>(numFuncs));
  for (int32_t i = 0; i < numFuncs; ++i) names.full.push_back(Extended(P.funcs[i].name, lookup(funcs, i)));
  names.targets.reserve(static_cast<size_t>(numCalls));
  for (int32_t i = 0; i < numCalls; ++i) names.targets.push_back(Extended(P.calls[i].targetName, lookup(calls, i)));
  // Each function gets an empty alias list, whereas `demangled` stays without entries until
  // AddDemangledNames sizes it.
  names.aliases.resize(static_cast<size_t>(numFuncs));
  return names;
}

int32_t AddSymbolAliases(SymbolNames& names, const char* elfPath, std::string& why) {
  // libelf requires this version handshake before its other calls.
  if (elf_version(EV_CURRENT) == EV_NONE) {
    why = "libelf unusable";
    return 0;
  }
  ElfInput input;
  input.fd = open(elfPath, O_RDONLY | O_CLOEXEC);
  if (input.fd < 0) {
    why = std::strerror(errno);
    return 0;
  }
  // ELF_C_READ copies what it reads: a file that shrinks meanwhile gives a read
  // error, never the SIGBUS of a shared mapping.
  input.elf = elf_begin(input.fd, ELF_C_READ, nullptr);
  if (input.elf == nullptr || elf_kind(input.elf) != ELF_K_ELF) {
    why = "not an ELF file";
    return 0;
  }
  Elf_Scn* symtab = nullptr;
  Elf_Scn* dynsym = nullptr;
  for (Elf_Scn* scn = elf_nextscn(input.elf, nullptr); scn != nullptr; scn = elf_nextscn(input.elf, scn)) {
    GElf_Shdr sh;
    if (gelf_getshdr(scn, &sh) == nullptr) continue;
    if (sh.sh_type == SHT_SYMTAB) symtab = scn;
    if (sh.sh_type == SHT_DYNSYM) dynsym = scn;
  }
  std::unordered_map<uint64_t, std::vector<std::string>> byAddress;
  // .symtab goes first so that its names precede those found only in .dynsym.
  CollectSymbols(input.elf, symtab, byAddress);
  CollectSymbols(input.elf, dynsym, byAddress);
  // Reached only once the file has opened as ELF, so the failure returns above leave the lists as
  // they were. Assigning afresh also means a second call replaces aliases instead of adding to
  // them.
  names.aliases.assign(names.full.size(), {});
  for (size_t i = 0; i < names.full.size() && P.funcs != nullptr; ++i) {
    // The cast keeps the key within 32 bits: 0x80001000 held in a signed 32-bit field would
    // otherwise widen to 0xffffffff80001000 and find no symbol.
    auto it = byAddress.find(static_cast<uint32_t>(P.funcs[i].offset));
    if (it == byAddress.end()) continue;
    const std::string& own = names.full[i];
    const std::string bare = NameWithoutVersion(own);
    for (const std::string& alias : it->second) {
      if (alias != own && alias != bare) names.aliases[i].push_back(alias);
    }
  }
  return 1;
}

std::string NameWithoutVersion(const std::string& name) {
  const size_t at = name.find('@', 1);
  return at == std::string::npos ? name : name.substr(0, at);
}

std::string DemangledName(const std::string& name) {
  const std::string bare = NameWithoutVersion(name);
  // The prefix test is needed because __cxa_demangle also accepts bare type encodings, so a
  // function named "i" would come back as "int".
  if (bare.size() < 3 || bare.compare(0, 2, "_Z") != 0) return {};
  int status = 0;
  char* text = abi::__cxa_demangle(bare.c_str(), nullptr, nullptr, &status);
  if (status != 0 || text == nullptr) {
    std::free(text);
    return {};
  }
  // The demangler returns a malloc'd buffer that the caller owns, so it is copied before being
  // freed.
  std::string demangled(text);
  std::free(text);
  // bare is a prefix of name, so the rest is the version suffix or nothing: "_Z3foov@V1" becomes
  // "foo()@V1".
  return demangled + name.substr(bare.size());
}

void AddDemangledNames(SymbolNames& names) {
  // Sized before the parallel work so that each slice assigns only its own elements and the vector
  // never reallocates under another thread.
  names.demangled.assign(names.full.size(), {});
  ParallelFor(names.full.size(), grain::kDemangling, [&](const WorkSlice& slice) {
    for (size_t i = slice.begin; i < slice.end; ++i) names.demangled[i] = DemangledName(names.full[i]);
  });
  names.demangle = true;
}

bool FunctionMatches(const SymbolNames& names, int32_t num, const std::string& query, NameMatch how) {
  // A number outside the table counts as no match, so callers need not check it first.
  if (num < 0 || static_cast<size_t>(num) >= names.full.size()) return false;
  const size_t i = static_cast<size_t>(num);
  auto matches = [&](const std::string& name) {
    return how == NameMatch::kExact ? name == query : ContainsIgnoringCase(name, query);
  };
  if (matches(names.full[i]) || matches(NameWithoutVersion(names.full[i]))) return true;
  if (i < names.aliases.size()) {
    for (const std::string& alias : names.aliases[i]) {
      if (matches(alias)) return true;
    }
  }
  // The size test covers names that were never demangled. The empty test keeps an exact empty
  // query from matching every function that has no demangled name.
  return i < names.demangled.size() && !names.demangled[i].empty() && matches(names.demangled[i]);
}

// Returns a list because several functions can share a name, such as static functions of different
// source files.
std::vector<int32_t> FindFunctions(const SymbolNames& names, const std::string& query) {
  std::vector<int32_t> found;
  for (size_t i = 0; i < names.full.size(); ++i) {
    if (FunctionMatches(names, static_cast<int32_t>(i), query, NameMatch::kExact)) found.push_back(static_cast<int32_t>(i));
  }
  return found;
}

std::vector<std::string> NearestNames(const SymbolNames& names, const std::string& query, size_t most) {
  struct Candidate {
    size_t distance;
    size_t num;
  };
  std::vector<Candidate> ranked;
  ranked.reserve(names.full.size());
  for (size_t i = 0; i < names.full.size(); ++i) {
    // A function ranks by its closest spelling, whether bare, alias or demangled, although the
    // name suggested below is its whole listing name.
    size_t best = EditDistance(NameWithoutVersion(names.full[i]), query);
    if (i < names.aliases.size()) {
      for (const std::string& alias : names.aliases[i]) best = std::min(best, EditDistance(alias, query));
    }
    if (i < names.demangled.size() && !names.demangled[i].empty()) {
      best = std::min(best, EditDistance(names.demangled[i], query));
    }
    ranked.push_back({best, i});
  }
  const size_t keep = std::min(most, ranked.size());
  // partial_sort is not stable, so the function number in the comparison is what puts equal
  // distances in table order. `keep` is clamped above so that the middle iterator cannot pass the
  // end.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(),
                    [](const Candidate& a, const Candidate& b) {
                      return a.distance != b.distance ? a.distance < b.distance : a.num < b.num;
                    });
  std::vector<std::string> nearest;
  for (size_t k = 0; k < keep; ++k) {
    const std::string& name = names.full[ranked[k].num];
    // Repeats are dropped after the ranking is cut, so the result can be shorter than `most`: with
    // 3 asked for and two of the nearest three both named "init", two names return.
    if (std::find(nearest.begin(), nearest.end(), name) == nearest.end()) nearest.push_back(name);
  }
  return nearest;
}
