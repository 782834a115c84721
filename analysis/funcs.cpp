// The global state record P, the number reader hex2dec and the operations that
// fill the function and call tables.
#include "analysis/funcs.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/large_block.h"
#include "support/out_of_memory.h"
#include "support/text_field.h"
#include "support/work_pool.h"

FuncsState P;
int32_t debug = 0;

namespace {

// An empty table is still a valid (one-byte) allocation, so success never depends
// on how malloc treats a request of zero bytes.
void* AllocTable(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

}  // namespace

int32_t hex2dec(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (*p == '-') ++p;
  if (*p == '$') ++p;
  uint32_t result = 0;
  for (; *p != '\0'; ++p) {
    unsigned c = *p;
    if (c >= '0' && c <= '9') {
      result = result * 16 + (c - '0');
    } else if (c >= 'a' && c <= 'f') {
      result = result * 16 + (c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      result = result * 16 + (c - 'A' + 10);
    }
  }
  return static_cast<int32_t>(result);
}

int32_t SetListingCounts(int64_t functionLines, int64_t symbolLines) {
  // The end marker takes one more function entry.
  constexpr int64_t kMostFunctions = INT32_MAX - 1;
  constexpr int64_t kMostCalls = INT32_MAX;
  if (functionLines > kMostFunctions || symbolLines > kMostCalls) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "tamberlisk: the listing is too large to analyse: %lld function lines and %lld symbol lines "
                 "(at most %lld and %lld)\n",
                 static_cast<long long>(functionLines), static_cast<long long>(symbolLines),
                 static_cast<long long>(kMostFunctions), static_cast<long long>(kMostCalls));
    return 0;
  }
  P.numFuncs = static_cast<int32_t>(functionLines);
  P.numCalls = static_cast<int32_t>(symbolLines);
  return 1;
}

int32_t AllocFuncs(FILE* console) {
  std::fprintf(console, "Found: %ld Functions, %ld Calls\n", static_cast<long>(P.numFuncs),
              static_cast<long>(P.numCalls));
  size_t funcCount = static_cast<size_t>(P.numFuncs) + 1;
  // Each capacity is set as soon as its table exists, so FreeFuncs can release a
  // table obtained before a later allocation failed.
  P.funcs = static_cast<FuncEntry*>(AllocTable(funcCount * sizeof(FuncEntry)));
  if (P.funcs == nullptr) {
    ReportOutOfMemory("the function table", BytesFor(funcCount, sizeof(FuncEntry)), funcCount);
    return 0;
  }
  P.capFuncs = P.numFuncs + 1;
  const size_t callCount = static_cast<size_t>(P.numCalls);
  P.calls = static_cast<CallEntry*>(AllocTable(callCount * sizeof(CallEntry)));
  if (P.calls == nullptr) {
    ReportOutOfMemory("the call table", BytesFor(callCount, sizeof(CallEntry)), callCount);
    return 0;
  }
  P.capCalls = P.numCalls;
  P.numFuncs = 0;
  P.numCalls = 0;
  return 1;
}

FuncEntry* PutFunc(int32_t index, const char* offsetText, const char* name) {
  FuncEntry* f = &P.funcs[index];
  f->offset = hex2dec(offsetText);
  CopyBounded(f->offsetText, offsetText);
  CopyBounded(f->name, name);
  f->callCount = 0;
  f->calledCount = 0;
  f->branchCount = 0;
  f->stack = 0;
  f->stackR = 0;
  f->num = index;
  return f;
}

CallEntry* PutCall(int32_t index, const char* offsetText, const char* targetName, FuncEntry* caller) {
  CallEntry* c = &P.calls[index];
  c->offset = hex2dec(offsetText);
  CopyBounded(c->offsetText, offsetText);
  CopyBounded(c->targetName, targetName);
  c->caller = caller;
  c->nbCalls = 0;
  return c;
}

FuncEntry* AddFunc(const char* offsetText, const char* name) { return PutFunc(P.numFuncs++, offsetText, name); }

CallEntry* AddCall(const char* offsetText, const char* targetName, FuncEntry* caller) {
  return PutCall(P.numCalls++, offsetText, targetName, caller);
}

void EndFuncs(const char* offsetText, FILE* console) {
  FuncEntry* end = &P.funcs[P.numFuncs];
  end->offset = static_cast<int32_t>(static_cast<uint32_t>(hex2dec(offsetText)) + 4u);
  // The end is the last line's address plus 4. A listing that ends in zero fill
  // ("...", objdump's line for a run of zero bytes) has no address there: when the
  // end it gives lies before the last function (a function of nothing but zero
  // fill), that function ends where it begins (size 0), never before.
  if (P.numFuncs > 0 && std::strncmp(offsetText, "...", 3) == 0) {
    const FuncEntry& last = P.funcs[P.numFuncs - 1];
    if (static_cast<int32_t>(static_cast<uint32_t>(end->offset) - static_cast<uint32_t>(last.offset)) < 0) {
      end->offset = last.offset;
    }
  }
  CopyBounded(end->offsetText, offsetText);
  std::strcpy(end->name, "code end");
  std::fprintf(console, "Readed: %ld Functions, %ld Calls\n", static_cast<long>(P.numFuncs),
              static_cast<long>(P.numCalls));
}

void FreeFuncs() {
  const int threads = AnalysisThreads();
  FreeLarge(P.funcs, static_cast<size_t>(P.capFuncs) * sizeof(FuncEntry), threads);
  FreeLarge(P.calls, static_cast<size_t>(P.capCalls) * sizeof(CallEntry), threads);
  P.funcs = nullptr;
  P.calls = nullptr;
  P.capFuncs = 0;
  P.capCalls = 0;
}
