// In-memory analysis runs for the fuzz targets, with invariant checks.
#include "tests/fuzz/fuzz_listing.h"

#include <cstdlib>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

void AnalyseFuzzInput(const uint8_t* data, size_t size, int32_t (*reader)(FILE*)) {
  static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  // fmemopen refuses an empty buffer: an empty input is an empty temporary file.
  FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::tmpfile();
  if (file == nullptr) return;
  P = FuncsState{};
  listingReader = reader;
  int32_t result = ReadFuncs(file);
  std::fclose(file);
  Check(result == 1);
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
  listingReader = ReadFuncsObjdump;
}
