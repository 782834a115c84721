// The analysed tables as one JSON document, for scripts (docs/report.schema.json
// describes it).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/outputs/input_facts.h"
#include "analysis/outputs/stack_limits.h"
#include "analysis/symbol_names.h"

// The version of the document's layout: a script can rely on every field of a
// version; a later one only adds fields.
constexpr int kJsonSchemaVersion = 1;

// What the document tells beside the tables.
struct JsonFacts {
  const char* toolName = "tamberlisk-report";
  const char* toolVersion = "";
  const InputFacts* input = nullptr;                   // required
  const SymbolNames* names = nullptr;                  // null: the tables' names, no aliases
  const std::vector<int32_t>* selfCalls = nullptr;     // by function; null: all 0
  const std::vector<LimitViolation>* violations = nullptr;  // null: no "violations" array
};

// Writes one document and a newline to `out`:
// - schema_version, tool {name, version}, input {path, absolute_path (null for
//   standard input), kind ("executable" or "listing"), and for an executable
//   machine, stripped, size}, listing (the path as given);
// - functions: num, name (whole), demangled (when names were demangled: the name
//   or null), aliases, address (unsigned), size, calls, called, branches, stack
//   (unsigned), frame, dynamic, chain_stack, self_calls, the booleans recursive,
//   unbounded, indirect, reaches_indirect, reaches_dynamic, cycle (the id of its
//   recursive component, or null) and worst_path (from the function down: function
//   numbers, a cycle of two or more functions as {"cycle": id}, a function that goes on by a
//   tail call, its frame released, as {"tail_call": num}; the frames of the
//   numbers and the cycles' members sum to chain_stack);
// - calls: caller, target (function numbers) and count (nbCalls), for the merged
//   calls (no branches, nonzero count), in call table order;
// - cycles: {id, members} for each recursive component;
// - violations (only when facts.violations is set): {limit ("stack" or "chain"),
//   max, function, value};
// - stats: functions, average_size, max_size, min_size, max_stack (the largest
//   stack, unsigned), max_chain_stack.
// Returns false when the file reports a write error.
bool WriteJsonReport(FILE* out, const JsonFacts& facts, const CallChains& chains);

// The same for tables whose chains are not computed yet: computes them (as
// ComputeCallChains does, into `chains`) while it formats the calls, which need
// only the edges, and then writes the document.
bool WriteJsonReportComputingChains(FILE* out, const JsonFacts& facts, const ReadingFacts& lineFacts,
                                    CallChains& chains);

// Pieces of the documents that the diff and the report page write too, each by
// `json`'s writer:
// - the keys schema_version and tool {name, version} of an open object;
// - the keys functions, average_size, max_size and min_size of an open object,
//   from P's statistics;
// - the input record {path, absolute_path, kind, ...} as above.
struct JsonOutput;
void WriteJsonVersion(JsonOutput& json, const char* toolName, const char* toolVersion);
void WriteJsonSizeStats(JsonOutput& json);
void WriteJsonInput(JsonOutput& json, const InputFacts& input);
