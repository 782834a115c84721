// The report command: runs the listing analysis on a file and prints its console
// output, for scripts and end-to-end checks.
#pragma once

// tamberlisk-report [--68k] LISTING|EXECUTABLE (an ELF file is first disassembled into
// RAM:dump.asm with the program's own launch; objdump failing gives status 1)
// Exit status: 0 when the analysis succeeded, 1 when it failed (the listing could
// not be opened, was no regular file, changed while it was read, or memory ran
// out), 2 for a usage error. --help prints
// the usage to standard output and exits 0.
int RunReportCommand(int argc, char** argv);
