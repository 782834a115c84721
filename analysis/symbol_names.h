// Names beyond the tables: the whole names of functions and call targets that the
// tables' 255-byte fields cut, names without their @VERSION suffix, the other
// symbol names at a function's address (aliases, from an executable's symbol
// tables), demangled C++ names, and the one name match that every search and
// name lookup uses.
//
// The tables keep the cut names (the window and the console report show those);
// everything here is gathered only when a caller asks for it, so a run that does
// not ask reads its listing exactly as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "analysis/funcs.h"

// The whole names a reading found longer than the tables' fields, by function
// number and by call entry index (in no particular order while reading).
struct LongNames {
  std::mutex lock;  // taken only for a name that was cut
  std::vector<std::pair<int32_t, std::string>> funcs;
  std::vector<std::pair<int32_t, std::string>> calls;
};

// The collection in progress, or null (the default: nothing is gathered).
extern LongNames* longNames;

// Starts a collection for the next reading, replacing any earlier one.
void StartLongNames();

// The names of one analysed listing, by function number (each vector holds
// P.numFuncs entries once made by MakeSymbolNames).
struct SymbolNames {
  std::vector<std::string> full;                  // the whole name as the listing has it
  std::vector<std::string> targets;               // the whole target name of each call entry
  std::vector<std::vector<std::string>> aliases;  // other symbol names at the address
  std::vector<std::string> demangled;             // empty when not asked or not a C++ name
  bool demangle = false;                          // demangled names were made
};

// Ends the collection (if any) and makes the names of P's tables: every function's
// and call entry's whole name (the table's own where nothing longer was found; a
// longer name is taken only when it begins with the table's cut name), no aliases,
// no demangled names.
SymbolNames MakeSymbolNames();

// Adds the aliases of every function from the executable at elfPath (read with
// libelf, never through a shared mapping): the names of the other function and
// untyped symbols of .symtab and .dynsym whose value is the function's address,
// each once, in symbol-table order, without the function's own name (with or
// without its version). Returns 1, or 0 with `why` set when the file's symbol
// tables cannot be read (the names stay without aliases).
int32_t AddSymbolAliases(SymbolNames& names, const char* elfPath, std::string& why);

// Adds every function's demangled name (the names are demangled on the analysis's
// threads, each once).
void AddDemangledNames(SymbolNames& names);

// The name without its version suffix: "_IO_printf@@GLIBC_2.4" and "memcpy@GLIBC_2.0"
// give "_IO_printf" and "memcpy"; a name with no '@' past its first byte is itself.
std::string NameWithoutVersion(const std::string& name);

// The C++ ABI's demangling of a name, as c++filt shows it: a version suffix is kept
// after the demangled part. Empty when the name is not a mangled C++ name.
std::string DemangledName(const std::string& name);

// Whether function `num` answers a query. kContains: the query is contained,
// ignoring ASCII case, in the whole name, the name without its version, an alias or
// the demangled name. kExact: the query equals one of them. An empty query is
// contained in every name.
enum class NameMatch { kContains, kExact };
bool FunctionMatches(const SymbolNames& names, int32_t num, const std::string& query, NameMatch how);

// The function numbers that answer a query exactly, in table order.
std::vector<int32_t> FindFunctions(const SymbolNames& names, const std::string& query);

// Up to `most` function names nearest to an unknown query (by edit distance,
// ignoring ASCII case, to the name without its version or an alias; ties in table
// order), for a "did you mean" line.
std::vector<std::string> NearestNames(const SymbolNames& names, const std::string& query, size_t most);

// The reader's hooks, called only while a collection is in progress. A function
// line whose name the table cut: `name` points at the name's first byte in the
// listing text, which ends at textEnd; the whole name runs to the end of the whole
// line, less its closing ">:". A symbol line whose target the table cut: `line`
// points into the last piece of that line; the whole name follows the line's last
// " <" up to the first '>' or '+'.
void NoteLongFuncName(int32_t num, const char* name, const char* textEnd);
void NoteLongTargetName(int32_t index, const char* textStart, const char* line, const char* textEnd);
// The 68k reader's hook: a label (call == false, function `index`) or a call's
// operand (call entry `index`) that the table cut; the whole name is the token
// beginning at `token`, up to the next blank, tab or line end.
void NoteLongToken68k(bool call, int32_t index, const char* token, const char* textEnd);
// A symbol line whose target name was read whole (readers.h) and the table cut:
// the whole name is name[0, length).
void NoteLongWholeTargetName(int32_t index, const char* name, size_t length);
