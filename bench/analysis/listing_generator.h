// Synthetic PowerPC listings in the form objdump -d prints, for benchmarks: N
// functions with stack frames, register saves, calls by name (a few callees are
// popular, most are not), internal branches, "..." elisions and PLT stubs.
#pragma once

#include <cstdint>
#include <cstdio>

struct ListingShape {
  int32_t functions = 1000;
  uint32_t seed = 1;
};

struct ListingCounts {
  int64_t lines = 0;
  int64_t bytes = 0;
  int64_t functionLines = 0;
  int64_t symbolLines = 0;
};

// Writes the listing to out; returns what it wrote.
ListingCounts WriteListing(const ListingShape& shape, FILE* out);
