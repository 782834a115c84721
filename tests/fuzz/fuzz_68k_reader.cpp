// libFuzzer target: any bytes as a 68k listing, through the whole analysis.
#include <cstdint>
#include <cstdio>

#include "tests/fuzz/fuzz_listing.h"
#include "analysis/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnalyseFuzzInput(data, size, ReadFuncsAdis);
  return 0;
}
