// The console report of an analysed listing and the display texts of its functions.
#pragma once

#include <cstdint>
#include <cstdio>

// Prints the calls, functions and statistics sections of the report to `console`, and writes every function's listLabel ("[num] offsetText", cut to 19
// characters) and colText (size, callCount, calledCount, branchCount, stack, stackR).
// Expects P's tables as ReadFuncs leaves them.
void PrintReport(FILE* console = stdout);

// Pads text with blanks to n characters, or cuts it to n characters; the buffer
// must hold at least n + 1 bytes. A negative n leaves the text unchanged.
void ResizeName(char* text, int32_t n);
