// The page of one build: its data in columns, which the page's script reads.
#include "analysis/outputs/export_html.h"

#include <string>

#include "analysis/outputs/chain_cycles.h"
#include "analysis/outputs/export_json.h"
#include "analysis/funcs.h"
#include "analysis/outputs/html_page.h"
#include "analysis/outputs/json_text.h"

namespace {

// "key": [value(i) for every function].
template <size_t N, typename Value>
void WriteColumn(JsonOutput& json, const char (&key)[N], size_t functions, const Value& value) {
  // The position in the array is the function number, so value has to write exactly one JSON value
  // per call. Writing none or two would shift every later function against the other columns.
  json.Key(key);
  json.writer.StartArray();
  for (size_t i = 0; i < functions; ++i) value(json.writer, i);
  json.writer.EndArray();
}

// A column of 0 or 1 for one flag bit. The choice between 1 and 0 matters: the masked value itself
// would be 4 for a bit of value 4.
template <size_t N>
void WriteMark(JsonOutput& json, const char (&key)[N], const CallChains& chains, size_t functions, uint8_t bit) {
  WriteColumn(json, key, functions, [&](JsonWriter& w, size_t i) { w.Int((chains.flags[i] & bit) ? 1 : 0); });
}

// The length comes from the vector and not from the function count, because these arrays differ in
// length: edges.start has an entry past the last function, and others go by call or by component.
template <size_t N>
void WriteNumbers(JsonOutput& json, const char (&key)[N], const std::vector<int32_t>& numbers) {
  json.Key(key);
  json.writer.StartArray();
  for (int32_t n : numbers) json.writer.Int(n);
  json.writer.EndArray();
}

}  // namespace

// "key": {"num": value(i), ...} for the functions where has(i) holds: the names
// that few functions have stay small in a page of many functions.
template <size_t N, typename Has, typename Value>
void WriteSparse(JsonOutput& json, const char (&key)[N], size_t functions, const Has& has, const Value& value) {
  // With functions 3 and 17 alone passing has, the result is {"3": ..., "17": ...}. The key is
  // already written when value(i) runs, so value has to write exactly one JSON value to the same
  // json.
  json.Key(key);
  json.writer.StartObject();
  for (size_t i = 0; i < functions; ++i) {
    if (!has(i)) continue;
    const std::string number = std::to_string(i);
    json.writer.Key(number.c_str(), static_cast<rapidjson::SizeType>(number.size()));
    value(i);
  }
  json.writer.EndObject();
}

// Builds the whole document in memory, then hands it to WriteHtmlPage. The chains have to belong
// to the tables now in P, because both are read by the same function number.
bool WriteHtmlReport(FILE* out, const char* listing, const CallChains& chains, const SymbolNames* names,
                     const InputFacts* input) {
  // A negative count becomes 0 here; converted straight to size_t it would turn into a huge loop
  // bound.
  const size_t functions = P.numFuncs > 0 ? P.numFuncs : 0;
  JsonOutput json(nullptr);
  JsonWriter& w = json.writer;
  w.StartObject();
  json.Key("listing");
  json.Text(listing);
  if (input != nullptr) {
    json.Key("input");
    WriteJsonInput(json, *input);
  }

  json.Key("stats");
  w.StartObject();
  WriteJsonSizeStats(json);
  w.EndObject();

  json.Key("functions");
  w.StartObject();
  WriteColumn(json, "name", functions, [&](JsonWriter&, size_t i) {
    json.Text(names != nullptr ? names->full[i].c_str() : P.funcs[i].name);
  });
  if (names != nullptr) {
    // A function without aliases gets no entry at all, so a reader has to take a missing number as
    // "none".
    WriteSparse(
        json, "aliases", functions, [&](size_t i) { return i < names->aliases.size() && !names->aliases[i].empty(); },
        [&](size_t i) {
          w.StartArray();
          for (const std::string& alias : names->aliases[i]) json.Text(alias.c_str());
          w.EndArray();
        });
    WriteSparse(
        json, "demangled", functions,
        [&](size_t i) { return i < names->demangled.size() && !names->demangled[i].empty(); },
        [&](size_t i) { json.Text(names->demangled[i].c_str()); });
  }
  // Written unsigned, so an address with its top bit set, such as 0x80000000, comes out as
  // 2147483648 and not as a negative number.
  WriteColumn(json, "address", functions,
              [&](JsonWriter& v, size_t i) { v.Uint(static_cast<uint32_t>(P.funcs[i].offset)); });
  WriteColumn(json, "size", functions, [&](JsonWriter& v, size_t i) { v.Int(P.funcs[i].size); });
  WriteColumn(json, "calls", functions, [&](JsonWriter& v, size_t i) { v.Int(P.funcs[i].callCount); });
  WriteColumn(json, "called", functions, [&](JsonWriter& v, size_t i) { v.Int(P.funcs[i].calledCount); });
  WriteColumn(json, "branches", functions, [&](JsonWriter& v, size_t i) { v.Int(P.funcs[i].branchCount); });
  WriteColumn(json, "stack", functions,
              [&](JsonWriter& v, size_t i) { v.Uint(static_cast<uint32_t>(P.funcs[i].stack)); });
  WriteColumn(json, "frame", functions, [&](JsonWriter& v, size_t i) { v.Uint(chains.frame[i]); });
  // A chain adds up the frames of many functions, so its sum is written with 64 bits where a
  // single frame has 32.
  WriteColumn(json, "chain_stack", functions, [&](JsonWriter& v, size_t i) { v.Uint64(chains.chainStack[i]); });
  WriteMark(json, "recursive", chains, functions, kRecursive);
  WriteMark(json, "unbounded", chains, functions, kUnbounded);
  WriteMark(json, "indirect", chains, functions, kIndirect);
  WriteMark(json, "reaches_indirect", chains, functions, kReachesIndirect);
  WriteMark(json, "dynamic", chains, functions, kDynamic);
  WriteMark(json, "reaches_dynamic", chains, functions, kReachesDynamic);
  w.EndObject();

  json.Key("edges");
  w.StartObject();
  // The calls of function f are the entries start[f] up to, but not including, start[f + 1] of
  // target and count. A start of [0, 2, 2, 3] gives function 0 two calls, function 1 none and
  // function 2 one.
  WriteNumbers(json, "start", chains.edges.start);
  WriteNumbers(json, "target", chains.edges.target);
  WriteNumbers(json, "count", chains.edges.count);
  w.EndObject();

  // The worst path as the JSON's worst_path gives it: the components along `next`,
  // a cycle by its id, and the functions that go on by a tail call.
  const ChainCycles cycles = NumberCycles(chains);
  // There is one next entry per component, so its size is the number of components, which is
  // smaller than the number of functions once functions share a cycle.
  const int32_t components = static_cast<int32_t>(chains.next.size());
  json.Key("chains");
  w.StartObject();
  WriteNumbers(json, "component", chains.component);
  WriteNumbers(json, "next", chains.next);
  // The keys here are component numbers, unlike those of "aliases" and "demangled", which are
  // function numbers.
  json.Key("cycle");
  w.StartObject();
  for (int32_t c = 0; c < components; ++c) {
    if (cycles.idOfComponent[c] < 0) continue;
    const std::string number = std::to_string(c);
    w.Key(number.c_str(), static_cast<rapidjson::SizeType>(number.size()));
    w.Int(cycles.idOfComponent[c]);
  }
  w.EndObject();
  json.Key("tail");
  w.StartArray();
  for (int32_t c = 0; c < components; ++c) {
    // The member count is tested first because GoesOnByTailCall is meant for components of one
    // function. With a memberStart of [0, 1, 4], component 0 has one member and is asked, while
    // component 1 has three and is passed over.
    if (chains.memberStart[c + 1] - chains.memberStart[c] == 1 && GoesOnByTailCall(chains, c)) w.Int(c);
  }
  w.EndArray();
  w.EndObject();
  w.EndObject();
  return WriteHtmlPage(out, PageKind::Build, json.buffer);
}
