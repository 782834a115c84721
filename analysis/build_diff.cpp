// Pairing two builds' functions by name, and the diff as a table or as JSON.
#include "analysis/build_diff.h"

#include <algorithm>
#include <cinttypes>
#include <unordered_map>

#include "analysis/funcs.h"
#include "analysis/json_text.h"

namespace {

// The occurrence and the flags are left out, so a pair whose marks alone differ counts as
// unchanged and gets no row.
bool SameFigures(const FunctionFigures& a, const FunctionFigures& b) {
  return a.size == b.size && a.stack == b.stack && a.chainStack == b.chainStack && a.calls == b.calls &&
         a.called == b.called;
}

// Sort key of the rows. A missing side counts as 0, so an added function of 120 bytes ranks with
// one that grew from 80 to 200. The subtraction runs in 64 bits because two int32 sizes can lie
// further apart than an int32 holds.
int64_t AbsoluteSizeChange(const DiffRow& row) {
  const int64_t before = row.before ? row.before->size : 0;
  const int64_t after = row.after ? row.after->size : 0;
  return after > before ? after - before : before - after;
}

DiffTotal Totals(const std::vector<FunctionFigures>& before, const std::vector<FunctionFigures>& after,
                 int64_t (*of)(const std::vector<FunctionFigures>&)) {
  return DiffTotal{of(before), of(after)};
}

int64_t Count(const std::vector<FunctionFigures>& build) { return static_cast<int64_t>(build.size()); }
int64_t SizeSum(const std::vector<FunctionFigures>& build) {
  // Kept in 64 bits, since the int32 sizes of a large build can add up past 2^31 - 1.
  int64_t sum = 0;
  for (const FunctionFigures& f : build) sum += f.size;
  return sum;
}
int64_t LargestStack(const std::vector<FunctionFigures>& build) {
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
  char text[3][24];
  auto format = [&](char* into, uint64_t value) {
    // A signed figure arrives as the uint32 image of an int32: -4 comes in as 4294967292.
    // Narrowing to int32 first brings back -4; widening directly would print the large number.
    if (isSigned) {
      std::snprintf(into, 24, "%" PRId64, static_cast<int64_t>(static_cast<int32_t>(value)));
    } else {
      std::snprintf(into, 24, "%" PRIu64, value);
    }
  };
  hasBefore ? format(text[0], before) : (void)std::snprintf(text[0], 24, "-");
  hasAfter ? format(text[1], after) : (void)std::snprintf(text[1], 24, "-");
  // The delta takes a missing side as 0: an added function of 64 bytes shows "-", "64" and "+64",
  // a removed one "64", "-" and "-64".
  const int64_t b = hasBefore ? (isSigned ? static_cast<int32_t>(before) : static_cast<int64_t>(before)) : 0;
  const int64_t a = hasAfter ? (isSigned ? static_cast<int32_t>(after) : static_cast<int64_t>(after)) : 0;
  std::snprintf(text[2], 24, a == b ? "0" : "%+" PRId64, a - b);
  std::fprintf(out, "  %9s %9s %9s", text[0], text[1], text[2]);
}

void WriteTotal(FILE* out, const char* what, const DiffTotal& total) {
  char delta[24];
  std::snprintf(delta, sizeof delta, total.after == total.before ? "0" : "%+" PRId64, total.after - total.before);
  std::fprintf(out, "%-16s %" PRId64 " -> %" PRId64 " (%s)\n", what, total.before, total.after, delta);
}

// Callers must pass exactly int64_t or uint64_t: a 32-bit argument converts equally well to both
// overloads and would not compile.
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

// Call it while P still holds the tables that `chains` was computed from, because both are indexed
// by the same function number. The result owns its name strings, so it outlasts a refill of P from
// another listing.
std::vector<FunctionFigures> TakeFunctionFigures(const CallChains& chains) {
  std::vector<FunctionFigures> figures;
  figures.reserve(P.numFuncs > 0 ? P.numFuncs : 0);
  std::unordered_map<std::string, int32_t> seen;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    const FuncEntry& f = P.funcs[i];
    // The pre-increment numbers the functions of a name from 1: three functions called "init" get
    // 1, 2 and 3.
    figures.push_back(FunctionFigures{f.name, f.size, static_cast<uint32_t>(f.stack), chains.chainStack[i],
                                      f.callCount, f.calledCount, ++seen[f.name], chains.flags[i]});
  }
  return figures;
}

BuildDiff DiffBuilds(const std::vector<FunctionFigures>& before, const std::vector<FunctionFigures>& after) {
  // OLD's functions of each name, in order; NEW's k-th function of a name takes the k-th.
  std::unordered_map<std::string, std::vector<size_t>> byName;
  for (size_t i = 0; i < before.size(); ++i) byName[before[i].name].push_back(i);
  std::unordered_map<std::string, size_t> taken;
  std::vector<uint8_t> paired(before.size(), 0);

  BuildDiff diff;
  for (const FunctionFigures& f : after) {
    const auto found = byName.find(f.name);
    // Counts OLD's functions of this name already used, 0 at first sight. It must be a reference,
    // so that the increment below lasts until the name comes again.
    size_t& next = taken[f.name];
    // With two "init" in OLD and three in NEW, `next` is 2 at the third, which finds no partner
    // left and becomes an added function.
    if (found == byName.end() || next >= found->second.size()) {
      diff.added.push_back(&f);
      diff.rows.push_back(DiffRow{'+', nullptr, &f});
      continue;
    }
    const FunctionFigures& old = before[found->second[next++]];
    // The distance from the start of the vector is OLD's index. The mark is set before the figures
    // are compared: an unchanged pair gets no row, yet must not turn up as removed below.
    paired[&old - before.data()] = 1;
    if (!SameFigures(old, f)) {
      ++diff.changed;
      diff.rows.push_back(DiffRow{'~', &old, &f});
    }
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (paired[i]) continue;
    diff.removed.push_back(&before[i]);
    diff.rows.push_back(DiffRow{'-', &before[i], nullptr});
  }
  // Rows were pushed in NEW's order with the removed ones last. Only a stable sort keeps that
  // order among equal size changes.
  std::stable_sort(diff.rows.begin(), diff.rows.end(),
                   [](const DiffRow& a, const DiffRow& b) { return AbsoluteSizeChange(a) > AbsoluteSizeChange(b); });
  diff.functions = Totals(before, after, Count);
  diff.totalSize = Totals(before, after, SizeSum);
  diff.maxStack = Totals(before, after, LargestStack);
  diff.maxChainStack = Totals(before, after, LargestChain);
  return diff;
}

bool WriteDiffText(FILE* out, const char* oldPath, const char* newPath, const BuildDiff& diff) {
  std::fprintf(out, "<Tamberlisk diff: %s -> %s >\n", oldPath, newPath);
  std::fprintf(out, "%zu added, %zu removed, %zu changed\n", diff.added.size(), diff.removed.size(), diff.changed);
  if (!diff.rows.empty()) {
    std::fputs("\n ", out);
    // Each label is padded to 29 characters, the width of its three columns: 3 times 9 plus 2
    // spaces between them.
    for (const char* figure : {"size", "stack", "chain stack", "calls", "called"}) std::fprintf(out, "  %-29s", figure);
    std::fputs("  function\n ", out);
    for (int k = 0; k < 5; ++k) std::fprintf(out, "  %9s %9s %9s", "old", "new", "delta");
    std::fputc('\n', out);
  }
  for (const DiffRow& row : diff.rows) {
    const FunctionFigures* b = row.before;
    const FunctionFigures* a = row.after;
    std::fputc(row.kind, out);
    // A row may lack either side, hence the null test before each dereference. The 0 given for a
    // missing side is not printed, as WriteColumns writes "-" there. Size and call counts go as
    // signed figures, the stacks as unsigned ones.
    WriteColumns(out, b, b ? static_cast<uint32_t>(b->size) : 0, a, a ? static_cast<uint32_t>(a->size) : 0, true);
    WriteColumns(out, b, b ? b->stack : 0, a, a ? a->stack : 0, false);
    WriteColumns(out, b, b ? b->chainStack : 0, a, a ? a->chainStack : 0, false);
    WriteColumns(out, b, b ? static_cast<uint32_t>(b->calls) : 0, a, a ? static_cast<uint32_t>(a->calls) : 0, true);
    WriteColumns(out, b, b ? static_cast<uint32_t>(b->called) : 0, a, a ? static_cast<uint32_t>(a->called) : 0, true);
    // OLD's entry names the row only when the function was removed. In a pair both sides have the
    // same occurrence, since the k-th is paired with the k-th.
    const FunctionFigures& shown = a ? *a : *b;
    std::fprintf(out, "  %s", shown.name.c_str());
    if (shown.occurrence > 1) std::fprintf(out, " #%" PRId32, shown.occurrence);
    std::fputc('\n', out);
  }
  std::fputs("\nTotals (old -> new):\n", out);
  WriteTotal(out, "functions", diff.functions);
  WriteTotal(out, "total size", diff.totalSize);
  WriteTotal(out, "max stack", diff.maxStack);
  WriteTotal(out, "max chain stack", diff.maxChainStack);
  // The prints above go unchecked: the flush pushes out what is still buffered, and the stream's
  // error flag remembers an earlier failure.
  return std::fflush(out) == 0 && !std::ferror(out);
}

// Functions that share a name appear here under the same bare name, without the "#2" of the text
// table.
bool WriteDiffJson(FILE* out, const BuildDiff& diff) {
  JsonOutput json(out);
  JsonWriter& w = json.writer;
  w.StartObject();
  json.Key("added");
  w.StartArray();
  for (const FunctionFigures* f : diff.added) json.Text(f->name.c_str());
  w.EndArray();
  json.Key("removed");
  w.StartArray();
  for (const FunctionFigures* f : diff.removed) json.Text(f->name.c_str());
  w.EndArray();
  json.Key("changed");
  w.StartArray();
  for (const DiffRow& row : diff.rows) {
    // Added and removed rows have a null side that the lines below would dereference. The entries
    // keep the order of the rows, largest size change first, unlike the two lists above.
    if (row.kind != '~') continue;
    w.StartObject();
    json.Key("name");
    json.Text(row.after->name.c_str());
    WritePair(json, "size", int64_t{row.before->size}, int64_t{row.after->size});
    WritePair(json, "stack", uint64_t{row.before->stack}, uint64_t{row.after->stack});
    WritePair(json, "chain_stack", row.before->chainStack, row.after->chainStack);
    WritePair(json, "calls", int64_t{row.before->calls}, int64_t{row.after->calls});
    WritePair(json, "called", int64_t{row.before->called}, int64_t{row.after->called});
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
