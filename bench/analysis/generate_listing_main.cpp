// tamberlisk-genlisting N [SEED]: writes a synthetic PowerPC listing of N functions
// to standard output and its counts to standard error.
#include <cstdio>
#include <cstdlib>

#include "bench/analysis/listing_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tamberlisk-genlisting FUNCTIONS [SEED] > LISTING\n");
    return 2;
  }
  ListingShape shape;
  shape.functions = std::atoi(argv[1]);
  if (argc == 3) shape.seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  ListingCounts counts = WriteListing(shape, stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "%lld lines, %lld bytes, %lld function lines, %lld symbol lines\n",
               static_cast<long long>(counts.lines), static_cast<long long>(counts.bytes),
               static_cast<long long>(counts.functionLines), static_cast<long long>(counts.symbolLines));
  return 0;
}
