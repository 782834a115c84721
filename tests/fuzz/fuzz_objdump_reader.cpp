// libFuzzer target: any bytes as a PowerPC objdump listing, through the whole
// analysis. The tables must always come out consistent with the first pass.
#include <cstdint>
#include <cstdio>

#include "tests/fuzz/fuzz_listing.h"
#include "analysis/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnalyseFuzzInput(data, size, ReadFuncsObjdump);
  return 0;
}
