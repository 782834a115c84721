// Benchmark of the demangled names (AddDemangledNames) for 4k and 40k C++ names
// of the shapes a C++ library's listing holds, on 1 thread and on the analysis's
// threads: whether demangling on several threads pays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "analysis/symbol_names.h"

namespace {

SymbolNames MangledNames(size_t count) {
  static const char* const kShapes[] = {
      "_ZNSt6vectorIiSaIiEE9push_backERKi@@GLIBCXX_3.4",
      "_ZNKSt7num_putIwSt19ostreambuf_iteratorIwSt11char_traitsIwEEE6do_putES3_RSt8ios_basewe",
      "_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7reserveEj",
      "_ZN9__gnu_cxx13new_allocatorIcED2Ev@GLIBCXX_3.4",
  };
  SymbolNames names;
  for (size_t i = 0; i < count; ++i) names.full.emplace_back(kShapes[i % 4]);
  return names;
}

void BM_DemangledNames(benchmark::State& state) {
  const std::string threads = std::to_string(state.range(1));
  setenv("TAMBERLISK_THREADS", threads.c_str(), 1);
  SymbolNames names = MangledNames(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    AddDemangledNames(names);
    benchmark::DoNotOptimize(names.demangled.data());
  }
  unsetenv("TAMBERLISK_THREADS");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DemangledNames)->Args({4000, 1})->Args({4000, 8})->Args({40000, 1})->Args({40000, 8})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
