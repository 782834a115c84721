// The lines that end a run unsuccessfully ("Cant open file !!", "Not a PowerPC
// executable !!", ...): console lines on standard output, which a script that
// discards or parses standard output would never see, so they are told on
// standard error too wherever standard output does not go there already.
#pragma once

// Prints the line (a newline follows it) on standard output and flushes it; when
// standard output and standard error are not the same file (standard output
// redirected to a file, a pipe or /dev/null, or standard error elsewhere), also
// on standard error, unless the console is set aside (below).
void PrintFailureLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The last line PrintFailureLine printed, empty before the first.
const char* LastFailureLine();

// While set, PrintFailureLine writes standard output only: the caller has set the
// console aside and shows all of it on standard error when the run fails.
void SetConsoleSetAside(bool aside);
bool ConsoleSetAside();
