// The disassembler's command line and its run: objdump -d on one executable, its
// standard output redirected into the listing file. Its own small library
// (tamberlisk_launch), shared by the program's launch and the report command, so
// both disassemble alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Where the listing goes; the analysis reads it back from there.
constexpr char kListingPath[] = "RAM:dump.asm";
// The lock a run holds on the listing from before the disassembler starts until
// the analysis has read it, so that two runs never share it.
constexpr char kListingLockPath[] = "RAM:dump.lock";
// Size of a chosen-path buffer: any path up to the host's path limit fits.
constexpr std::size_t kPathSize = 4096;
// Size of the command-line buffer: fits any path shorter than kPathSize, even
// one made of nothing but characters that need an escape.
constexpr std::size_t kCommandSize = 2 * kPathSize + 64;

// Writes `objdump -d "PATH" >RAM:dump.asm` into dst, the path in the shell's
// quoting: enclosed in double quotes, with '*' put before every '"' and every '*'
// it holds, so it reaches objdump as one unchanged argument; a path beginning
// with '-' gets "./" in front, so objdump never takes it for an option. Returns 1, or 0
// (dst then holds the empty text, nothing written past dstSize) when the line
// and its terminating NUL do not fit dstSize.
int32_t BuildDisasmCommand(char* dst, std::size_t dstSize, const char* path);

// Registers the disassembler as the handler of the command objdump, once
// (RunDisasm does before its first run); how each listing was then made, in
// segments or why by one objdump, is a debug line on standard output.
void RegisterDisassembler();

// Disassembles `path` into the listing file. Refuses an ELF file that is no
// 32-bit PowerPC one, or whose header is cut short ("Not a PowerPC executable
// !!"), a PowerPC object file ("Not an executable but a relocatable object: link
// it first !!"), a PowerPC ELF file of another type than executable or shared
// object ("Not an executable or a shared object !!") and an ar archive ("Not an
// executable but an ar archive of objects: link them first !!"), each line told
// as PrintFailureLine tells it; warns on standard error, and goes on, when the
// executable has no full symbol table (stripped); then takes the listing's
// lock, waiting for another run that holds it after printing one line that says
// so; prints "DISASSEMBLING, PLEASE WAIT ...", runs the command line in a
// process named "Disassembling:" and waits for it. Returns 1 when objdump ended
// well and the listing was written whole: the lock is then held until
// ReleaseListing, which the caller has the analysis call (its steps'
// listingRead) once it has read the listing, before the report: a report that
// waits for its reader (a pager) keeps no other run waiting. Otherwise prints one line that says what failed (the RAM
// directory refused, the listing not created or not written, objdump not run or
// failed), holds no lock and returns 0.
// The lines go to `console` (a failure line as PrintFailureLineOn tells it).
int32_t RunDisasm(const char* path, FILE* console = stdout);

// While another run holds the listing's lock, RunDisasm calls this (when set)
// between its tries: it waits a while, about 100 ms, with the window kept shown
// and returns true, or returns false at once when it cannot keep a window shown
// (RunDisasm then simply waits for the lock).
extern bool (*listingWaitHook)();

// Gives up the listing's lock once the analysis has read the listing; nothing
// when it is not held.
void ReleaseListing();

// 1 when the file at `path` (a volume name such as "RAM:" resolved) begins with
// the ELF magic bytes, so that it is an executable to disassemble rather than a
// listing. Never blocks on a FIFO or device.
int32_t IsElfFile(const char* path);

// 1 when the file at `path` begins with the magic of an ar archive (a static
// library, thin or not), which RunDisasm refuses.
int32_t IsArchiveFile(const char* path);
