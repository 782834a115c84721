// The progress line of the window while the disassembler and the analysis run.
#include "frontend/progress_lines.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>

#include "analysis/analysis_run.h"
#include "analysis/listing_progress.h"
#include "frontend/frontend.h"
#include "platform/command_progress.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string name;           // the executable's name
bool drawn = false;         // a progress line stands in the window
Clock::time_point lastDraw;

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

// Draws the line in the middle of the cleared window, at most every 200 ms (the
// waits ask far more often), so that it is redrawn five times a second.
void DrawLine(const std::string& text) {
  // The first line after a clear is drawn at once, because `drawn` is still false. `lastDraw`
  // moves only when a line is really drawn, so a call that finds no live window doesn't hold back
  // the next one.
  const Clock::time_point now = Clock::now();
  if (drawn && now - lastDraw < kRedrawEvery) return;
  if (window == nullptr || !platform::KeepWindowShown(0)) return;
  lastDraw = now;
  // A character counts as 8 pixels, so a window 800 wide has room for 99. Cutting the text first
  // keeps the unsigned subtraction for the x position from wrapping; 99 characters start at x = 4.
  const std::size_t room = (winlarge - 4) / 8;
  const std::string shown = text.substr(0, room);
  IGraphics->SetRast(window->RPort, 0);
  OSDrawText(static_cast<WORD>((winlarge - 8 * shown.size()) / 2), static_cast<WORD>(winhigh / 2), shown.c_str());
  drawn = true;
}

std::string ReadingLine() {
  // Relaxed loads are enough, as the counters only feed the text. A total of 0 means that the size
  // isn't known yet. The percentage is worked out only while read < total, so it stays below 100:
  // 512 of 2048 bytes gives 25%.
  const uint64_t total = listingProgress.bytesTotal.load(std::memory_order_relaxed);
  const uint64_t read = listingProgress.bytesRead.load(std::memory_order_relaxed);
  if (total == 0) return "Analysing " + name + " ...";
  if (read < total) {
    return "Reading the listing of " + name + ": " + ByteCount(read) + " of " + ByteCount(total) + " (" +
           std::to_string(read * 100 / total) + "%)";
  }
  return "Analysing " + name + ": " + ByteCount(total) + " of listing read";
}

}  // namespace

// Exact up to 9999 bytes, then one decimal: 10000 gives "10.0 kB" and 1500000 gives "1.5 MB". The
// unit stops at GB, however large the value.
std::string ByteCount(uint64_t bytes) {
  if (bytes < 10000) return std::to_string(bytes) + " bytes";
  const char* units[] = {"kB", "MB", "GB"};
  double value = static_cast<double>(bytes) / 1000.0;
  int unit = 0;
  while (value >= 1000.0 && unit < 2) value /= 1000.0, ++unit;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

void SetProgressName(const char* path) {
  // The last slash decides, and a colon counts only where there is no slash: "Work:dir/prog" and
  // "Work:prog" both give "prog".
  const char* slash = std::strrchr(path, '/');
  const char* colon = std::strrchr(path, ':');
  const char* start = slash != nullptr ? slash + 1 : (colon != nullptr ? colon + 1 : path);
  name = start;
}

void ShowDisassemblyProgress(uint64_t bytesWritten) {
  DrawLine("Disassembling " + name + ": " + ByteCount(bytesWritten) + " of listing written");
}

bool ShowListingWait() {
  DrawLine(std::string("Waiting for another run to finish with ") + kListingPath + " ...");
  return platform::KeepWindowShown(100);
}

AnalysisResult ReadListingShowingProgress(const AnalysisSteps& steps) {
  // Reset before the worker starts, so that the first line drawn doesn't show the figures of an
  // earlier reading.
  listingProgress.bytesTotal.store(0);
  listingProgress.bytesRead.store(0);
  if (window == nullptr || !platform::KeepWindowShown(0)) return AnalyseListing(P.fileName, steps);
  std::atomic<bool> done{false};
  AnalysisResult read;
  std::exception_ptr failure;
  DrawLine(ReadingLine());
  // The worker writes to this function's locals by reference, so it has to be joined before they
  // go out of scope.
  std::thread worker([&] {
    try {
      read = AnalyseListing(P.fileName, steps);
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is kept here and
      // thrown again after the join.
      failure = std::current_exception();
    }
    // Set last and on both paths, since the loop below ends on nothing else.
    done.store(true);
  });
  while (!done.load()) {
    DrawLine(ReadingLine());
    // The wait paces the loop, and its answer is ignored: the window can't cut the analysis short.
    platform::KeepWindowShown(50);
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return read;
}

void EndProgressLines() {
  if (drawn && window != nullptr) IGraphics->SetRast(window->RPort, 0);
  // Also lets the next progress line be drawn without waiting out the redraw interval.
  drawn = false;
}
