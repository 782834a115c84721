// Standard output capture and in-memory listings for the analysis tests.
#include "tests/analysis/capture_stdout.h"

#include <unistd.h>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"

std::string CaptureStdout(const std::function<void()>& fn) {
  // Text already buffered would otherwise be flushed into the sink and returned as fn's.
  std::fflush(stdout);
  FILE* sink = std::tmpfile();
  if (sink == nullptr) {
    // Without a sink fn still runs, printing to the real standard output.
    fn();
    return {};
  }
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(sink), STDOUT_FILENO);
  fn();
  // Must come before descriptor 1 is restored, or the buffered end of fn's text would go to the
  // real output.
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string text;
  std::rewind(sink);
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, sink)) > 0) text.append(block, n);
  std::fclose(sink);
  return text;
}

FILE* OpenText(const std::string& text) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

void ResetAnalysis() {
  FreeFuncs();
  P = FuncsState{};
  listingReader = ReadFuncsObjdump;
}

int32_t AnalyseText(const std::string& text, int32_t (*reader)(FILE*), std::string* output) {
  ResetAnalysis();
  // Set after ResetAnalysis, which puts the objdump reader back.
  listingReader = reader;
  FILE* file = OpenText(text);
  int32_t result = 0;
  std::string printed = CaptureStdout([&] { result = ReadFuncs(file); });
  std::fclose(file);
  // The reader alone is put back: P keeps the results for the caller to read.
  listingReader = ReadFuncsObjdump;
  if (output != nullptr) *output = printed;
  return result;
}
