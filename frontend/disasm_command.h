// The disassembler's command line and its run: objdump -d on one executable, its
// standard output redirected into the listing file. Shared by the program's
// launch and the report command, so both disassemble alike.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the listing goes; the analysis reads it back from there.
constexpr char kListingPath[] = "RAM:dump.asm";
// Size of a chosen-path buffer: any path up to the host's path limit fits.
constexpr std::size_t kPathSize = 4096;
// Size of the command-line buffer: fits any path shorter than kPathSize, even
// one made of nothing but characters that need an escape.
constexpr std::size_t kCommandSize = 2 * kPathSize + 64;

// Writes `objdump -d "PATH" >RAM:dump.asm` into dst, the path in the shell's
// quoting: enclosed in double quotes, with '*' put before every '"' and every '*'
// it holds, so it reaches objdump as one unchanged argument; a path beginning
// with '-' gets "./" in front, so objdump never takes it for an option. Returns 1, or 0
// (dst then holds the empty text) when the line does not fit dstSize.
int32_t BuildDisasmCommand(char* dst, std::size_t dstSize, const char* path);

// Prints "DISASSEMBLING, PLEASE WAIT ...", runs the command line for `path` in a
// process named "Disassembling:" and waits for it. Returns 1 when objdump ended
// well; otherwise prints one line that says what failed and returns 0.
int32_t RunDisasm(const char* path);

// 1 when the file at `path` (a volume name such as "RAM:" resolved) begins with
// an ELF header, so that it is an executable to disassemble rather than a listing.
int32_t IsExecutableFile(const char* path);
