// The analysis run: opening, reading, sizes and statistics, then resolution and
// merging (call_resolution.cpp) and the report.
#include "analysis/analysis_run.h"

#include <cstring>
#include <string>

#include "analysis/call_addresses.h"
#include "analysis/call_resolution.h"
#include "support/failure_line.h"
#include "analysis/funcs.h"
#include "support/input_file.h"
#include "analysis/readers.h"
#include "analysis/report.h"
#include "analysis/symbol_names.h"
#include "support/work_pool.h"
#include "platform/volume.h"

namespace {

void ComputeSizes() {
  P.totalSize = 0;
  P.minSize = 0;
  P.maxSize = 0;
  uint32_t total = 0;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    FuncEntry& f = P.funcs[i];
    f.size = static_cast<int32_t>(static_cast<uint32_t>(P.funcs[i + 1].offset) - static_cast<uint32_t>(f.offset));
    total += static_cast<uint32_t>(f.size);
    if (i == 0) {
      P.minSize = f.size;
      P.maxSize = f.size;
    }
    if (f.size > P.maxSize) P.maxSize = f.size;
    if (f.size < P.minSize) P.minSize = f.size;
    if (f.stack > P.maxStack) P.maxStack = f.stack;
    if (f.stackR > P.maxStackR) P.maxStackR = f.stackR;
  }
  P.totalSize = static_cast<int32_t>(total);
  P.avgSize = P.numFuncs > 0 ? P.totalSize / P.numFuncs : 0;
}

// The second pass read what the first pass counted, from a file that kept its
// size and modification time.
bool ReadWhole(const FileStamp& before, FILE* file) {
  return P.numFuncs + 1 == P.capFuncs && P.numCalls == P.capCalls && !ChangedSince(before, file);
}

}  // namespace

int32_t SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }

int32_t ReadASM(const char* path) { return AnalyseListing(path, AnalysisSteps{}).read; }

AnalysisResult AnalyseListing(const char* path, const AnalysisSteps& steps) {
  std::fprintf(steps.console, "<Tamberlisk: %s >\n", path);
  std::string hostPath;
  platform::VolumeError error;
  FILE* file = nullptr;
  // Only a regular file can be read twice and ends: a FIFO, a device or a pipe
  // would hang the run or give a second pass of nothing.
  const InputOpen opened =
      platform::ResolveVolumePath(path, hostPath, error) ? OpenRegularFile(hostPath.c_str(), file) : InputOpen::Missing;
  if (opened != InputOpen::Opened) {
    PrintFailureLineOn(steps.console, opened == InputOpen::NotRegular ? "Not a regular file !!" : "Cant open file !!");
    return AnalysisResult{};
  }
  AnalysisResult result = AnalyseFile(file, steps);
  std::fclose(file);
  return result;
}

int32_t ReadFuncs(FILE* file) { return ReadFuncsWith(file, ReadFuncsObjdump); }

int32_t ReadFuncsWith(FILE* file, ListingReader reader) {
  AnalysisSteps steps;
  steps.reader = reader;
  return AnalyseFile(file, steps).read;
}

AnalysisResult AnalyseFile(FILE* file, const AnalysisSteps& steps) {
  AnalysisResult result;
  if (steps.collectFacts) StartLineFacts();
  if (steps.keepLongNames) StartLongNames();
  std::fprintf(steps.console, "ANALYZING ASSEMBLY CODE, PLEASE WAIT ...\n");
  const FileStamp before = StampOf(file);
  ClearCallAddresses();  // a reader that keeps none leaves none of an earlier reading
  int32_t read = steps.reader(file, steps.console);
  std::fprintf(steps.console, "ANALYZING CODE STRUCTURE, PLEASE WAIT ...\n");
  if (read != 0 && !ReadWhole(before, file)) {
    PrintFailureLineOn(steps.console, "Listing changed while it was read !!");
    read = 0;
  }
  if (steps.listingRead != nullptr) steps.listingRead();
  if (read == 0) {
    if (steps.collectFacts) TakeLineFacts(0);  // ends the collection the reading left open
    ClearCallAddresses();
    FreeFuncs();
    return result;
  }
  ComputeSizes();
  const bool resolved = ResolveCalls(AnalysisThreads());
  ClearCallAddresses();
  if (!resolved) {
    if (steps.collectFacts) TakeLineFacts(0);
    FreeFuncs();
    return result;
  }
  if (steps.collectFacts) result.facts = TakeLineFacts(P.numFuncs);
  if (steps.computeChains) result.chains = ComputeCallChains(result.facts);
  if (steps.chainInStackR) SetStackRToChains(result.chains);
  if (steps.printReport) PrintReport(steps.console);
  result.read = 1;
  return result;
}
