// Pairing two builds' functions by name, and the diff as a table or as JSON.
#include "analysis/outputs/build_diff.h"

#include <algorithm>
#include <cinttypes>
#include <unordered_map>

#include "analysis/outputs/export_csv.h"
#include "analysis/outputs/export_json.h"
#include "analysis/funcs.h"
#include "analysis/outputs/json_text.h"

namespace {

// The marks a diff compares, with the names the outputs give them.
struct Mark {
  // One bit of FunctionFigures::flags; the outputs test it with a bitwise and.
  uint8_t bit;
  const char* name;
};
// The text table, JSON and CSV all walk this array, so its order is the order of the marks in each
// output and its names are the JSON keys and the CSV column suffixes. A mark added here must also
// go into kMarkBits.
constexpr Mark kMarks[] = {{kRecursive, "recursive"},      {kUnbounded, "unbounded"},
                           {kIndirect, "indirect"},        {kReachesIndirect, "reaches_indirect"},
                           {kDynamic, "dynamic"},          {kReachesDynamic, "reaches_dynamic"}};
// The same bits as kMarks, joined for SameFigures. With a bit in kMarks but not here, a pair
// differing in that mark alone would count as unchanged and get no row.
constexpr uint8_t kMarkBits = kRecursive | kUnbounded | kIndirect | kReachesIndirect | kDynamic | kReachesDynamic;

// Address, number and occurrence are left out on purpose of the comparison's result: a function
// that only moved within its build is not changed. Names are left out too, and DiffBuilds compares
// those itself. Flag bits outside kMarkBits are ignored.
bool SameFigures(const FunctionFigures& a, const FunctionFigures& b) {
  return a.size == b.size && a.stack == b.stack && a.frame == b.frame && a.chainStack == b.chainStack &&
         a.calls == b.calls &&
         a.called == b.called && a.selfCalls == b.selfCalls && (a.flags & kMarkBits) == (b.flags & kMarkBits);
}

// The absolute change of the sort's figure (a missing side counts as 0).
uint64_t AbsoluteChange(const DiffRow& row, DiffSort sort) {
  // Widening to a signed 64-bit value lets the 32-bit figures be subtracted below without
  // wrapping.
  auto figure = [sort](const FunctionFigures* f) -> int64_t {
    if (f == nullptr) return 0;
    switch (sort) {
      case DiffSort::kStack:
        return f->stack;
      case DiffSort::kChain:
        return static_cast<int64_t>(f->chainStack);
      // Leaving the switch reaches the size below, so the lambda returns a value on every path.
      case DiffSort::kSize:
        break;
    }
    return f->size;
  };
  // A size going from 100 to 60 gives 40, and an added function of size 40 gives 40 as well, so
  // growth, shrinkage and new functions rank together.
  const int64_t before = figure(row.before), after = figure(row.after);
  return after > before ? static_cast<uint64_t>(after - before) : static_cast<uint64_t>(before - after);
}

// The first bearer of a name is shown bare, a later one with its number: the second "init" reads
// "init #2".
std::string Label(const FunctionFigures& f) {
  return f.occurrence > 1 ? f.name + " #" + std::to_string(f.occurrence) : f.name;
}

// Applies one measure to both builds, so the old and new totals are computed by the same rule.
// They cover all functions, not just those with a row.
DiffTotal Totals(const std::vector<FunctionFigures>& before, const std::vector<FunctionFigures>& after,
                 int64_t (*of)(const std::vector<FunctionFigures>&)) {
  return DiffTotal{of(before), of(after)};
}

int64_t Count(const std::vector<FunctionFigures>& build) { return static_cast<int64_t>(build.size()); }
int64_t SizeSum(const std::vector<FunctionFigures>& build) {
  // The sum is 64 bits wide because many 32-bit sizes together may exceed 32 bits.
  int64_t sum = 0;
  for (const FunctionFigures& f : build) sum += f.size;
  return sum;
}
int64_t LargestStack(const std::vector<FunctionFigures>& build) {
  // Starting from 0 makes the largest stack of an empty build 0.
  uint32_t most = 0;
  for (const FunctionFigures& f : build) most = std::max(most, f.stack);
  return most;
}
int64_t LargestChain(const std::vector<FunctionFigures>& build) {
  uint64_t most = 0;
  for (const FunctionFigures& f : build) most = std::max(most, f.chainStack);
  return static_cast<int64_t>(most);
}

// One figure's old, new and delta columns; "-" for a side that does not exist.
void WriteColumns(FILE* out, bool hasBefore, uint64_t before, bool hasAfter, uint64_t after, bool isSigned) {
  // The longest 64-bit decimal takes 20 characters with its sign, so 24 bytes hold each text and
  // its terminator.
  char text[3][24];
  auto format = [&](char* into, uint64_t value) {
    if (isSigned) {
      // Signed figures arrive as the 32-bit pattern widened to 64 bits; narrowing restores the
      // sign. A figure of -1 comes in as 4294967295 and is printed as -1.
      std::snprintf(into, 24, "%" PRId64, static_cast<int64_t>(static_cast<int32_t>(value)));
    } else {
      std::snprintf(into, 24, "%" PRIu64, value);
    }
  };
  // The cast to void gives both branches of the conditional the same type, since format returns
  // nothing.
  hasBefore ? format(text[0], before) : (void)std::snprintf(text[0], 24, "-");
  hasAfter ? format(text[1], after) : (void)std::snprintf(text[1], 24, "-");
  // A missing side counts as 0 in the delta though its own column shows "-": an added function
  // with a stack of 64 reads "-", "64", "+64".
  const int64_t b = hasBefore ? (isSigned ? static_cast<int32_t>(before) : static_cast<int64_t>(before)) : 0;
  const int64_t a = hasAfter ? (isSigned ? static_cast<int32_t>(after) : static_cast<int64_t>(after)) : 0;
  // Equal sides are printed as a plain "0", because "%+" would write "+0"; the unused argument is
  // then ignored. 96 to 64 gives "-32".
  std::snprintf(text[2], 24, a == b ? "0" : "%+" PRId64, a - b);
  std::fprintf(out, "  %9s %9s %9s", text[0], text[1], text[2]);
}

void WriteTotal(FILE* out, const char* what, const DiffTotal& total) {
  char delta[24];
  std::snprintf(delta, sizeof delta, total.after == total.before ? "0" : "%+" PRId64, total.after - total.before);
  std::fprintf(out, "%-16s %" PRId64 " -> %" PRId64 " (%s)\n", what, total.before, total.after, delta);
}

// The overloads keep signed and unsigned 64-bit figures apart. A 32-bit argument would fit both
// equally well and not compile, which is why the callers of WritePair widen with int64_t{...} or
// uint64_t{...}.
void WriteNumber(JsonWriter& w, int64_t value) { w.Int64(value); }
void WriteNumber(JsonWriter& w, uint64_t value) { w.Uint64(value); }

// "key": [old, new].
template <size_t N, typename Number>
void WritePair(JsonOutput& json, const char (&key)[N], Number before, Number after) {
  json.Key(key);
  json.writer.StartArray();
  WriteNumber(json.writer, before);
  WriteNumber(json.writer, after);
  json.writer.EndArray();
}

}  // namespace

// Reads the global tables P as they stand at the call. The chains must have been computed from
// those same tables, since their frame, chainStack and flags are indexed by P's function numbers
// without a bounds check; names and selfCalls may be shorter.
std::vector<FunctionFigures> TakeFunctionFigures(const CallChains& chains, const SymbolNames& names,
                                                 const std::vector<int32_t>& selfCalls) {
  std::vector<FunctionFigures> figures;
  // A negative count turned into an unsigned size would ask for an enormous reservation, so it
  // becomes 0.
  figures.reserve(P.numFuncs > 0 ? P.numFuncs : 0);
  std::unordered_map<std::string, int32_t> seen;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    const FuncEntry& f = P.funcs[i];
    const size_t at = static_cast<size_t>(i);
    FunctionFigures figure;
    // Without a full name for this function, the name in the table entry stands in.
    figure.name = at < names.full.size() ? names.full[at] : std::string(f.name);
    if (at < names.demangled.size()) figure.demangled = names.demangled[at];
    if (at < names.aliases.size()) figure.aliases = names.aliases[at];
    figure.num = i;
    figure.address = static_cast<uint32_t>(f.offset);
    figure.size = f.size;
    figure.stack = static_cast<uint32_t>(f.stack);
    figure.frame = chains.frame[i];
    figure.chainStack = chains.chainStack[i];
    figure.calls = f.callCount;
    figure.called = f.calledCount;
    figure.selfCalls = at < selfCalls.size() ? selfCalls[at] : 0;
    figure.flags = chains.flags[i];
    // Counts the bearers of a name in table order, so the first gets 1 and the second 2. This has
    // to come before the move below, which gives the name away.
    figure.occurrence = ++seen[figure.name];
    figures.push_back(std::move(figure));
  }
  return figures;
}

// Pairs in three passes, from the strictest key to the loosest, then builds the rows, sorts them
// and takes the totals. A later pass sees only what the earlier ones left over, so an exact name
// match is not displaced by an alias match.
BuildDiff DiffBuilds(const std::vector<FunctionFigures>& before, const std::vector<FunctionFigures>& after,
                     const DiffOptions& options) {
  // The largest size_t marks a function of NEW without a partner; no real index reaches it.
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> partner(after.size(), kNone);  // NEW's function -> OLD's
  std::vector<uint8_t> paired(before.size(), 0);
  // OLD's unpaired functions under each key, in order; NEW's k-th unpaired function
  // of a key takes the k-th. First the whole names, then, for what is left, the
  // names without their version, then the aliases.
  auto pairBy = [&](auto keysOf) {
    // Rebuilt for each pass, so it holds just the functions of OLD still unpaired when the pass
    // begins. A function with several keys is listed under each of them.
    std::unordered_map<std::string, std::vector<size_t>> byKey;
    for (size_t i = 0; i < before.size(); ++i) {
      if (paired[i]) continue;
      for (const std::string& key : keysOf(before[i])) byKey[key].push_back(i);
    }
    std::unordered_map<std::string, size_t> taken;
    for (size_t n = 0; n < after.size(); ++n) {
      if (partner[n] != kNone) continue;
      // Keys are tried in the order given and the first with a free function of OLD wins; the
      // others are then not looked at.
      for (const std::string& key : keysOf(after[n])) {
        const auto found = byKey.find(key);
        if (found == byKey.end()) continue;
        // A cursor into the key's list that only moves forward. It is not advanced when a function
        // is taken; the paired mark makes the next search step over it. The same check skips
        // functions already taken under another of their keys. With OLD functions 3 and 7 under
        // "init", NEW's first "init" takes 3, and its second steps past 3 and takes 7.
        size_t& next = taken[key];
        while (next < found->second.size() && paired[found->second[next]]) ++next;
        if (next >= found->second.size()) continue;
        partner[n] = found->second[next];
        paired[partner[n]] = 1;
        break;
      }
    }
  };
  pairBy([](const FunctionFigures& f) { return std::vector<std::string>{f.name}; });
  // "copy@V1" in OLD and "copy@@V2" in NEW both give the key "copy" and pair here, provided
  // neither found its whole name in the first pass.
  pairBy([](const FunctionFigures& f) { return std::vector<std::string>{NameWithoutVersion(f.name)}; });
  // Both sides offer their aliases and their name without version, so a match may join a name to
  // an alias or two aliases to each other. Aliases come first and therefore take precedence over
  // the name.
  pairBy([](const FunctionFigures& f) {
    std::vector<std::string> keys = f.aliases;
    keys.push_back(NameWithoutVersion(f.name));
    return keys;
  });

  BuildDiff diff;
  for (size_t n = 0; n < after.size(); ++n) {
    const FunctionFigures& f = after[n];
    // No pass found a partner, so the function exists in NEW alone.
    if (partner[n] == kNone) {
      diff.added.push_back(&f);
      diff.rows.push_back(DiffRow{'+', nullptr, &f});
      continue;
    }
    const FunctionFigures& old = before[partner[n]];
    // A pair with equal figures and marks still gets a row when its names differ, so a rename
    // shows. Pairs alike in both leave no row and are not counted.
    if (!SameFigures(old, f) || old.name != f.name) {
      ++diff.changed;
      diff.rows.push_back(DiffRow{'~', &old, &f});
    }
  }
  // Removed functions are appended last; together with the stable sort below this puts them after
  // the others among equal changes.
  for (size_t i = 0; i < before.size(); ++i) {
    if (paired[i]) continue;
    diff.removed.push_back(&before[i]);
    diff.rows.push_back(DiffRow{'-', &before[i], nullptr});
  }
  // Stability keeps ties in the order built above. Under the size sort, a function whose size is
  // the same but whose calls differ has a change of 0 and goes to the end.
  std::stable_sort(diff.rows.begin(), diff.rows.end(), [&](const DiffRow& a, const DiffRow& b) {
    return AbsoluteChange(a, options.sort) > AbsoluteChange(b, options.sort);
  });
  diff.functions = Totals(before, after, Count);
  diff.totalSize = Totals(before, after, SizeSum);
  diff.maxStack = Totals(before, after, LargestStack);
  diff.maxChainStack = Totals(before, after, LargestChain);
  return diff;
}

bool WriteDiffText(FILE* out, const char* oldPath, const char* newPath, const BuildDiff& diff,
                   const DiffFacts& facts) {
  std::fprintf(out, "<Tamberlisk diff: %s -> %s >\n", oldPath, newPath);
  std::fprintf(out, "%zu added, %zu removed, %zu changed\n", diff.added.size(), diff.removed.size(), diff.changed);
  // Without rows the column headings are left out, and the totals follow the counts directly.
  if (!diff.rows.empty()) {
    std::fputs("\n ", out);
    // Each heading is 29 wide after two blanks, which is the width of the three 9-wide columns
    // with their two separating blanks. A change to the format in WriteColumns has to be matched
    // here and in the line below.
    for (const char* figure : {"size", "stack", "chain stack", "calls", "called"}) std::fprintf(out, "  %-29s", figure);
    std::fputs("  function\n ", out);
    for (int k = 0; k < 5; ++k) std::fprintf(out, "  %9s %9s %9s", "old", "new", "delta");
    std::fputc('\n', out);
  }
  for (const DiffRow& row : diff.rows) {
    const FunctionFigures* b = row.before;
    const FunctionFigures* a = row.after;
    // The kind takes the first column, for which both heading lines begin with a blank.
    std::fputc(row.kind, out);
    // Size, calls and called are signed, so they pass through uint32_t and WriteColumns turns them
    // back; the stacks are unsigned and pass as they are.
    WriteColumns(out, b, b ? static_cast<uint32_t>(b->size) : 0, a, a ? static_cast<uint32_t>(a->size) : 0, true);
    WriteColumns(out, b, b ? b->stack : 0, a, a ? a->stack : 0, false);
    WriteColumns(out, b, b ? b->chainStack : 0, a, a ? a->chainStack : 0, false);
    WriteColumns(out, b, b ? static_cast<uint32_t>(b->calls) : 0, a, a ? static_cast<uint32_t>(a->calls) : 0, true);
    WriteColumns(out, b, b ? static_cast<uint32_t>(b->called) : 0, a, a ? static_cast<uint32_t>(a->called) : 0, true);
    // A row has at least one side. NEW's is preferred, so a renamed function appears under its new
    // name and the old one follows as "(was ...)".
    const FunctionFigures& shown = a ? *a : *b;
    std::fprintf(out, "  %s", Label(shown).c_str());
    if (facts.demangle && !shown.demangled.empty()) std::fprintf(out, " (%s)", shown.demangled.c_str());
    if (a != nullptr && b != nullptr) {
      if (a->name != b->name) std::fprintf(out, " (was %s)", Label(*b).c_str());
      for (const Mark& mark : kMarks) {
        // Both tests become bool before they are compared, so the result says whether the mark was
        // gained or lost.
        const bool was = b->flags & mark.bit, is = a->flags & mark.bit;
        if (was != is) std::fprintf(out, " %c%s", is ? '+' : '-', mark.name);
      }
      // Frame and self calls have no columns of their own. Telling them here when they differ
      // explains a row whose columns all show a delta of 0.
      if (a->frame != b->frame) std::fprintf(out, " frame %" PRIu32 "->%" PRIu32, b->frame, a->frame);
      if (a->selfCalls != b->selfCalls) {
        std::fprintf(out, " self_calls %" PRId32 "->%" PRId32, b->selfCalls, a->selfCalls);
      }
    }
    std::fputc('\n', out);
  }
  std::fputs("\nTotals (old -> new):\n", out);
  WriteTotal(out, "functions", diff.functions);
  WriteTotal(out, "total size", diff.totalSize);
  WriteTotal(out, "max stack", diff.maxStack);
  WriteTotal(out, "max chain stack", diff.maxChainStack);
  // Flushing first brings out errors of text still in the buffer; ferror then covers the earlier
  // writes.
  return std::fflush(out) == 0 && !std::ferror(out);
}

namespace {

void WriteRecord(JsonOutput& json, const FunctionFigures& f, bool demangle) {
  JsonWriter& w = json.writer;
  w.StartObject();
  json.Key("name");
  json.Text(f.name.c_str());
  if (demangle) {
    json.Key("demangled");
    // Null keeps the key in place when there is no demangled name, so all records have the same
    // keys.
    if (f.demangled.empty()) {
      w.Null();
    } else {
      json.Text(f.demangled.c_str());
    }
  }
  json.Key("index");
  w.Int(f.occurrence);
  json.Key("num");
  w.Int(f.num);
  json.Key("address");
  w.Uint(f.address);
  json.Key("size");
  w.Int(f.size);
  json.Key("stack");
  w.Uint(f.stack);
  json.Key("frame");
  w.Uint(f.frame);
  json.Key("chain_stack");
  w.Uint64(f.chainStack);
  json.Key("calls");
  w.Int(f.calls);
  json.Key("called");
  w.Int(f.called);
  json.Key("self_calls");
  w.Int(f.selfCalls);
  for (const Mark& mark : kMarks) {
    // The mark's name is a pointer, not the character array WritePair hands to Key, so it is
    // written as text; standing first of a pair inside the object, it serves as the key.
    json.Text(mark.name);
    w.Bool(f.flags & mark.bit);
  }
  w.EndObject();
}

}  // namespace

bool WriteDiffJson(FILE* out, const BuildDiff& diff, const DiffFacts& facts) {
  JsonOutput json(out);
  JsonWriter& w = json.writer;
  w.StartObject();
  WriteJsonVersion(json, "tamberlisk-report", facts.toolVersion);
  // The input records are written for both builds or for neither.
  if (facts.before != nullptr && facts.after != nullptr) {
    json.Key("old");
    WriteJsonInput(json, *facts.before);
    json.Key("new");
    WriteJsonInput(json, *facts.after);
  }
  // The key is taken as an array reference, as in WritePair, so its length is still known when it
  // reaches Key.
  auto writeRecords = [&]<size_t N>(const char (&key)[N], const auto& records) {
    json.Key(key);
    w.StartArray();
    for (const FunctionFigures* f : records) {
      WriteRecord(json, *f, facts.demangle);
      json.Drain();
    }
    w.EndArray();
  };
  writeRecords("added", diff.added);
  writeRecords("removed", diff.removed);
  json.Key("changed");
  w.StartArray();
  // Changed functions come from the rows and so follow the chosen sort, whereas the added and
  // removed lists above keep their build's order.
  for (const DiffRow& row : diff.rows) {
    if (row.kind != '~') continue;
    w.StartObject();
    json.Key("name");
    json.Text(row.after->name.c_str());
    if (facts.demangle) {
      json.Key("demangled");
      if (row.after->demangled.empty()) {
        w.Null();
      } else {
        json.Text(row.after->demangled.c_str());
      }
    }
    json.Key("index");
    w.Int(row.after->occurrence);
    // Present just for a renamed pair; a reader of the JSON can take its absence to mean that both
    // names are equal.
    if (row.before->name != row.after->name) {
      json.Key("old_name");
      json.Text(row.before->name.c_str());
    }
    WritePair(json, "num", int64_t{row.before->num}, int64_t{row.after->num});
    WritePair(json, "size", int64_t{row.before->size}, int64_t{row.after->size});
    WritePair(json, "stack", uint64_t{row.before->stack}, uint64_t{row.after->stack});
    WritePair(json, "frame", uint64_t{row.before->frame}, uint64_t{row.after->frame});
    WritePair(json, "chain_stack", row.before->chainStack, row.after->chainStack);
    WritePair(json, "calls", int64_t{row.before->calls}, int64_t{row.after->calls});
    WritePair(json, "called", int64_t{row.before->called}, int64_t{row.after->called});
    WritePair(json, "self_calls", int64_t{row.before->selfCalls}, int64_t{row.after->selfCalls});
    for (const Mark& mark : kMarks) {
      json.Text(mark.name);
      w.StartArray();
      w.Bool(row.before->flags & mark.bit);
      w.Bool(row.after->flags & mark.bit);
      w.EndArray();
    }
    w.EndObject();
    json.Drain();
  }
  w.EndArray();
  json.Key("totals");
  w.StartObject();
  WritePair(json, "functions", diff.functions.before, diff.functions.after);
  WritePair(json, "total_size", diff.totalSize.before, diff.totalSize.after);
  WritePair(json, "max_stack", diff.maxStack.before, diff.maxStack.after);
  WritePair(json, "max_chain_stack", diff.maxChainStack.before, diff.maxChainStack.after);
  // Within "totals" these three keys hold counts, while the same keys at the top level hold the
  // lists.
  json.Key("added");
  w.Uint64(diff.added.size());
  json.Key("removed");
  w.Uint64(diff.removed.size());
  json.Key("changed");
  w.Uint64(diff.changed);
  w.EndObject();
  w.EndObject();
  return json.Finish();
}

bool WriteDiffCsv(FILE* out, const BuildDiff& diff, const DiffFacts& facts) {
  std::fputs(facts.demangle ? "kind,name,demangled,index" : "kind,name,index", out);
  // The column order here has to match the calls of both further down, figure by figure; nothing
  // else ties a value to its heading.
  for (const char* figure : {"size", "stack", "frame", "chain_stack", "calls", "called", "self_calls"}) {
    std::fprintf(out, ",old_%s,new_%s", figure, figure);
  }
  for (const Mark& mark : kMarks) {
    const char* figure = mark.name;
    std::fprintf(out, ",old_%s,new_%s", figure, figure);
  }
  std::fputs("\r\n", out);
  for (const DiffRow& row : diff.rows) {
    const FunctionFigures& shown = row.after ? *row.after : *row.before;
    std::fputs(row.kind == '+' ? "added," : row.kind == '-' ? "removed," : "changed,", out);
    WriteCsvField(out, shown.name.c_str());
    if (facts.demangle) {
      std::fputc(',', out);
      WriteCsvField(out, shown.demangled.c_str());
    }
    std::fprintf(out, ",%" PRId32, shown.occurrence);
    // The comma is written even when the side is absent, which leaves the field empty and keeps
    // the columns aligned. An added function of size 64 yields ",,64" for old_size and new_size.
    auto side = [&](const FunctionFigures* f, auto value) {
      std::fputc(',', out);
      if (f != nullptr) std::fputs(std::to_string(value(*f)).c_str(), out);
    };
    auto both = [&](auto value) {
      side(row.before, value);
      side(row.after, value);
    };
    both([](const FunctionFigures& f) { return int64_t{f.size}; });
    both([](const FunctionFigures& f) { return uint64_t{f.stack}; });
    both([](const FunctionFigures& f) { return uint64_t{f.frame}; });
    both([](const FunctionFigures& f) { return f.chainStack; });
    both([](const FunctionFigures& f) { return int64_t{f.calls}; });
    both([](const FunctionFigures& f) { return int64_t{f.called}; });
    both([](const FunctionFigures& f) { return int64_t{f.selfCalls}; });
    // Marks are written as 1 or 0, with an empty field again for a side that does not exist.
    for (const Mark& mark : kMarks) both([&](const FunctionFigures& f) { return (f.flags & mark.bit) ? 1 : 0; });
    std::fputs("\r\n", out);
  }
  return std::fflush(out) == 0 && !std::ferror(out);
}

bool WriteIncreaseViolations(FILE* out, const BuildDiff& diff, const DiffOptions& options, LimitFormat format,
                             uint64_t maxViolations) {
  bool exceeded = false;
  // The stack gate is handled first, then the chain gate; each has its own list, heading and
  // cut-off.
  for (const bool chain : {false, true}) {
    if (chain ? !options.limitChainIncrease : !options.limitStackIncrease) continue;
    const uint64_t allowed = chain ? options.maxChainIncrease : options.maxStackIncrease;
    // The stack gate compares frames, as --max-stack does.
    auto figure = [chain](const FunctionFigures& f) { return chain ? f.chainStack : uint64_t{f.frame}; };
    std::vector<const DiffRow*> grown;
    // Looking through the rows is enough: SameFigures compares both frame and chain stack, so a
    // pair that grew in either has a '~' row. Added and removed functions have no growth to
    // measure and are passed over.
    for (const DiffRow& row : diff.rows) {
      // The first comparison keeps the unsigned subtraction from wrapping when the figure shrank.
      // The limit itself is still allowed: with 16 allowed, 64 to 80 passes and 64 to 81 is
      // reported.
      if (row.kind == '~' && figure(*row.after) > figure(*row.before) &&
          figure(*row.after) - figure(*row.before) > allowed) {
        grown.push_back(&row);
      }
    }
    // The rows are ordered by the diff's sort, which may be another figure, so the list is ordered
    // anew by growth; the cut-off then drops the smallest increases.
    std::stable_sort(grown.begin(), grown.end(), [&](const DiffRow* a, const DiffRow* b) {
      return figure(*a->after) - figure(*a->before) > figure(*b->after) - figure(*b->before);
    });
    if (grown.empty()) continue;
    // Set before anything is cut off, so the gate counts as exceeded even when maxViolations is 0
    // and no function is listed.
    exceeded = true;
    const std::string heading =
        std::string(chain ? "chain stack" : "stack") + " increase above " + std::to_string(allowed);
    const size_t count = grown.size();
    // The minimum is taken in 64 bits, so a very large maxViolations is not cut before the
    // comparison; the result never exceeds count.
    const size_t told = static_cast<size_t>(std::min<uint64_t>(maxViolations, count));
    if (format == LimitFormat::kText) {
      // The heading gives the full count, not the number listed. The GitHub format has no heading
      // line and carries the text as the title of each message instead.
      std::fprintf(out, "%s in %zu function%s:\n", heading.c_str(), count, count == 1 ? "" : "s");
    } else if (format == LimitFormat::kMarkdown) {
      std::fprintf(out, "### %s in %zu function%s\n\n| Function | Old | New | Increase |\n|---|---:|---:|---:|\n",
                   MarkdownEscaped(heading).c_str(), count, count == 1 ? "" : "s");
    }
    for (size_t i = 0; i < told; ++i) {
      const FunctionFigures& before = *grown[i]->before;
      const FunctionFigures& after = *grown[i]->after;
      const std::string name = Label(after);
      const uint64_t was = figure(before), is = figure(after);
      // A frame going from 64 to 96 reads "64 -> 96 (+32)".
      const std::string change = std::to_string(was) + " -> " + std::to_string(is) + " (+" + std::to_string(is - was) + ")";
      switch (format) {
        case LimitFormat::kText:
          std::fprintf(out, "  %s %s\n", name.c_str(), change.c_str());
          break;
        case LimitFormat::kGithub:
          std::fprintf(out, "::error title=%s::%s\n", GithubEscaped(heading, true).c_str(),
                       GithubEscaped(name + " " + change, false).c_str());
          break;
        case LimitFormat::kMarkdown:
          std::fprintf(out, "| %s | %" PRIu64 " | %" PRIu64 " | +%" PRIu64 " |\n", MarkdownEscaped(name).c_str(), was, is,
                       is - was);
          break;
      }
    }
    if (told < count) {
      const std::string more = "… and " + std::to_string(count - told) + " more";
      if (format == LimitFormat::kText) std::fprintf(out, "  %s\n", more.c_str());
      if (format == LimitFormat::kGithub) {
        std::fprintf(out, "::error title=%s::%s\n", GithubEscaped(heading, true).c_str(), more.c_str());
      }
      // The leading newline makes a blank line that ends the Markdown table, so this text does not
      // become another table row.
      if (format == LimitFormat::kMarkdown) std::fprintf(out, "\n%s\n", more.c_str());
    }
    // Leaves a blank line between this section and the heading of the next gate.
    if (format == LimitFormat::kMarkdown) std::fputc('\n', out);
  }
  return exceeded;
}
