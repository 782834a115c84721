// The comparison of two builds: the figures and marks of each function of two
// analysed listings, paired by name, as a table, JSON or CSV, and the gates on
// their growth.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/outputs/input_facts.h"
#include "analysis/outputs/stack_limits.h"
#include "analysis/symbol_names.h"

struct FunctionFigures {
  std::string name;        // the whole name
  std::string demangled;   // empty when not asked or not a C++ name
  std::vector<std::string> aliases;  // other symbol names at its address
  int32_t num = 0;         // its number in its build
  uint32_t address = 0;
  int32_t size = 0;
  uint32_t stack = 0;
  uint32_t frame = 0;
  uint64_t chainStack = 0;
  int32_t calls = 0;
  int32_t called = 0;
  int32_t selfCalls = 0;
  uint8_t flags = 0;       // the marks (kRecursive, ...) of CallChains::flags
  int32_t occurrence = 1;  // 2 for the second function of its build with this name, ...
};

// The figures of every function of P's tables, in table order, with the names of
// `names` and the self-calling lines of `selfCalls` (by function; may be empty).
std::vector<FunctionFigures> TakeFunctionFigures(const CallChains& chains, const SymbolNames& names,
                                                 const std::vector<int32_t>& selfCalls);

struct DiffRow {
  char kind;                     // '+' added, '-' removed, '~' changed
  const FunctionFigures* before; // null for an added function
  const FunctionFigures* after;  // null for a removed function
};

struct DiffTotal {
  int64_t before = 0;
  int64_t after = 0;
};

// The order of the rows: by the largest absolute change of size, stack or chain
// stack.
enum class DiffSort { kSize, kStack, kChain };

struct DiffOptions {
  DiffSort sort = DiffSort::kSize;
  bool limitStackIncrease = false;
  uint64_t maxStackIncrease = 0;   // a paired function's frame may grow by this much
  bool limitChainIncrease = false;
  uint64_t maxChainIncrease = 0;   // a paired function's chain stack likewise
};

struct BuildDiff {
  // Added, removed and changed functions (those with a figure or mark that
  // differs), the largest absolute change (by the sort's figure) first; ties keep
  // NEW's order, removed functions after the others in OLD's order.
  std::vector<DiffRow> rows;
  std::vector<const FunctionFigures*> added;    // in NEW's order
  std::vector<const FunctionFigures*> removed;  // in OLD's order
  size_t changed = 0;
  DiffTotal functions, totalSize, maxStack, maxChainStack;
};

// Pairs the functions of two builds by whole name; a name borne by several
// functions pairs them by their order of appearance (the first with the first, ...).
// Functions left over are then paired, in the same way, by their names without
// @VERSION or @@VERSION, and then where one's name (without version) is an alias of
// the other. A pair whose names differ is a changed function.
// The rows point into `before` and `after`, which must outlive the result.
BuildDiff DiffBuilds(const std::vector<FunctionFigures>& before, const std::vector<FunctionFigures>& after,
                     const DiffOptions& options = {});

// What the diff's outputs tell beside the rows.
struct DiffFacts {
  const InputFacts* before = nullptr;
  const InputFacts* after = nullptr;
  bool demangle = false;       // the table shows demangled names
  const char* toolVersion = "";
};

// The diff as a text table (size, stack, chain stack, calls, called: old, new,
// delta; then the function, "name #2" for the second of a name and so on, its
// demangled name in parentheses when asked, and each mark it gained as "+mark" or
// lost as "-mark"), then the totals. Returns false on a write error.
bool WriteDiffText(FILE* out, const char* oldPath, const char* newPath, const BuildDiff& diff,
                   const DiffFacts& facts = {});

// {"schema_version", "tool", "old" and "new" (input records), "added" and
// "removed" (full records: name, index, num, address, size, stack, chain_stack,
// calls, called, self_calls and the four marks, demangled when asked), "changed"
// ({name, index, and each figure and mark as [old, new]}), "totals"} and a newline.
// "index" is 1 for the first function of its name, 2 for the second ("name #2" in
// the table). Returns false on a write error.
bool WriteDiffJson(FILE* out, const BuildDiff& diff, const DiffFacts& facts = {});

// The rows as CSV (RFC 4180, CR LF): kind (added, removed, changed), name, index,
// then old_X and new_X for each figure and mark (empty for a side that does not
// exist). Returns false on a write error.
bool WriteDiffCsv(FILE* out, const BuildDiff& diff, const DiffFacts& facts = {});

// The paired functions whose frame or chain stack grew by more than the
// increases allow, in the limits' formats (at most maxViolations per gate, then
// "… and K more"). Returns true when a gate was exceeded.
bool WriteIncreaseViolations(FILE* out, const BuildDiff& diff, const DiffOptions& options, LimitFormat format,
                             uint64_t maxViolations);
