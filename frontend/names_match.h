// The names the window shows and finds by, over the analysed tables.
#pragma once

#include <cstdint>
#include <string>

// Whether function `num` answers a search for `query`: the query is contained,
// ignoring ASCII case, in its whole name, its name without the @VERSION or
// @@VERSION suffix, an alias at its address (from the executable's symbol
// tables, read at the first search) or its demangled name.
bool NameAnswers(int32_t num, const char* query);

// The demangled name of function `num` as the C++ ABI's demangler gives it, the
// version suffix kept after it; empty when the name is no mangled C++ name.
std::string DemangledFunctionName(int32_t num);

// The whole name of function `num` as shown (demangled while that is on).
std::string FullShownName(int32_t num);

// The StackR figure of function `num` as the info line shows it, with its mark
// under --stackr ('+' a lower bound, '*' unbounded).
std::string StackRText(int32_t num);
