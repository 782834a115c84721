// The JSON document of the analysed tables. The two long arrays are formatted in
// slices on the analysis's threads, each slice by a writer of its own, and joined in
// order: the document is the same as one writer would make.
#include "analysis/outputs/export_json.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/outputs/chain_cycles.h"
#include "analysis/funcs.h"
#include "analysis/outputs/json_text.h"
#include "support/work_pool.h"

namespace {

using JsonSlices = std::vector<std::unique_ptr<JsonOutput>>;

// Formats the elements of an array of `items` items with write(slice, i), in slices
// on several threads; each slice holds "[...]" of its elements. `beside`, when
// given, runs in the same job while the threads format.
template <typename WriteItem>
JsonSlices FormatInSlices(size_t items, const WriteItem& write, const std::function<void()>& beside = nullptr) {
  // One thread count serves both the number of slots and the split of the work. If the two calls
  // used different counts, slice.index could run past the end of texts.
  const int threads = AnalysisThreads();
  JsonSlices texts(SliceCount(items, grain::kJsonArrays, threads));
  ParallelForBeside(
      beside, items, grain::kJsonArrays,
      [&](const WorkSlice& slice) {
        // Each slice fills only its own slot, and the vector never grows while the threads run, so
        // no lock is needed.
        texts[slice.index] = std::make_unique<JsonOutput>(nullptr);
        JsonOutput& text = *texts[slice.index];
        text.writer.StartArray();
        for (size_t i = slice.begin; i < slice.end; ++i) write(text, i);
        text.writer.EndArray();
      },
      threads);
  return texts;
}

// Writes the slices' elements into the array that `json` has just opened: straight
// to the file, between the brackets that the writer writes as for an empty array,
// with a comma between two slices.
void AppendSlices(JsonOutput& json, const JsonSlices& texts) {
  // The slices go to the file directly, past the writer's buffer. Text still waiting there, the
  // array's opening bracket included, has to go out first or it would land after the elements. The
  // json given here therefore needs a file.
  json.Flush();
  bool first = true;
  for (const std::unique_ptr<JsonOutput>& text : texts) {
    const size_t size = text->buffer.GetSize();
    // A slice can be empty, for instance when none of its functions makes a call. Skipping it
    // keeps a stray comma out: "[1,2]", "[]" and "[3]" join to 1,2,3.
    if (size <= 2) continue;  // "[]"
    if (!first) std::fputc(',', json.out);
    // Drops the slice's own brackets: of the five bytes of "[1,2]", the three from offset 1 are
    // written.
    std::fwrite(text->buffer.GetString() + 1, 1, size - 2, json.out);
    first = false;
  }
}

// The merged calls, in call table order: the edges by caller are in that order,
// since a caller's entries stand together and callers come in table order.
JsonSlices FormatCalls(const CallEdges& edges, const std::function<void()>& beside = nullptr) {
  const size_t functions = P.numFuncs > 0 ? P.numFuncs : 0;
  // The work is divided by caller and not by call, so one item may write several elements or none,
  // and the calls of one function stay in one slice.
  return FormatInSlices(functions, [&](JsonOutput& slice, size_t f) {
    for (int32_t e = edges.start[f]; e < edges.start[f + 1]; ++e) {
      slice.writer.StartObject();
      slice.Key("caller");
      slice.writer.Int(static_cast<int32_t>(f));
      slice.Key("target");
      slice.writer.Int(edges.target[e]);
      slice.Key("count");
      slice.writer.Int(edges.count[e]);
      slice.writer.EndObject();
    }
  }, beside);
}

// Runs on several threads at once. P, the facts, the chains and the cycles are shared and may only
// be read here; the output belongs to the slice.
void WriteFunction(JsonOutput& json, const JsonFacts& facts, const CallChains& chains, const ChainCycles& cycles,
                   size_t i) {
  const FuncEntry& f = P.funcs[i];
  const uint8_t flags = chains.flags[i];
  const SymbolNames* names = facts.names;
  JsonWriter& w = json.writer;
  w.StartObject();
  json.Key("num");
  w.Int(f.num);
  json.Key("name");
  json.Text(names != nullptr && i < names->full.size() ? names->full[i].c_str() : f.name);
  // The key is present for every function when demangling is on, with null where there is no
  // demangled name, and absent when it is off.
  if (names != nullptr && names->demangle) {
    json.Key("demangled");
    if (i < names->demangled.size() && !names->demangled[i].empty()) {
      json.Text(names->demangled[i].c_str());
    } else {
      w.Null();
    }
  }
  json.Key("aliases");
  w.StartArray();
  if (names != nullptr && i < names->aliases.size()) {
    for (const std::string& alias : names->aliases[i]) json.Text(alias.c_str());
  }
  w.EndArray();
  json.Key("address");
  w.Uint(static_cast<uint32_t>(f.offset));
  json.Key("size");
  w.Int(f.size);
  json.Key("calls");
  w.Int(f.callCount);
  json.Key("called");
  w.Int(f.calledCount);
  json.Key("branches");
  w.Int(f.branchCount);
  json.Key("stack");
  w.Uint(static_cast<uint32_t>(f.stack));
  json.Key("frame");
  w.Uint(chains.frame[i]);
  json.Key("dynamic");
  w.Bool(flags & kDynamic);
  json.Key("chain_stack");
  w.Uint64(chains.chainStack[i]);
  json.Key("self_calls");
  // Gives 0 both for a function without self-calls and when no counts were supplied.
  w.Int(facts.selfCalls != nullptr && i < facts.selfCalls->size() ? (*facts.selfCalls)[i] : 0);
  json.Key("recursive");
  w.Bool(flags & kRecursive);
  json.Key("unbounded");
  w.Bool(flags & kUnbounded);
  json.Key("indirect");
  w.Bool(flags & kIndirect);
  json.Key("reaches_indirect");
  w.Bool(flags & kReachesIndirect);
  json.Key("reaches_dynamic");
  w.Bool(flags & kReachesDynamic);
  json.Key("cycle");
  const int32_t cycle = CycleOf(chains, cycles, static_cast<int32_t>(i));
  // 0 is a valid cycle id, so the test is against negative values and not for zero.
  if (cycle >= 0) {
    w.Int(cycle);
  } else {
    w.Null();
  }
  json.Key("worst_path");
  w.StartArray();
  // An element takes one of three forms. In [4, {"tail_call": 7}, {"cycle": 0}, 9], the frames of
  // 4, of each member of cycle 0 and of 9 add up to the chain stack of 4, while the frame of 7 is
  // left out.
  for (const PathStep& step : WorstPath(chains, cycles, static_cast<int32_t>(i))) {
    if (step.cycle >= 0) {
      w.StartObject();
      json.Key("cycle");
      w.Int(step.cycle);
      w.EndObject();
    } else if (step.tail) {
      w.StartObject();
      json.Key("tail_call");
      w.Int(step.function);
      w.EndObject();
    } else {
      w.Int(step.function);
    }
  }
  w.EndArray();
  w.EndObject();
}

bool WriteDocument(FILE* out, const JsonFacts& facts, const CallChains& chains, const JsonSlices& calls) {
  const size_t functions = P.numFuncs > 0 ? P.numFuncs : 0;
  // Numbered once, before the threads start, so that the ids in the functions, in their worst
  // paths and in the "cycles" array agree.
  const ChainCycles cycles = NumberCycles(chains);
  JsonOutput json(out);
  JsonWriter& w = json.writer;
  w.StartObject();
  WriteJsonVersion(json, facts.toolName, facts.toolVersion);
  json.Key("input");
  WriteJsonInput(json, *facts.input);
  json.Key("listing");
  json.Text(facts.input->path.c_str());

  json.Key("functions");
  w.StartArray();
  // The functions are formatted here and not earlier because their entries need the finished
  // chains and cycle ids. Their text is held in memory until it has been appended.
  AppendSlices(json, FormatInSlices(functions, [&](JsonOutput& slice, size_t i) {
                WriteFunction(slice, facts, chains, cycles, i);
              }));
  w.EndArray();

  json.Key("calls");
  w.StartArray();
  AppendSlices(json, calls);
  w.EndArray();

  json.Key("cycles");
  w.StartArray();
  for (size_t id = 0; id < cycles.componentOfId.size(); ++id) {
    const int32_t c = cycles.componentOfId[id];
    w.StartObject();
    json.Key("id");
    w.Int(static_cast<int32_t>(id));
    json.Key("members");
    w.StartArray();
    // The members of component c are the entries memberStart[c] up to, but not including,
    // memberStart[c + 1] of members.
    for (int32_t m = chains.memberStart[c]; m < chains.memberStart[c + 1]; ++m) w.Int(chains.members[m]);
    w.EndArray();
    w.EndObject();
    json.Drain();
  }
  w.EndArray();

  // A null list leaves the key out, while an empty list gives an empty array, so a reader can tell
  // the two cases apart.
  if (facts.violations != nullptr) {
    json.Key("violations");
    w.StartArray();
    for (const LimitViolation& v : *facts.violations) {
      w.StartObject();
      json.Key("limit");
      w.String(v.chain ? "chain" : "stack");
      json.Key("max");
      w.Uint64(v.limit);
      json.Key("function");
      w.Int(v.function);
      json.Key("value");
      w.Uint64(v.value);
      w.EndObject();
      json.Drain();
    }
    w.EndArray();
  }

  // Compared as unsigned, the way each function's stack is written, so the maximum matches the
  // largest "stack" value in the document.
  uint32_t maxStack = 0;
  for (size_t i = 0; i < functions; ++i) maxStack = std::max(maxStack, static_cast<uint32_t>(P.funcs[i].stack));
  // Without functions there is no largest element, and max_element would return the end, which
  // must not be dereferenced.
  const uint64_t maxChain = functions > 0 ? *std::max_element(chains.chainStack.begin(), chains.chainStack.end()) : 0;
  json.Key("stats");
  w.StartObject();
  WriteJsonSizeStats(json);
  json.Key("max_stack");
  w.Uint(maxStack);
  json.Key("max_chain_stack");
  w.Uint64(maxChain);
  w.EndObject();
  w.EndObject();
  return json.Finish();
}

}  // namespace

// Writes two members and no braces, so the caller must have an object open.
void WriteJsonVersion(JsonOutput& json, const char* toolName, const char* toolVersion) {
  JsonWriter& w = json.writer;
  json.Key("schema_version");
  w.Int(kJsonSchemaVersion);
  json.Key("tool");
  w.StartObject();
  json.Key("name");
  json.Text(toolName);
  json.Key("version");
  json.Text(toolVersion);
  w.EndObject();
}

// Adds members to an object that the caller has opened and will close, which lets the JSON report
// append its own maxima after them.
void WriteJsonSizeStats(JsonOutput& json) {
  JsonWriter& w = json.writer;
  json.Key("functions");
  w.Int(P.numFuncs);
  json.Key("average_size");
  w.Int(P.avgSize);
  json.Key("max_size");
  w.Int(P.maxSize);
  json.Key("min_size");
  w.Int(P.minSize);
}

// Writes a complete object, so it has to follow a key directly. The HTML pages use it too, and a
// change to it shows in their data as well.
void WriteJsonInput(JsonOutput& json, const InputFacts& input) {
  JsonWriter& w = json.writer;
  w.StartObject();
  json.Key("path");
  json.Text(input.path.c_str());
  json.Key("absolute_path");
  if (input.absolutePath.empty()) {
    w.Null();
  } else {
    json.Text(input.absolutePath.c_str());
  }
  json.Key("kind");
  w.String(input.executable ? "executable" : "listing");
  // These three members exist for executables only; a reader has to look at "kind" before
  // expecting them.
  if (input.executable) {
    json.Key("machine");
    json.Text(input.machine.c_str());
    json.Key("stripped");
    w.Bool(input.stripped);
    json.Key("size");
    w.Uint64(input.size);
  }
  w.EndObject();
}

bool WriteJsonReport(FILE* out, const JsonFacts& facts, const CallChains& chains) {
  return WriteDocument(out, facts, chains, FormatCalls(chains.edges));
}

// Here chains is a result: what it held before is replaced, and after the call it holds the
// computed chains together with their edges.
bool WriteJsonReportComputingChains(FILE* out, const JsonFacts& facts, const ReadingFacts& lineFacts,
                                    CallChains& chains) {
  // Collected first because both halves of the next step read the edges: the formatting of the
  // calls and the search for the chains.
  CallEdges edges = CollectCallEdges(lineFacts.tailCalls);
  // The search for the chains walks the graph on one of the analysis's threads
  // while the others format the calls.
  JsonSlices calls = FormatCalls(edges, [&] { chains = ChainsOfEdges(edges, lineFacts); });
  // The move has to wait until both have finished with edges, and until chains has been assigned,
  // which would otherwise overwrite the moved edges. The calls are already text and no longer
  // depend on them.
  chains.edges = std::move(edges);
  return WriteDocument(out, facts, chains, calls);
}
