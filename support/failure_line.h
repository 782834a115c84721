// The lines that end a run unsuccessfully ("Cant open file !!", "Not a PowerPC
// executable !!", ...): console lines, which a script that discards or parses
// standard output would never see, so they are told on standard error too
// wherever the console does not go there already.
#pragma once

#include <cstdio>

// Prints the line (a newline follows it) on `console` and flushes it; when the
// console is a file other than standard error (standard output redirected to a
// file, a pipe or /dev/null, or standard error elsewhere), also on standard
// error. A console without a descriptor (a memory stream that a caller keeps
// aside and shows on standard error when the run fails) gets no copy.
void PrintFailureLineOn(FILE* console, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The descriptor a console writes: 1 for standard output (whose stream may be the
// program's own over it, without a descriptor of its own), -1 for a memory stream.
int ConsoleDescriptor(FILE* console);

// PrintFailureLineOn(stdout, ...).
void PrintFailureLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The last line PrintFailureLine printed, empty before the first.
const char* LastFailureLine();
