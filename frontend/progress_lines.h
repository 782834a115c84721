// The progress line of the otherwise blank window while the disassembler and the
// analysis run: what runs, the executable's name, the bytes of listing written
// or read and, where known, the percentage; and the line of a run waiting for
// another run's listing. Drawn only where the window is shown live (never on the
// headless display), redrawn at least 4 times a second from the waits.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/analysis_run.h"

// The executable's name the lines give (its last path component).
void SetProgressName(const char* path);

// The hooks of the waits: the disassembler's output so far, and the wait for
// another run's listing (true after about 100 ms with the window shown).
void ShowDisassemblyProgress(uint64_t bytesWritten);
bool ShowListingWait();

// Runs AnalyseListing(P.fileName, steps) on a thread of its own while this one
// keeps the window shown with the reading's progress line; at once on this
// thread where the window is not shown live. Its result; what it throws is
// thrown here.
AnalysisResult ReadListingShowingProgress(const AnalysisSteps& steps);

// Clears the window of the progress line, when one was drawn, before the first
// page.
void EndProgressLines();

// "N bytes", "N.N kB", "N.N MB" or "N.N GB" (powers of 1000).
std::string ByteCount(uint64_t bytes);
