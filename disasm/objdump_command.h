// What the command objdump is: the PowerPC objdump where one is installed, its
// operands files; and the one command line that makes a listing, which runs as
// several objdump processes over segments of the executable where that gives
// the same bytes as one.
#pragma once

#include <functional>
#include <string>

#include "platform/command_line.h"

namespace disasm {

constexpr char kObjdump[] = "objdump";
constexpr char kPowerPcObjdump[] = "powerpc-linux-gnu-objdump";
constexpr char kDisassemble[] = "-d";

// The command line that disassembles `path` into the file `output`:
// objdump -d PATH >OUTPUT, the path with "./" in front when it begins with '-',
// so that objdump never takes it for an option.
platform::CommandLine DisassemblyCommand(const std::string& path, const std::string& output);

// True when `line` is what DisassemblyCommand makes for its own operand and
// output: the command line that may run in segments.
bool IsDisassembly(const platform::CommandLine& line);

// Registers the handler of the command objdump with the DOS layer, in place of
// an earlier one (a program registers it once, before its first command): the
// name runs powerpc-linux-gnu-objdump, else the plain objdump; its operands on
// a volume are given as host paths; and a DisassemblyCommand of a large PowerPC
// executable runs in segments. `note`, when set, is told in one line how each
// DisassemblyCommand was made: in segments, or why it was left to one objdump.
void RegisterObjdump(std::function<void(const std::string&)> note = nullptr);

}  // namespace disasm
