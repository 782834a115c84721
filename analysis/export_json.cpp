// The JSON document of the analysed tables.
#include "analysis/export_json.h"

#include <algorithm>

#include "analysis/funcs.h"
#include "analysis/json_text.h"

// Walks P.funcs once and then P.calls once, writing each record as it is met. The two stack maxima
// are gathered during the function pass, so the stats object has to come after it. `chains` must
// have been computed from the same tables, because its flags and chain stacks are read by function
// index.
bool WriteJsonReport(FILE* out, const char* listing, const CallChains& chains) {
  JsonOutput json(out);
  JsonWriter& w = json.writer;
  uint32_t maxStack = 0;
  uint64_t maxChain = 0;
  w.StartObject();
  w.Key("listing");
  w.String(listing);
  w.Key("functions");
  w.StartArray();
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    const FuncEntry& f = P.funcs[i];
    const uint8_t flags = chains.flags[i];
    // Taken as unsigned before the comparison too: a stored -16 counts as 4294967280 in the
    // maximum.
    const uint32_t stack = static_cast<uint32_t>(f.stack);
    maxStack = std::max(maxStack, stack);
    maxChain = std::max(maxChain, chains.chainStack[i]);
    w.StartObject();
    w.Key("num");
    w.Int(f.num);
    w.Key("name");
    w.String(f.name);
    w.Key("address");
    w.Uint(static_cast<uint32_t>(f.offset));
    w.Key("size");
    w.Int(f.size);
    w.Key("calls");
    w.Int(f.callCount);
    w.Key("called");
    w.Int(f.calledCount);
    w.Key("branches");
    w.Int(f.branchCount);
    w.Key("stack");
    w.Uint(stack);
    w.Key("chain_stack");
    w.Uint64(chains.chainStack[i]);
    w.Key("recursive");
    w.Bool(flags & kRecursive);
    w.Key("unbounded");
    w.Bool(flags & kUnbounded);
    w.Key("indirect");
    w.Bool(flags & kIndirect);
    w.Key("reaches_indirect");
    w.Bool(flags & kReachesIndirect);
    w.EndObject();
  }
  w.EndArray();
  w.Key("calls");
  w.StartArray();
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    // Three calls from one caller to the same target leave counts 3, 0, 0, so only the first entry
    // is written, with count 3.
    if (!IsCallEdge(c)) continue;
    w.StartObject();
    w.Key("caller");
    w.Int(c.caller->num);
    w.Key("target");
    w.Int(c.target->num);
    w.Key("count");
    w.Int(c.nbCalls);
    w.EndObject();
  }
  w.EndArray();
  w.Key("stats");
  w.StartObject();
  w.Key("functions");
  w.Int(P.numFuncs);
  w.Key("average_size");
  w.Int(P.avgSize);
  w.Key("max_size");
  w.Int(P.maxSize);
  w.Key("min_size");
  w.Int(P.minSize);
  w.Key("max_stack");
  w.Uint(maxStack);
  w.Key("max_chain_stack");
  w.Uint64(maxChain);
  w.EndObject();
  w.EndObject();
  json.Finish();
  // The stream's error flag is sticky, so ferror also reports a write that failed earlier, even
  // when this last flush succeeds.
  return std::fflush(out) == 0 && !std::ferror(out);
}
