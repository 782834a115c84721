// The analysis run: reading, sizes and statistics, call resolution and merging.
#include "analysis/analysis_run.h"

#include <cstring>
#include <string>
#include <vector>

#include "analysis/funcs.h"
#include "analysis/input_file.h"
#include "analysis/out_of_memory.h"
#include "analysis/readers.h"
#include "analysis/report.h"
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

// The first two functions in table order that bear each name: a call resolves to
// the first unless that is its own caller, and then to the second. An open-addressing
// table keyed by a hash of the name. Each distinct name is also kept in a compact
// text store, so that confirming a match reads a few cached bytes rather than a
// function entry somewhere in a large table.
struct NameSlot {
  uint64_t hash;
  uint32_t text;   // start of the name in the text store
  int32_t first;   // -1: empty slot
  int32_t second;  // -1: no second function of that name
};

uint64_t HashName(const char* name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; ++p) {
    hash = (hash ^ *p) * 1099511628211ull;
  }
  return hash ^ (hash >> 29);
}

class NameIndex {
 public:
  // Indexes the first `functions` entries of P.funcs. Returns false, having said
  // so on standard error, when the index does not fit in memory.
  bool Build(int32_t functions) {
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(functions)) size *= 2;
    size_t textBytes = 0;
    for (int32_t i = 0; i < functions; ++i) textBytes += strnlen(P.funcs[i].name, sizeof P.funcs[i].name) + 1;
    bool allocated = AllocateArray(slots_, size, NameSlot{0, 0, -1, -1}, "the name index");
    if (allocated) {
      try {
        texts_.reserve(textBytes);
      } catch (const std::bad_alloc&) {
        std::vector<NameSlot>().swap(slots_);
        ReportOutOfMemory("the name index", BytesFor(size, sizeof(NameSlot)) + textBytes,
                          static_cast<uint64_t>(functions));
        allocated = false;
      }
    }
    if (!allocated) return false;
    mask_ = size - 1;
    for (int32_t i = 0; i < functions; ++i) Add(i);
    return true;
  }

  // The slot of `name`, or nullptr when no function bears it.
  const NameSlot* Find(const char* name) const {
    uint64_t hash = HashName(name);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const NameSlot& slot = slots_[at];
      if (slot.first < 0) return nullptr;
      if (slot.hash == hash && std::strcmp(texts_.data() + slot.text, name) == 0) return &slot;
    }
  }

 private:
  void Add(int32_t index) {
    const char* name = P.funcs[index].name;
    uint64_t hash = HashName(name);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      NameSlot& slot = slots_[at];
      if (slot.first < 0) {
        slot = NameSlot{hash, static_cast<uint32_t>(texts_.size()), index, -1};
        texts_.insert(texts_.end(), name, name + std::strlen(name) + 1);
        return;
      }
      if (slot.hash == hash && std::strcmp(texts_.data() + slot.text, name) == 0) {
        if (slot.second < 0) slot.second = index;
        return;
      }
    }
  }

  std::vector<NameSlot> slots_;
  std::vector<char> texts_;  // NUL-terminated names, at most 256 bytes per function
  size_t mask_ = 0;
};

// Returns false, having said so on standard error, when its indexes do not fit in
// memory; the tables are then unchanged.
bool ResolveCalls() {
  NameIndex byName;
  if (!byName.Build(P.numFuncs)) return false;

  // Per target function, counted compactly and copied into the entries at the end:
  // the times it is called, the run of entries (one caller's consecutive entries)
  // in which it was last a target, and that run's first entry naming it.
  const size_t functions = static_cast<size_t>(P.numFuncs);
  std::vector<int32_t> calledCount, lastRun, firstInRun;
  if (!AllocateArray(calledCount, functions, 0, "the call counts") ||
      !AllocateArray(lastRun, functions, -1, "the call counts") ||
      !AllocateArray(firstInRun, functions, 0, "the call counts")) {
    return false;
  }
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
    if (const NameSlot* slot = byName.Find(c.targetName)) {
      found = slot->first != caller->num ? slot->first : slot->second;
    }
    if (found < 0) {
      c.target = caller;
      c.isBranch = 1;
      ++caller->branchCount;
      c.nbCalls += 1;
      continue;
    }
    c.target = &P.funcs[found];
    c.isBranch = 0;
    ++calledCount[found];
    ++caller->callCount;
    if (lastRun[found] != run) {
      lastRun[found] = run;
      firstInRun[found] = i;
    }
    P.calls[firstInRun[found]].nbCalls += 1;
  }
  for (int32_t f = 0; f < P.numFuncs; ++f) P.funcs[f].calledCount += calledCount[f];
  return true;
}

// The second pass read what the first pass counted, from a file that kept its
// size and modification time.
bool ReadWhole(const FileStamp& before, FILE* file) {
  return P.numFuncs + 1 == P.capFuncs && P.numCalls == P.capCalls && !ChangedSince(before, file);
}

}  // namespace

int32_t SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }

int32_t ReadASM(const char* path) { return ReadASMWith(path, ReadFuncsObjdump); }

int32_t ReadASMWith(const char* path, ListingReader reader) {
  std::printf("<Tamberlisk: %s >\n", path);
  std::string hostPath;
  std::string error;
  FILE* file = nullptr;
  // Only a regular file can be read twice and ends: a FIFO, a device or a pipe
  // would hang the run or give a second pass of nothing.
  const InputOpen opened =
      platform::ResolveVolumePath(path, hostPath, error) ? OpenRegularFile(hostPath.c_str(), file) : InputOpen::Missing;
  if (opened == InputOpen::NotRegular) {
    std::printf("Not a regular file !!\n");
    return 0;
  }
  if (opened != InputOpen::Opened) {
    std::printf("Cant open file !!\n");
    return 0;
  }
  int32_t result = ReadFuncsWith(file, reader);
  std::fclose(file);
  return result;
}

int32_t ReadFuncs(FILE* file) { return ReadFuncsWith(file, ReadFuncsObjdump); }

int32_t ReadFuncsWith(FILE* file, ListingReader reader) {
  std::printf("ANALYZING ASSEMBLY CODE, PLEASE WAIT ...\n");
  const FileStamp before = StampOf(file);
  int32_t read = reader(file);
  std::printf("ANALYZING CODE STRUCTURE, PLEASE WAIT ...\n");
  if (read != 0 && !ReadWhole(before, file)) {
    std::printf("Listing changed while it was read !!\n");
    read = 0;
  }
  if (read == 0) {
    FreeFuncs();
    return 0;
  }
  ComputeSizes();
  if (!ResolveCalls()) {
    FreeFuncs();
    return 0;
  }
  PrintReport();
  return 1;
}
