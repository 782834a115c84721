// In-memory analysis runs for the fuzz targets, with invariant checks and a
// comparison with the literal analysis.
#include "tests/fuzz/fuzz_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/call_graph.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/readers.h"
#include "support/work_pool.h"
#include "tests/analysis/literal_analysis.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// Standard output goes to a temporary file, emptied before each run and read back
// after it; without one the report goes to /dev/null and is not compared.
bool CaptureOutput() {
  static const bool captured = [] {
    FILE* sink = std::tmpfile();
    if (sink != nullptr && dup2(fileno(sink), STDOUT_FILENO) >= 0) return true;
    FILE* quiet = std::freopen("/dev/null", "w", stdout);  // the report is then not compared
    (void)quiet;
    return false;
  }();
  return captured;
}

void EmptyOutput() {
  std::fflush(stdout);
  if (ftruncate(STDOUT_FILENO, 0) == 0) std::fseek(stdout, 0, SEEK_SET);
}

std::string ReadOutput() {
  std::fflush(stdout);
  struct stat st {};
  if (fstat(STDOUT_FILENO, &st) != 0) return {};
  std::string text(static_cast<size_t>(st.st_size), '\0');
  ssize_t got = pread(STDOUT_FILENO, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// fmemopen refuses an empty buffer: an empty input is an empty temporary file.
FILE* OpenInput(const uint8_t* data, size_t size) {
  return size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::tmpfile();
}

}  // namespace

void AnalyseFuzzInput(const uint8_t* data, size_t size, ListingReader reader) {
  bool compare = CaptureOutput();
  FILE* file = OpenInput(data, size);
  if (file == nullptr) return;
  P = FuncsState{};
  if (compare) EmptyOutput();
  // The first byte also chooses, for half the inputs, ranges of 1 to 64 bytes for
  // the parallel passes, so cuts fall everywhere in what the fuzzer makes; the
  // other half runs as the program does.
  SetListingRangeBytesForTesting(size > 0 && data[0] < 128 ? 1 + data[0] % 64 : 0);
  StartLineFacts();  // the frame scan and the other line facts, which leave the console text alone
  int32_t result = ReadFuncsWith(file, reader);
  SetListingRangeBytesForTesting(0);
  std::fclose(file);
  Check(result == 1);
  {
    // Every chain holds at least the function's own frame; the marks imply each other.
    const CallChains chains = ComputeCallChains(TakeLineFacts(P.numFuncs));
    for (int32_t f = 0; f < P.numFuncs; ++f) {
      Check(chains.chainStack[f] >= chains.frame[f]);
      Check(!(chains.flags[f] & kDynamic) || (chains.flags[f] & kReachesDynamic));
    }
  }
  // The whole console text equals that of the straightforward implementation.
  if (compare) {
    std::string printed = ReadOutput();
    FILE* again = OpenInput(data, size);
    if (again != nullptr) {
      Check(printed == LiteralAnalysis(again, reader == ReadFuncsAdis));
      std::fclose(again);
    }
  }
  Check(P.numFuncs + 1 == P.capFuncs && P.numCalls == P.capCalls);
  long called = 0, calls = 0, merged = 0;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    called += P.funcs[i].calledCount;
    calls += P.funcs[i].callCount;
  }
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    Check(c.caller >= P.funcs && c.caller < P.funcs + P.numFuncs);
    Check(c.target >= P.funcs && c.target < P.funcs + P.numFuncs);
    Check(c.isBranch ? (c.target == c.caller && c.nbCalls == 1) : c.target != c.caller);
    if (!c.isBranch) merged += c.nbCalls;
  }
  Check(called == calls && merged == calls);
  FreeFuncs();
  P = FuncsState{};
}
