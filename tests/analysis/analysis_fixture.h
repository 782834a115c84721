// Test helpers: run the analysis on listing text held in memory, and capture what
// it prints on standard output (CaptureStdout, shared by every test).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "analysis/analysis_run.h"
#include "tests/support/capture_stdout.h"

// An open temporary file holding text (NUL bytes included), positioned at its start.
FILE* OpenText(const std::string& text);

// Releases P's tables and returns P to its start state.
void ResetAnalysis();

// Resets, then runs ReadFuncsWith `reader` on text; `output` receives the console
// text. Returns ReadFuncs' result. The tables stay in P for inspection.
int32_t AnalyseText(const std::string& text, ListingReader reader, std::string* output = nullptr);

// For its lifetime, the analysis runs on `threads` threads (TAMBERLISK_THREADS) and
// cuts listings into ranges of `rangeBytes` bytes (0: its own rule); the previous
// setting comes back afterwards.
class AnalysisSplit {
 public:
  AnalysisSplit(int threads, size_t rangeBytes);
  ~AnalysisSplit();
  AnalysisSplit(const AnalysisSplit&) = delete;
  AnalysisSplit& operator=(const AnalysisSplit&) = delete;

 private:
  std::string saved_;
  bool wasSet_;
};
