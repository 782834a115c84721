// objdump -d on several cores: the listing made in segments over address ranges
// cut at function symbols, by concurrent objdump processes, and joined in order
// into exactly the bytes one objdump would write.
#pragma once

#include <cstdint>
#include <string>

namespace disasm {

struct SegmentPlan {
  int segments = 1;                // at most this many objdump processes
  uint64_t minCodeBytes = 0;       // smaller executables are left to one objdump
  uint64_t memoryBytes = 0;        // memory the processes may take together; 0: no bound known
};

// Segments for this machine: WorkerThreads() (TAMBERLISK_THREADS, else the CPUs
// this process may run on, at most 16), within the memory available now
// (AvailableMemory); executables with less code than splitting pays for are left
// whole.
SegmentPlan DefaultSegmentPlan();

// How many segments `memoryBytes` leaves room for: each objdump process holds
// about the whole code (`codeBytes`) while it runs, and half the memory is left
// for everything else (the listing among it). At least 1; `wanted` when
// memoryBytes is 0 (no bound known).
int SegmentsForMemory(int wanted, uint64_t codeBytes, uint64_t memoryBytes);

enum class SegmentOutcome {
  Written,      // the whole listing is in the file
  NotSplit,     // nothing written: one objdump must make the listing
  WriteFailed,  // the listing could not be written whole (errno in writeError)
};

// Makes the listing of `objdump -d path` in segments and writes it to `outFd`.
// Whenever the split is not certain to give one objdump's bytes (no 32-bit
// PowerPC executable, no symbols, fewer than two cut points, less code than
// plan.minCodeBytes, an objdump version or header layout not known, any segment
// failing or printing a message) it writes nothing and returns NotSplit, with
// the reason, in a few words, in `why`.
SegmentOutcome DisassembleInSegments(const std::string& path, int outFd, const SegmentPlan& plan, int& writeError,
                                     std::string& why);

}  // namespace disasm
