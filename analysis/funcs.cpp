// The global state record P, the number reader hex2dec and the operations that
// fill the function and call tables.
#include "analysis/funcs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/out_of_memory.h"

FuncsState P;
int32_t debug = 0;

namespace {

// Copies text into a field of `size` bytes; a longer text keeps its first size - 1 characters.
void CopyField(char* field, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(field, text, n);
  field[n] = '\0';
}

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

int32_t AllocFuncs() {
  std::printf("Found: %ld Functions, %ld Calls\n", static_cast<long>(P.numFuncs),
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

FuncEntry* AddFunc(const char* offsetText, const char* name) {
  FuncEntry* f = &P.funcs[P.numFuncs];
  f->offset = hex2dec(offsetText);
  CopyField(f->offsetText, sizeof f->offsetText, offsetText);
  CopyField(f->name, sizeof f->name, name);
  f->callCount = 0;
  f->calledCount = 0;
  f->branchCount = 0;
  f->stack = 0;
  f->stackR = 0;
  f->num = P.numFuncs;
  ++P.numFuncs;
  return f;
}

CallEntry* AddCall(const char* offsetText, const char* targetName, FuncEntry* caller) {
  CallEntry* c = &P.calls[P.numCalls];
  c->offset = hex2dec(offsetText);
  CopyField(c->offsetText, sizeof c->offsetText, offsetText);
  CopyField(c->targetName, sizeof c->targetName, targetName);
  c->caller = caller;
  c->nbCalls = 0;
  ++P.numCalls;
  return c;
}

void EndFuncs(const char* offsetText) {
  FuncEntry* end = &P.funcs[P.numFuncs];
  end->offset = static_cast<int32_t>(static_cast<uint32_t>(hex2dec(offsetText)) + 4u);
  CopyField(end->offsetText, sizeof end->offsetText, offsetText);
  std::strcpy(end->name, "code end");
  std::printf("Readed: %ld Functions, %ld Calls\n", static_cast<long>(P.numFuncs),
              static_cast<long>(P.numCalls));
}

void FreeFuncs() {
  std::free(P.funcs);
  std::free(P.calls);
  P.funcs = nullptr;
  P.calls = nullptr;
  P.capFuncs = 0;
  P.capCalls = 0;
}
