// In-memory listings for the analysis tests.
#include "tests/analysis/analysis_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "support/work_pool.h"

// The stream comes from tmpfile, so closing it also deletes the file; the caller closes it.
FILE* OpenText(const std::string& text) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  std::fwrite(text.data(), 1, text.size(), file);
  // Moves back to the start, which is also what lets a stream just written to be read.
  std::rewind(file);
  return file;
}

void ResetAnalysis() {
  // Must come before the assignment, which overwrites the table pointers that P still holds.
  FreeFuncs();
  P = FuncsState{};
}

int32_t AnalyseText(const std::string& text, ListingReader reader, std::string* output) {
  ResetAnalysis();
  FILE* file = OpenText(text);
  int32_t result = 0;
  // The capture returns the printed text, so the reader's result leaves the lambda by reference.
  std::string printed = CaptureStdout([&] { result = ReadFuncsWith(file, reader); });
  std::fclose(file);
  if (output != nullptr) *output = printed;
  return result;
}

AnalysisSplit::AnalysisSplit(int threads, size_t rangeBytes) {
  const char* old = std::getenv("TAMBERLISK_THREADS");
  wasSet_ = old != nullptr;
  // Copied before setenv below, which may invalidate the pointer getenv returned.
  if (wasSet_) saved_ = old;
  setenv("TAMBERLISK_THREADS", std::to_string(threads).c_str(), 1);
  SetListingRangeBytesForTesting(rangeBytes);
}

AnalysisSplit::~AnalysisSplit() {
  if (wasSet_) {
    setenv("TAMBERLISK_THREADS", saved_.c_str(), 1);
  } else {
    // A variable that was unset is removed again, not left behind as an empty string.
    unsetenv("TAMBERLISK_THREADS");
  }
  SetListingRangeBytesForTesting(0);
}
