// The listing in segments: objdump processes over address ranges, their output in
// memory files, checked against the layout one run prints, then joined.
#include "disasm/objdump_segments.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "disasm/elf_cut_points.h"
#include "disasm/objdump_command.h"
#include "platform/available_memory.h"
#include "platform/command_progress.h"
#include "platform/host_command.h"
#include "platform/output_write.h"
#include "platform/unique_fd.h"
#include "support/thread_count.h"

namespace disasm {

using platform::CopyFileOutput;
using platform::ForgetCommandOutputFile;
using platform::SpawnCommand;
using platform::WaitCommand;
using platform::WatchCommandOutputFile;
using platform::WriteOutput;

namespace {

constexpr int kMaxSegments = platform::kMostWorkerThreads;
// Below this much code one objdump is about as fast as several.
constexpr uint64_t kMinCodeBytes = 128 * 1024;
// Every segment reads the executable through one descriptor this process opened,
// as /proc/self/fd/3: all of them, and the cut points, see one file even when
// another is renamed into its place meanwhile.
constexpr int kInputFd = 3;
constexpr char kInputName[] = "/proc/self/fd/3";
// What of each segment is read back to check its headers: the file and section
// header lines and the first label, with room for long paths and names.
constexpr std::size_t kHeadBytes = 64 * 1024;

// The objdump versions whose --start-address/--stop-address listings are known
// to join into the listing of one run: GNU objdump 2.38 to 2.45.
bool IsKnownVersion(std::string_view text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  if (end == std::string_view::npos || line.rfind("GNU objdump ", 0) != 0) return false;
  const std::size_t space = line.rfind(' ');
  int major = 0, minor = 0;
  if (std::sscanf(std::string(line.substr(space + 1)).c_str(), "%d.%d", &major, &minor) != 2) return false;
  return major == 2 && minor >= 38 && minor <= 45;
}

// One objdump process and the memory files its streams go to.
struct Process {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
  int status = -1;
  std::size_t size = 0;  // of its output
  std::string text;      // the beginning of its output, enough to check the headers
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    ForgetCommandOutputFile(out);
    if (out >= 0) close(out);
    if (err >= 0) close(err);
  }
};

// Starts `words` with its output into memory files of its own; `input`, when not
// -1, becomes the process's descriptor kInputFd (the executable, open once).
bool Start(Process& p, const std::vector<std::string>& words, int input = -1) {
  p.out = memfd_create("objdump-segment", MFD_CLOEXEC);
  p.err = memfd_create("objdump-segment-messages", MFD_CLOEXEC);
  if (p.out < 0 || p.err < 0) return false;
  WatchCommandOutputFile(p.out);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, p.out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, p.err, STDERR_FILENO);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, kInputFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, input >= 0 ? kInputFd + 1 : STDERR_FILENO + 1);
  const int error = SpawnCommand(words, &actions, p.pid);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) p.pid = -1;
  return error == 0;
}

// Waits for the process; true when it ended well, printed no message, and the
// beginning of its output could be read.
bool Finish(Process& p) {
  if (p.pid < 0) return false;
  p.status = WaitCommand(p.pid);
  p.pid = -1;
  if (p.status != 0 || lseek(p.err, 0, SEEK_END) != 0) return false;
  const off_t size = lseek(p.out, 0, SEEK_END);
  if (size <= 0) return false;
  p.size = static_cast<std::size_t>(size);
  p.text.resize(std::min(p.size, kHeadBytes));
  return pread(p.out, p.text.data(), p.text.size(), 0) == static_cast<ssize_t>(p.text.size());
}

std::string Hex(uint64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llx", width, static_cast<unsigned long long>(value));
  return text;
}

// The cut points for `segments` segments of about equal code.
std::vector<CutPoint> ChooseCuts(const CutPoints& all, int segments) {
  std::vector<CutPoint> cuts;
  std::size_t next = 0;
  for (int i = 1; i < segments; ++i) {
    const uint64_t target = all.codeBytes * static_cast<uint64_t>(i) / static_cast<uint64_t>(segments);
    while (next < all.points.size() && all.points[next].codeBefore < target) ++next;
    if (next == all.points.size()) break;
    cuts.push_back(all.points[next++]);
  }
  return cuts;
}

// The lines every segment begins with: the file's name and format, two empty lines.
// Empty when the first segment does not begin with the layout this join knows.
std::string FileHeader(std::string_view first, const std::string& path) {
  const std::string start = "\n" + path + ":     file format ";
  if (first.rfind(start, 0) != 0) return {};
  const std::size_t end = first.find('\n', start.size());
  if (end == std::string_view::npos) return {};
  const std::string_view format = first.substr(start.size(), end - start.size());
  if (format.rfind("elf32-powerpc", 0) != 0) return {};
  std::string header = start + std::string(format) + "\n\n\n";
  return first.rfind(header, 0) == 0 ? header : std::string();
}

std::string SectionLine(const std::string& section) { return "Disassembly of section " + section + ":\n"; }

// Where segment `text`, which starts at `cut`, continues the listing: after its
// file header and the header of the section the cut lies in, at the cut
// symbol's label. npos when the segment does not look exactly like that.
std::size_t ContinuationOf(std::string_view text, const std::string& header, const CutPoint& cut) {
  const std::string head = header + SectionLine(cut.section);
  if (text.rfind(head, 0) != 0) return std::string_view::npos;
  const std::string label = "\n" + Hex(cut.address, 8) + " <" + cut.symbol;
  const std::string_view rest = text.substr(head.size());
  if (rest.rfind(label, 0) != 0 || rest.size() <= label.size()) return std::string_view::npos;
  const char after = rest[label.size()];
  if (after != '>' && after != '@') return std::string_view::npos;
  return head.size();
}

}  // namespace

SegmentPlan DefaultSegmentPlan() {
  SegmentPlan plan;
  plan.segments = platform::WorkerThreads();
  plan.minCodeBytes = kMinCodeBytes;
  plan.memoryBytes = platform::AvailableMemory();
  return plan;
}

int SegmentsForMemory(int wanted, uint64_t codeBytes, uint64_t memoryBytes) {
  if (memoryBytes == 0 || codeBytes == 0) return wanted;
  const uint64_t room = memoryBytes / 2 / codeBytes;
  return static_cast<int>(std::clamp<uint64_t>(room, 1, static_cast<uint64_t>(std::max(wanted, 1))));
}

SegmentOutcome DisassembleInSegments(const std::string& path, int outFd, const SegmentPlan& plan, int& writeError,
                                     std::string& why) {
  const auto notSplit = [&why](std::string reason) {
    why = std::move(reason);
    return SegmentOutcome::NotSplit;
  };
  if (plan.segments < 2) return notSplit("one segment wanted");
  // A path objdump could take for an option is left to the plain run, and so is
  // one with control bytes, which objdump may print in a form of its own.
  if (path.empty() || path[0] == '-') return notSplit("a path objdump could take for an option");
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) return notSplit("a control character in the path");
  }
  // Without /proc the segments could only open the file by name, each on its own.
  if (access("/proc/self/fd", X_OK) != 0) return notSplit("no /proc/self/fd");
  const platform::UniqueFd inputFile(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!inputFile.IsOpen()) return notSplit(std::string("cannot open the file: ") + std::strerror(errno));
  const int input = inputFile.Get();
  struct stat before {};
  if (fstat(input, &before) != 0 || !S_ISREG(before.st_mode)) return notSplit("not a regular file");
  CutPoints all;
  std::string cutWhy;
  if (!FindCutPoints(input, all, cutWhy)) return notSplit(cutWhy);
  if (all.points.size() < 2) return notSplit("fewer than two cut points");
  if (all.codeBytes < plan.minCodeBytes)
    return notSplit(std::to_string(all.codeBytes) + " bytes of code, fewer than " + std::to_string(plan.minCodeBytes));
  const int segmentCount = SegmentsForMemory(std::min(plan.segments, kMaxSegments), all.codeBytes, plan.memoryBytes);
  if (segmentCount < 2) return notSplit("memory for one objdump only");
  const std::vector<CutPoint> cuts = ChooseCuts(all, segmentCount);
  if (cuts.empty()) return notSplit("no cut point between the segments");

  Process version;
  std::vector<Process> segments(cuts.size() + 1);
  bool started = Start(version, {kObjdump, "--version"});
  for (std::size_t i = 0; started && i < segments.size(); ++i) {
    std::vector<std::string> words = {kObjdump, kDisassemble};
    if (i > 0) words.push_back("--start-address=0x" + Hex(cuts[i - 1].address, 1));
    if (i < cuts.size()) words.push_back("--stop-address=0x" + Hex(cuts[i].address, 1));
    words.push_back(kInputName);
    started = Start(segments[i], words, input);
  }
  // Every process started is waited for, whatever happened to the others.
  const bool versionRead = Finish(version);
  bool ended = true;
  for (Process& p : segments) ended = Finish(p) && ended;
  if (!started) return notSplit("an objdump process could not start");
  if (!versionRead || !IsKnownVersion(version.text)) return notSplit("objdump --version is no known GNU objdump");
  if (!ended) return notSplit("a segment failed or printed a message");
  // The file was rewritten in place while the segments read it: they may have
  // seen different contents.
  struct stat after {};
  if (fstat(input, &after) != 0 || after.st_size != before.st_size ||
      after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
    return notSplit("the file changed while the segments read it");

  // The segments name the file as they read it; the listing names it by `path`,
  // as one objdump run on `path` does.
  const std::string header = FileHeader(segments[0].text, kInputName);
  if (header.empty() || segments[0].text.substr(header.size()).rfind(SectionLine(all.firstSection), 0) != 0)
    return notSplit("the first segment's header is not of the known layout");
  std::string listingHeader = "\n";
  listingHeader.append(path).append(header, 1 + std::strlen(kInputName), std::string::npos);
  std::vector<std::size_t> from(segments.size(), 0);
  for (std::size_t i = 1; i < segments.size(); ++i) {
    from[i] = ContinuationOf(segments[i].text, header, cuts[i - 1]);
    if (from[i] == std::string_view::npos)
      return notSplit("segment " + std::to_string(i + 1) + " does not begin at its cut symbol's label");
  }
  from[0] = header.size();
  if (!WriteOutput(outFd, listingHeader.data(), listingHeader.size(), writeError)) return SegmentOutcome::WriteFailed;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (!CopyFileOutput(segments[i].out, static_cast<long long>(from[i]), segments[i].size - from[i], outFd, writeError))
      return SegmentOutcome::WriteFailed;
  }
  return SegmentOutcome::Written;
}

}  // namespace disasm
