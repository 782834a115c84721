// The CSV table of the analysed functions.
#include "analysis/outputs/export_csv.h"

#include <cinttypes>
#include <cstring>

#include "analysis/funcs.h"

// A text field, quoted only where RFC 4180 needs it. A text that begins with
// '=', '+', '-', '@', tab or CR gets a leading "'", so that a spreadsheet shows it
// as text and never evaluates it as a formula.
void WriteCsvField(FILE* out, const char* text) {
  const bool formulaLike = text[0] != '\0' && std::strchr("=+-@\t\r", text[0]) != nullptr;
  if (std::strpbrk(text, ",\"\r\n") == nullptr) {
    if (formulaLike) std::fputc('\'', out);
    std::fputs(text, out);
    return;
  }
  std::fputc('"', out);
  if (formulaLike) std::fputc('\'', out);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"') std::fputc('"', out);
    std::fputc(*c, out);
  }
  std::fputc('"', out);
}

bool WriteCsvFunctions(FILE* out, const CallChains& chains, const SymbolNames* names) {
  const bool demangled = names != nullptr && names->demangle;
  std::fputs(demangled ? "num,name,demangled," : "num,name,", out);
  std::fputs("address,size,calls,called,branches,stack,frame,dynamic,chain_stack,recursive,unbounded,"
             "indirect,reaches_indirect,reaches_dynamic\r\n",
             out);
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    const FuncEntry& f = P.funcs[i];
    const uint8_t flags = chains.flags[i];
    const size_t at = static_cast<size_t>(i);
    std::fprintf(out, "%" PRId32 ",", f.num);
    WriteCsvField(out, names != nullptr && at < names->full.size() ? names->full[at].c_str() : f.name);
    if (demangled) {
      std::fputc(',', out);
      WriteCsvField(out, at < names->demangled.size() ? names->demangled[at].c_str() : "");
    }
    std::fprintf(out,
                 ",%" PRIu32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRIu32 ",%" PRIu32 ",%d,%" PRIu64
                 ",%d,%d,%d,%d,%d\r\n",
                 static_cast<uint32_t>(f.offset), f.size, f.callCount, f.calledCount, f.branchCount,
                 static_cast<uint32_t>(f.stack), chains.frame[i], (flags & kDynamic) ? 1 : 0, chains.chainStack[i],
                 (flags & kRecursive) ? 1 : 0, (flags & kUnbounded) ? 1 : 0, (flags & kIndirect) ? 1 : 0,
                 (flags & kReachesIndirect) ? 1 : 0, (flags & kReachesDynamic) ? 1 : 0);
  }
  return std::fflush(out) == 0 && !std::ferror(out);
}
