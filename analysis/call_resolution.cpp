// Resolution through a name index built once and read by every thread, and merging
// per run of one caller's entries. The entries of one caller stand together in the
// table (readers append in listing order and drop lines before the first function),
// so a range cut where the caller changes holds whole runs: each thread writes only
// its own callers' counts and entries. Only calledCount gathers across ranges: each
// thread tallies its own and the tallies are summed afterwards.
#include "analysis/call_resolution.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/call_addresses.h"
#include "analysis/funcs.h"
#include "support/out_of_memory.h"
#include "support/work_pool.h"

namespace {

// The first two functions in table order that bear each name: a call resolves to
// the first unless that is its own caller, and then to the second. A name borne by
// more than one function also keeps all of them (a group), so that a call whose
// line gives its target's address resolves to the one whose range holds it. The index is
// split by hash into shards, built at once on several threads: every shard takes
// its own names in table order, so its first and second functions are those of the
// whole table. Each shard is an open-addressing table keyed by the name's hash,
// and keeps each distinct name in a compact text store, so that confirming a match
// reads a few cached bytes rather than a function entry somewhere in a large table.
struct NameSlot {
  uint64_t hash;
  uint32_t text;   // start of the name in the shard's text store
  int32_t first;   // -1: empty slot
  int32_t second;  // -1: no second function of that name
  int32_t group;   // the shard's group of every function of that name; -1 without a second
};

// The functions of one repeated name, in table order, and their address ranges
// sorted by start for a search when there are many of them and no two overlap
// (as in every listing in address order).
struct NameGroup {
  std::vector<int32_t> members;
  std::vector<int32_t> byStart;  // empty: search the members in table order
};

// Small groups are searched member by member.
constexpr size_t kGroupSearchFrom = 16;

uint32_t StartOf(int32_t num) { return static_cast<uint32_t>(P.funcs[num].offset); }
uint32_t EndOf(int32_t num) { return static_cast<uint32_t>(P.funcs[num + 1].offset); }

void SortGroup(NameGroup& group) {
  if (group.members.size() < kGroupSearchFrom) return;
  std::vector<int32_t> sorted;
  for (int32_t m : group.members) {
    if (StartOf(m) < EndOf(m)) sorted.push_back(m);  // functions of no size hold nothing
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](int32_t a, int32_t b) { return StartOf(a) < StartOf(b); });
  for (size_t i = 1; i < sorted.size(); ++i) {
    if (StartOf(sorted[i]) < EndOf(sorted[i - 1])) return;  // overlapping ranges: search in table order
  }
  group.byStart = std::move(sorted);
}

// The first function of the group, in table order, whose range holds `address`;
// -1 when none does.
int32_t GroupHolder(const NameGroup& group, int64_t address) {
  if (group.byStart.empty() || group.members.size() < kGroupSearchFrom) {
    for (int32_t m : group.members) {
      if (FunctionHolds(m, address)) return m;
    }
    return -1;
  }
  const auto at = static_cast<uint32_t>(address);
  auto after = std::upper_bound(group.byStart.begin(), group.byStart.end(), at,
                                [](uint32_t a, int32_t m) { return a < StartOf(m); });
  if (after == group.byStart.begin()) return -1;
  const int32_t m = *(after - 1);
  return at < EndOf(m) ? m : -1;
}

uint64_t HashName(const char* name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; ++p) {
    hash = (hash ^ *p) * 1099511628211ull;
  }
  return hash ^ (hash >> 29);
}

class NameShard {
 public:
  // Indexes the functions of `hashes` (one per function, in table order) that
  // belong to shard `shard` of `shards`. May throw std::bad_alloc.
  void Build(const std::vector<uint64_t>& hashes, size_t shard, size_t shards) {
    size_t count = 0;
    size_t textBytes = 0;
    for (size_t i = 0; i < hashes.size(); ++i) {
      if (ShardOf(hashes[i], shards) != shard) continue;
      ++count;
      textBytes += strnlen(P.funcs[i].name, sizeof P.funcs[i].name) + 1;
    }
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, NameSlot{0, 0, -1, -1, -1});
    texts_.reserve(textBytes);
    mask_ = size - 1;
    for (size_t i = 0; i < hashes.size(); ++i) {
      if (ShardOf(hashes[i], shards) == shard) Add(static_cast<int32_t>(i), hashes[i]);
    }
    for (NameGroup& group : groups_) SortGroup(group);
  }

  const NameGroup& Group(const NameSlot& slot) const { return groups_[static_cast<size_t>(slot.group)]; }

  const NameSlot* Find(const char* name, uint64_t hash) const {
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const NameSlot& slot = slots_[at];
      if (slot.first < 0) return nullptr;
      if (slot.hash == hash && SameName(texts_.data() + slot.text, name)) return &slot;
    }
  }

  // The top bits choose the shard; the low bits the slot within it.
  static size_t ShardOf(uint64_t hash, size_t shards) { return static_cast<size_t>(hash >> 40) % shards; }

 private:
  void Add(int32_t index, uint64_t hash) {
    const char* name = P.funcs[index].name;
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      NameSlot& slot = slots_[at];
      if (slot.first < 0) {
        slot = NameSlot{hash, static_cast<uint32_t>(texts_.size()), index, -1, -1};
        texts_.insert(texts_.end(), name, name + std::strlen(name) + 1);
        return;
      }
      if (slot.hash == hash && SameName(texts_.data() + slot.text, name)) {
        if (slot.second < 0) {
          slot.second = index;
          slot.group = static_cast<int32_t>(groups_.size());
          groups_.push_back(NameGroup{{slot.first, index}, {}});
        } else {
          groups_[static_cast<size_t>(slot.group)].members.push_back(index);
        }
        return;
      }
    }
  }

  std::vector<NameSlot> slots_;
  std::vector<char> texts_;  // NUL-terminated names, at most 256 bytes per function
  std::vector<NameGroup> groups_;
  size_t mask_ = 0;
};

class NameIndex {
 public:
  // Indexes the first `functions` entries of P.funcs on up to `threads` threads.
  // Returns false, having said so on standard error, when the index does not fit
  // in memory.
  bool Build(int32_t functions, int threads) {
    const size_t count = static_cast<size_t>(functions);
    std::vector<uint64_t> hashes;
    if (!AllocateArray(hashes, count, uint64_t{0}, "the name index")) return false;
    ParallelFor(
        count, grain::kNameHashes,
        [&](const WorkSlice& block) {
          for (size_t i = block.begin; i < block.end; ++i) hashes[i] = HashName(P.funcs[i].name);
        },
        threads);
    const size_t shards = SliceCount(count, grain::kNameShards, threads);
    try {
      shards_.resize(shards);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory("the name index", BytesFor(count, 2 * sizeof(NameSlot) + 256), count);
      return false;
    }
    std::vector<char> failed(shards, 0);
    ParallelForEach(
        shards_,
        [&](NameShard& shard, const WorkSlice& slice) {
          try {
            shard.Build(hashes, slice.index, shards);
          } catch (const std::bad_alloc&) {
            failed[slice.index] = 1;
          }
        },
        threads);
    for (char f : failed) {
      if (f) {
        ReportOutOfMemory("the name index", BytesFor(count, 2 * sizeof(NameSlot) + 256), count);
        return false;
      }
    }
    return true;
  }

  // The slot of `name`, or nullptr when no function bears it.
  const NameSlot* Find(const char* name, const NameShard*& shard) const {
    uint64_t hash = HashName(name);
    shard = &shards_[NameShard::ShardOf(hash, shards_.size())];
    return shard->Find(name, hash);
  }

 private:
  std::vector<NameShard> shards_;
};

// A range of the call table, [begin, end), that starts and ends where the caller
// changes.
struct CallRange {
  int32_t begin;
  int32_t end;
};

std::vector<CallRange> CutAtCallers(int32_t slices) {
  std::vector<CallRange> ranges;
  int32_t begin = 0;
  for (int32_t k = 1; k <= slices && begin < P.numCalls; ++k) {
    int64_t nominal = static_cast<int64_t>(P.numCalls) * k / slices;
    int32_t end = nominal > begin ? static_cast<int32_t>(nominal) : begin + 1;
    while (end < P.numCalls && P.calls[end].caller == P.calls[end - 1].caller) ++end;
    if (k == slices) end = P.numCalls;
    ranges.push_back(CallRange{begin, end});
    begin = end;
  }
  return ranges;
}

// Resolution of entry `index`: the function it names other than its caller, or
// none. Of several functions bearing the name, the one whose range holds the
// address the line gives; none when that is the caller itself (a jump inside it).
int32_t ResolveEntry(const NameIndex& byName, const CallEntry& c, int32_t index) {
  const NameShard* shard = nullptr;
  const NameSlot* slot = byName.Find(c.targetName, shard);
  if (slot == nullptr) return -1;
  if (slot->group >= 0) {
    const int64_t address = CallAddressOf(index);
    if (address != kNoCallAddress) {
      const int32_t holder = GroupHolder(shard->Group(*slot), address);
      if (holder >= 0) return holder != c.caller->num ? holder : -1;
    }
  }
  return slot->first != c.caller->num ? slot->first : slot->second;
}

// Merging within one run of a caller's entries: per target, the run's first entry
// naming it. A small open-addressing table whose slots count as empty unless they
// were written during the current run, so it needs no clearing between runs.
struct RunSlot {
  uint32_t run;
  int32_t target;
  int32_t firstEntry;
};

class RunTargets {
 public:
  // Starts a run of `entries` entries.
  void Start(int32_t entries) {
    size_t want = 16;
    while (want < 2 * static_cast<size_t>(entries)) want *= 2;
    if (want > slots_.size()) {
      slots_.assign(want, RunSlot{0, 0, 0});
      run_ = 0;
    }
    mask_ = slots_.size() - 1;
    ++run_;
  }

  // The run's first entry with `target`; `entry` when there was none before.
  int32_t FirstEntry(int32_t target, int32_t entry) {
    size_t at = (static_cast<uint32_t>(target) * 2654435761u) & mask_;
    for (;; at = (at + 1) & mask_) {
      RunSlot& slot = slots_[at];
      if (slot.run != run_) {
        slot = RunSlot{run_, target, entry};
        return entry;
      }
      if (slot.target == target) return slot.firstEntry;
    }
  }

 private:
  std::vector<RunSlot> slots_;
  size_t mask_ = 0;
  uint32_t run_ = 0;
};

// A run: one caller's consecutive entries, [begin, end).
struct CallRun {
  int32_t begin;
  int32_t end;
};

// Resolution: each entry of the run gets its target and branch flag, the caller its
// call or branch count; `called`, the running thread's tally, counts per function
// the entries that resolve to it.
void ResolveRun(const NameIndex& byName, CallRun run, std::vector<int32_t>& called) {
  for (int32_t i = run.begin; i < run.end; ++i) {
    CallEntry& c = P.calls[i];
    FuncEntry* caller = c.caller;
    int32_t found = ResolveEntry(byName, c, i);
    if (found < 0) {
      c.target = caller;
      c.isBranch = 1;
      ++caller->branchCount;
    } else {
      c.target = &P.funcs[found];
      c.isBranch = 0;
      ++caller->callCount;
      ++called[static_cast<size_t>(found)];
    }
  }
}

// Merging: the run's first entry with each target counts every entry of the run
// with that target; a branch counts itself.
void MergeRun(CallRun run, RunTargets& targets) {
  targets.Start(run.end - run.begin);
  for (int32_t i = run.begin; i < run.end; ++i) {
    CallEntry& c = P.calls[i];
    if (c.isBranch) {
      c.nbCalls += 1;
    } else {
      // The target's number from its place, without reading its record.
      P.calls[targets.FirstEntry(static_cast<int32_t>(c.target - P.funcs), i)].nbCalls += 1;
    }
  }
}

// Resolves and merges the entries of one range, run by run, while each run's
// entries are still in the cache.
void ResolveRange(const NameIndex& byName, CallRange range, std::vector<int32_t>& called, RunTargets& targets) {
  for (int32_t begin = range.begin; begin < range.end;) {
    int32_t end = begin + 1;
    while (end < range.end && P.calls[end].caller == P.calls[begin].caller) ++end;
    ResolveRun(byName, CallRun{begin, end}, called);
    MergeRun(CallRun{begin, end}, targets);
    begin = end;
  }
}

}  // namespace

bool ResolveCalls(int threads) {
  NameIndex byName;
  if (!byName.Build(P.numFuncs, threads)) return false;
  if (P.numCalls == 0) return true;

  const auto slices = static_cast<int32_t>(SliceCount(static_cast<size_t>(P.numCalls), grain::kCallRanges, threads));
  const std::vector<CallRange> ranges = CutAtCallers(slices);
  const size_t functions = static_cast<size_t>(P.numFuncs);
  if (threads < 1) threads = 1;

  // One tally per thread, made by the thread that fills it; several ranges per
  // thread, so that a thread held up elsewhere delays little.
  std::vector<std::vector<int32_t>> called(static_cast<size_t>(threads));
  std::vector<char> failed(ranges.size(), 0);
  ParallelForEach(
      ranges,
      [&](const CallRange& range, const WorkSlice& slice) {
        try {
          std::vector<int32_t>& tally = called[static_cast<size_t>(slice.thread)];
          if (tally.empty()) tally.assign(functions, 0);
          RunTargets runs;
          ResolveRange(byName, range, tally, runs);
        } catch (const std::bad_alloc&) {
          failed[slice.index] = 1;
        }
      },
      threads);
  for (size_t r = 0; r < ranges.size(); ++r) {
    if (failed[r]) {
      ReportOutOfMemory("the call counts", BytesFor(functions, sizeof(int32_t)), functions);
      return false;
    }
  }

  // The tallies summed per block of functions.
  ParallelFor(
      functions, grain::kCallCountSums,
      [&](const WorkSlice& block) {
        for (size_t f = block.begin; f < block.end; ++f) {
          int32_t sum = 0;
          for (const std::vector<int32_t>& tally : called) {
            if (!tally.empty()) sum += tally[f];
          }
          P.funcs[f].calledCount += sum;
        }
      },
      threads);
  return true;
}
