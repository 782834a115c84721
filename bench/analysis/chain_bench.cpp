// Benchmarks of the call-chain computation (ComputeCallChains: the edges, the
// strongly connected components, the chain stacks and the marks) on call graphs
// of 10k, 100k and 1M functions, three merged calls and one branch per function:
// - Acyclic: every call goes to a later function (as most call graphs are);
// - Cyclic: calls go anywhere, so most functions form one large cycle and the
//   search walks 1M functions deep.
// The counter time_per_function shows whether the cost stays linear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/funcs.h"

namespace {

constexpr int kCallsPerFunction = 3;

// Tables shaped as the analysis leaves them, made directly (no listing), owned
// here and lent to P while a benchmark runs.
struct BenchTables {
  std::vector<FuncEntry> funcs;
  std::vector<CallEntry> calls;
};

void MakeTables(BenchTables& t, int32_t functions, bool cyclic) {
  std::mt19937 random(7);
  t.funcs.assign(static_cast<size_t>(functions) + 1, FuncEntry{});
  t.calls.assign(static_cast<size_t>(functions) * (kCallsPerFunction + 1), CallEntry{});
  size_t c = 0;
  for (int32_t f = 0; f < functions; ++f) {
    FuncEntry& entry = t.funcs[f];
    entry.num = f;
    entry.stack = static_cast<int32_t>(16 + random() % 512);
    for (int k = 0; k < kCallsPerFunction; ++k) {
      CallEntry& call = t.calls[c++];
      call.caller = &entry;
      int32_t target;
      if (cyclic) {
        target = static_cast<int32_t>(random() % functions);
        if (target == f) target = (f + 1) % functions;
      } else {
        target = f + 1 < functions ? f + 1 + static_cast<int32_t>(random() % std::min(functions - f - 1, 1000)) : -1;
      }
      call.isBranch = target < 0 ? 1 : 0;
      call.target = target < 0 ? &entry : &t.funcs[target];
      call.nbCalls = 1;
    }
    CallEntry& branch = t.calls[c++];
    branch.caller = &entry;
    branch.target = &entry;
    branch.isBranch = 1;
    branch.nbCalls = 1;
  }
}

void ChainComputation(benchmark::State& state, bool cyclic) {
  const int32_t functions = static_cast<int32_t>(state.range(0));
  BenchTables tables;
  MakeTables(tables, functions, cyclic);
  const FuncsState saved = P;
  P.funcs = tables.funcs.data();
  P.calls = tables.calls.data();
  P.numFuncs = functions;
  P.numCalls = static_cast<int32_t>(tables.calls.size());
  ReadingFacts facts;
  facts.bits.assign(static_cast<size_t>(functions), 0);
  for (int32_t f = 0; f < functions; ++f) facts.frame.push_back(static_cast<uint32_t>(tables.funcs[f].stack));
  for (auto _ : state) {
    CallChains chains = ComputeCallChains(facts);
    benchmark::DoNotOptimize(chains.chainStack.data());
  }
  P = saved;
  state.counters["functions"] = functions;
  state.counters["time_per_function"] =
      benchmark::Counter(functions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChainsAcyclic(benchmark::State& state) { ChainComputation(state, false); }
void BM_ChainsCyclic(benchmark::State& state) { ChainComputation(state, true); }

BENCHMARK(BM_ChainsAcyclic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainsCyclic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
