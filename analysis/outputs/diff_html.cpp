// The page of a diff: the rows of BuildDiff and its totals, which the page's
// script lays out.
#include "analysis/outputs/diff_html.h"

#include "analysis/call_graph.h"
#include "analysis/outputs/export_json.h"
#include "analysis/outputs/html_page.h"
#include "analysis/outputs/json_text.h"

namespace {

// One side's figures, in the order of the "columns" below; null when missing.
void WriteFigures(JsonWriter& w, const FunctionFigures* f) {
  // A side is missing for an added or a removed function. Writing null in its place keeps the row
  // at six elements, so the new figures stay in sixth place.
  if (f == nullptr) {
    w.Null();
    return;
  }
  w.StartArray();
  w.Int(f->size);
  w.Uint(f->stack);
  w.Uint(f->frame);
  w.Uint64(f->chainStack);
  w.Int(f->calls);
  w.Int(f->called);
  // These bits stand in the order of the last six names in "columns". A mark added or moved here
  // has to be added or moved there too, since the twelve values carry no names of their own.
  for (uint8_t bit : {kRecursive, kUnbounded, kIndirect, kReachesIndirect, kDynamic, kReachesDynamic}) {
    w.Int((f->flags & bit) ? 1 : 0);
  }
  w.EndArray();
}

template <size_t N>
void WritePair(JsonOutput& json, const char (&key)[N], const DiffTotal& total) {
  json.Key(key);
  json.writer.StartArray();
  json.writer.Int64(total.before);
  json.writer.Int64(total.after);
  json.writer.EndArray();
}

}  // namespace

bool WriteDiffHtml(FILE* out, const BuildDiff& diff, const DiffFacts& facts) {
  // With no file given, the data gathers in json.buffer, and WriteHtmlPage gets it whole at the
  // end.
  JsonOutput json(nullptr);
  JsonWriter& w = json.writer;
  w.StartObject();
  json.Key("old");
  WriteJsonInput(json, *facts.before);
  json.Key("new");
  WriteJsonInput(json, *facts.after);
  json.Key("columns");
  w.StartArray();
  for (const char* column : {"size", "stack", "frame", "chain_stack", "calls", "called", "recursive", "unbounded", "indirect",
                             "reaches_indirect", "dynamic", "reaches_dynamic"}) {
    w.String(column);
  }
  w.EndArray();

  json.Key("totals");
  w.StartObject();
  WritePair(json, "functions", diff.functions);
  WritePair(json, "total_size", diff.totalSize);
  WritePair(json, "max_stack", diff.maxStack);
  WritePair(json, "max_chain_stack", diff.maxChainStack);
  json.Key("added");
  w.Uint64(diff.added.size());
  json.Key("removed");
  w.Uint64(diff.removed.size());
  json.Key("changed");
  w.Uint64(diff.changed);
  w.EndObject();

  json.Key("rows");
  w.StartArray();
  for (const DiffRow& row : diff.rows) {
    // A function in both builds is named as in the new one; a removed one has only its old
    // figures. A row therefore needs at least one side.
    const FunctionFigures& shown = row.after != nullptr ? *row.after : *row.before;
    w.StartArray();
    // The writer takes terminated text, so the single character gets a terminator: '~' becomes
    // "~".
    const char kind[2] = {row.kind, '\0'};
    w.String(kind);
    json.Text(shown.name.c_str());
    if (facts.demangle && !shown.demangled.empty()) {
      json.Text(shown.demangled.c_str());
    } else {
      w.Null();
    }
    w.Int(shown.occurrence);
    WriteFigures(w, row.before);
    WriteFigures(w, row.after);
    w.EndArray();
  }
  w.EndArray();
  w.EndObject();
  return WriteHtmlPage(out, PageKind::Diff, json.buffer);
}
