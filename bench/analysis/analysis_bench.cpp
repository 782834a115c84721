// Benchmarks of the listing analysis on synthetic PowerPC listings of 10k, 100k and
// 1M functions: the objdump reader alone, and the whole run (reader, analysis and
// report, written to /dev/null). The counter time_per_line shows whether the cost
// per listing line stays flat as the listing grows. Wall-clock time: the work runs
// on the analysis's threads (TAMBERLISK_THREADS).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "bench/analysis/listing_generator.h"

namespace {

struct BenchListing {
  std::string path;
  ListingCounts counts;
};

// Generates each size's listing once, in the temporary folder; removed at exit.
const BenchListing& ListingOf(int32_t functions) {
  static std::map<int32_t, BenchListing> listings;
  auto it = listings.find(functions);
  if (it != listings.end()) return it->second;
  const char* dir = std::getenv("TMPDIR");
  BenchListing listing;
  listing.path = std::string(dir != nullptr ? dir : "/tmp") + "/tamberlisk-bench-" + std::to_string(functions) +
                 "-" + std::to_string(getpid()) + ".asm";
  FILE* out = std::fopen(listing.path.c_str(), "w");
  if (out != nullptr) {
    listing.counts = WriteListing(ListingShape{functions, 1}, out);
    // Written back to disk before any timing, so that writeback does not run
    // alongside the measured reads.
    std::fflush(out);
    fsync(fileno(out));
    std::fclose(out);
  }
  static bool cleanup = [] {
    std::atexit([] {
      for (const auto& [n, l] : listings) std::remove(l.path.c_str());
    });
    return true;
  }();
  (void)cleanup;
  return listings.emplace(functions, listing).first->second;
}

// Runs fn with standard output sent to /dev/null.
template <typename Fn>
void Quietly(Fn fn) {
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  fn();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(null);
  close(saved);
}

void SetCounters(benchmark::State& state, const BenchListing& listing) {
  state.counters["lines"] = static_cast<double>(listing.counts.lines);
  state.counters["MB"] = static_cast<double>(listing.counts.bytes) / 1e6;
  // Seconds per listing line (printed with an SI prefix: 150n is 150 ns).
  state.counters["time_per_line"] = benchmark::Counter(
      static_cast<double>(listing.counts.lines),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(state.iterations() * listing.counts.bytes);
}

// Times `run` (a reader or the whole analysis) on the listing of state.range(0)
// functions; the tables are released between runs, outside the timing.
void TimeOnListing(benchmark::State& state, int32_t (*run)(FILE*)) {
  const BenchListing& listing = ListingOf(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    FILE* file = std::fopen(listing.path.c_str(), "r");
    Quietly([&] { benchmark::DoNotOptimize(run(file)); });
    std::fclose(file);
    state.PauseTiming();
    FreeFuncs();
    P = FuncsState{};
    state.ResumeTiming();
  }
  SetCounters(state, listing);
}

void BM_ObjdumpReader(benchmark::State& state) { TimeOnListing(state, [](FILE* file) { return ReadFuncsObjdump(file); }); }

void BM_AnalysisRun(benchmark::State& state) { TimeOnListing(state, ReadFuncs); }

BENCHMARK(BM_ObjdumpReader)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnalysisRun)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
