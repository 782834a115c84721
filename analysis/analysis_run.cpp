// The analysis run: reading, sizes and statistics, call resolution and merging.
#include "analysis/analysis_run.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "analysis/report.h"
#include "platform/volume.h"

int32_t (*listingReader)(FILE* file) = ReadFuncsObjdump;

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

// The first two functions in table order that bear each name: a call resolves to
// the first unless that is its own caller, and then to the second.
struct NameIndexEntry {
  int32_t first;
  int32_t second;
};

void ResolveCalls() {
  std::unordered_map<std::string_view, NameIndexEntry> byName;
  byName.reserve(static_cast<size_t>(P.numFuncs));
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    auto [it, added] = byName.try_emplace(std::string_view(P.funcs[i].name), NameIndexEntry{i, -1});
    if (!added && it->second.second < 0) it->second.second = i;
  }

  // For each target function: the run of entries (one caller's consecutive
  // entries) in which it was last a target, and that run's first entry naming it.
  std::vector<int32_t> lastRun(static_cast<size_t>(P.numFuncs), -1);
  std::vector<int32_t> firstInRun(static_cast<size_t>(P.numFuncs), 0);
  int32_t run = -1;
  const FuncEntry* runCaller = nullptr;

  for (int32_t i = 0; i < P.numCalls; ++i) {
    CallEntry& c = P.calls[i];
    FuncEntry* caller = c.caller;
    if (i == 0 || caller != runCaller) {
      ++run;
      runCaller = caller;
    }
    int32_t found = -1;
    auto it = byName.find(std::string_view(c.targetName));
    if (it != byName.end()) found = it->second.first != caller->num ? it->second.first : it->second.second;
    if (found < 0) {
      c.target = caller;
      c.isBranch = 1;
      ++caller->branchCount;
      c.nbCalls += 1;
      continue;
    }
    FuncEntry* target = &P.funcs[found];
    c.target = target;
    c.isBranch = 0;
    ++target->calledCount;
    ++caller->callCount;
    if (lastRun[found] != run) {
      lastRun[found] = run;
      firstInRun[found] = i;
    }
    P.calls[firstInRun[found]].nbCalls += 1;
  }
}

}  // namespace

int32_t SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }

int32_t ReadASM(const char* path) {
  std::printf("<Tamberlisk: %s >\n", path);
  std::string hostPath;
  std::string error;
  FILE* file = nullptr;
  if (ResolveVolumePath(path, hostPath, error)) file = std::fopen(hostPath.c_str(), "r");
  // A directory opens like a file on this system but cannot be read as one.
  struct stat st {};
  if (file != nullptr && (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode))) {
    std::fclose(file);
    file = nullptr;
  }
  if (file == nullptr) {
    std::printf("Cant open file !!\n");
    return 0;
  }
  int32_t result = ReadFuncs(file);
  std::fclose(file);
  return result;
}

int32_t ReadFuncs(FILE* file) {
  std::printf("ANALYZING ASSEMBLY CODE, PLEASE WAIT ...\n");
  int32_t read = listingReader(file);
  std::printf("ANALYZING CODE STRUCTURE, PLEASE WAIT ...\n");
  if (read == 0) {
    FreeFuncs();
    return 0;
  }
  ComputeSizes();
  ResolveCalls();
  PrintReport();
  return 1;
}
