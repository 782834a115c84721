// The disassembly view: one function's lines of the listing, paged like the other
// views. The lines come from the very listing the analysis read: its size and
// time are remembered while the run still holds it, and a listing that changed
// since (another run wrote its own) is not shown.
#include <cstdio>
#include <string>
#include <vector>

#include "support/input_file.h"
#include "analysis/readers.h"
#include "frontend/finding.h"
#include "frontend/frontend.h"
#include "platform/volume.h"

namespace {

struct ListingCopy {
  std::string hostPath;
  FileStamp stamp;
  std::vector<long> funcStart;  // file offset of each function line, and the end
};

ListingCopy listing;

// Baselines of the lines: from 38, 10 pixels apart, down to winhigh - 30.
constexpr ULONG kFirstBaseline = 38;
constexpr ULONG kLineStep = 10;

int32_t Fail(const std::string& why) {
  nav.message = why;
  return 0;
}

// Every function line's offset, found as the reader finds them: pieces of at
// most 511 bytes that IsFuncPPC takes, counted in order.
bool IndexFunctions(FILE* file) {
  listing.funcStart.clear();
  char piece[512];
  long at = std::ftell(file);
  while (std::fgets(piece, sizeof piece, file) != nullptr) {
    if (IsFuncPPC(piece)) listing.funcStart.push_back(at);
    at = std::ftell(file);
  }
  listing.funcStart.push_back(at);
  return static_cast<int32_t>(listing.funcStart.size()) == P.numFuncs + 1;
}

// A listing line as the window shows it: tabs to the next multiple of 8, other
// control bytes as blanks, cut to what the window's width holds.
std::string ShownLine(const std::string& line, std::size_t width) {
  std::string out;
  for (char c : line) {
    if (out.size() >= width) break;
    if (c == '\t') {
      do out += ' '; while (out.size() % 8 != 0 && out.size() < width);
    } else {
      out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

void RememberListing(const char* listingPath) {
  listing = ListingCopy{};
  platform::VolumeError error;
  if (!platform::ResolveVolumePath(listingPath, listing.hostPath, error)) return;
  FILE* file = nullptr;
  if (OpenRegularFile(listing.hostPath.c_str(), file) != InputOpen::Opened) return;
  listing.stamp = StampOf(file);
  std::fclose(file);
}

void ForgetListing() { listing = ListingCopy{}; }

int32_t LoadDisassembly(int32_t num) {
  if (num < 0 || num >= P.numFuncs) return 0;
  FILE* file = nullptr;
  if (!listing.stamp.known || OpenRegularFile(listing.hostPath.c_str(), file) != InputOpen::Opened)
    return Fail(std::string(kListingPath) + " cannot be read again");
  if (ChangedSince(listing.stamp, file)) {
    std::fclose(file);
    return Fail(std::string(kListingPath) + " changed since it was read");
  }
  if (listing.funcStart.empty() && !IndexFunctions(file)) {
    listing.funcStart.clear();
    std::fclose(file);
    return Fail(std::string(kListingPath) + " no longer matches the functions");
  }
  nav.linesPerPage = static_cast<int32_t>((winhigh - 30 - kFirstBaseline) / kLineStep + 1);
  const std::size_t width = (winlarge - 2) / 8;
  nav.lines.clear();
  std::fseek(file, listing.funcStart[num], SEEK_SET);
  long at = listing.funcStart[num];
  const long end = listing.funcStart[num + 1];
  std::string line;
  char chunk[4096];
  while (at < end && std::fgets(chunk, sizeof chunk, file) != nullptr) {
    line += chunk;
    at = std::ftell(file);
    if (!line.empty() && line.back() != '\n' && at < end) continue;  // the rest of a long line
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    nav.lines.push_back(ShownLine(line, width));
    line.clear();
  }
  std::fclose(file);
  // The blank lines that part it from the next function are not its own.
  while (!nav.lines.empty() && nav.lines.back().find_first_not_of(' ') == std::string::npos) nav.lines.pop_back();
  return 1;
}

void DoFuncDisasm() {
  glist = nullptr;
  gad = IGadTools->CreateContext(&glist);
  DoFuncsMenus();
  nav.linesPerPage = static_cast<int32_t>((winhigh - 30 - kFirstBaseline) / kLineStep + 1);
  int32_t k = nav.firstLine < 0 ? 0 : nav.firstLine;
  for (ULONG y = kFirstBaseline; y <= winhigh - 30 && k < static_cast<int32_t>(nav.lines.size()); y += kLineStep, ++k) {
    OSDrawText(2, static_cast<WORD>(y), nav.lines[static_cast<std::size_t>(k)].c_str());
  }
  AttachPage();
}
