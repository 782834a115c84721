// The disassembly phase alone, as the program runs it: `objdump -d FILE
// >RAM:dump.asm` through the DOS layer, with one objdump (TAMBERLISK_THREADS=1)
// and with the listing made in N segments. FILE is the PowerPC C library unless
// DISASM_BENCH_FILE names another executable. Whole processes: real time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "disasm/objdump_command.h"
#include "platform/command_line.h"
#include "platform/dos.h"

namespace {

std::string Executable() {
  const char* file = std::getenv("DISASM_BENCH_FILE");
  return file != nullptr ? file : "/usr/powerpc-linux-gnu/lib/libc.so.6";
}

void BM_Disassemble(benchmark::State& state) {
  const std::string file = Executable();
  if (access(file.c_str(), R_OK) != 0) {
    state.SkipWithError(("cannot read " + file).c_str());
    return;
  }
  setenv("TAMBERLISK_THREADS", std::to_string(state.range(0)).c_str(), 1);
  disasm::RegisterObjdump();
  const std::string command = platform::FormatCommandLine(disasm::DisassemblyCommand(file, "RAM:dump.asm"));
  for (auto _ : state) {
    if (IDOS->SystemTags(command.c_str(), TAG_DONE) != 0) {
      state.SkipWithError("objdump failed");
      break;
    }
  }
  unsetenv("TAMBERLISK_THREADS");
}

}  // namespace

// Argument: the number of segments; 1 is one plain objdump.
BENCHMARK(BM_Disassemble)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(12)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
