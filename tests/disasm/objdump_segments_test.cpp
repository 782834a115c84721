// The listing made in segments: for every PowerPC ELF the tests can reach, the
// joined segments are byte for byte what one objdump writes, at several segment
// counts; and whenever the split is not certain, nothing is written and one
// objdump is left to make the listing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "disasm/elf_cut_points.h"
#include "disasm/objdump_command.h"
#include "disasm/objdump_segments.h"
#include "platform/available_memory.h"
#include "platform/host_command.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using disasm::SegmentOutcome;
using disasm::SegmentPlan;

constexpr char kObjdump[] = "/usr/bin/powerpc-linux-gnu-objdump";

// The command objdump, as the programs register it: the PowerPC objdump.
const bool objdumpRegistered = (disasm::RegisterObjdump(), true);
constexpr char kReadelf[] = "/usr/bin/powerpc-linux-gnu-readelf";

// What a memory file holds.
std::string Contents(int fd) {
  std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
  if (!text.empty() && pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) text.clear();
  return text;
}

// The listing of one plain objdump run.
std::string OneObjdump(const std::string& path) {
  const int out = memfd_create("one-objdump", MFD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  pid_t pid = 0;
  EXPECT_EQ(platform::SpawnCommand({"objdump", "-d", path}, &actions, pid), 0);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(platform::WaitCommand(pid), 0);
  std::string text = Contents(out);
  close(out);
  return text;
}

SegmentOutcome InSegments(const std::string& path, int segments, std::string& listing) {
  const int out = memfd_create("segments", MFD_CLOEXEC);
  int error = 0;
  std::string why;
  const SegmentOutcome outcome = disasm::DisassembleInSegments(path, out, SegmentPlan{segments, 0}, error, why);
  listing = Contents(out);
  close(out);
  return outcome;
}

bool IsPowerPcElf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[20] = {};
  in.read(head, sizeof head);
  return in && std::string(head, 4) == "\x7f" "ELF" && head[4] == 1 && head[5] == 2 && head[18] == 0 &&
         head[19] == 20;
}

// The fixture programs, every PowerPC library installed for cross builds (the C
// library's, libstdc++ and the others there), and a stripped static program.
std::vector<std::string> ReachableElfs() {
  std::vector<std::string> files = {TEST_DIR "/analysis/fixtures/calls", TEST_DIR "/analysis/fixtures/frames",
                                    TEST_DIR "/../samples/callgraph"};
#ifdef STRIPPED_STATIC_PATH
  files.push_back(STRIPPED_STATIC_PATH);
#endif
  std::error_code error;
  std::vector<std::string> libraries;
  for (const auto& entry : fs::directory_iterator("/usr/powerpc-linux-gnu/lib", error)) {
    if (entry.is_regular_file() && !entry.is_symlink() && IsPowerPcElf(entry.path())) libraries.push_back(entry.path());
  }
  std::sort(libraries.begin(), libraries.end());
  files.insert(files.end(), libraries.begin(), libraries.end());
  return files;
}

class SegmentsOfEveryElf : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (access(kObjdump, X_OK) != 0) GTEST_SKIP() << "needs " << kObjdump;
  }
};

TEST_P(SegmentsOfEveryElf, JoinToOneObjdumpsListing) {
  const std::string& path = GetParam();
  ASSERT_TRUE(fs::exists(path)) << path;
  const std::string one = OneObjdump(path);
  ASSERT_FALSE(one.empty());
  for (int segments : {2, 7, 16}) {
    SCOPED_TRACE(std::to_string(segments) + " segments");
    std::string listing;
    const SegmentOutcome outcome = InSegments(path, segments, listing);
    ASSERT_NE(outcome, SegmentOutcome::WriteFailed);
    if (outcome == SegmentOutcome::NotSplit) {
      EXPECT_EQ(listing, "");  // nothing written: one objdump makes it
      continue;
    }
    ASSERT_EQ(listing.size(), one.size());
    EXPECT_TRUE(listing == one) << "first difference at byte "
                                << std::mismatch(listing.begin(), listing.end(), one.begin()).first - listing.begin();
  }
}

// What a program prints on standard output.
std::string OutputOf(const std::vector<std::string>& arguments) {
  std::string text;
  RunProgram(arguments, {}, text);
  return text;
}

// The sections and symbols of an ELF file as readelf shows them.
struct ReadelfView {
  struct Section {
    std::string name;
    uint64_t address = 0, size = 0;
    bool disassembled = false;  // executable code with contents
  };
  std::map<unsigned long, Section> sections;  // by index
  struct Symbol {
    uint64_t value;
    std::string type, ndx, name;
  };
  std::map<std::string, std::vector<Symbol>> tables;  // by table name
};

ReadelfView Readelf(const std::string& path) {
  ReadelfView view;
  std::istringstream headers(OutputOf({kReadelf, "-S", "-W", path}));
  for (std::string line; std::getline(headers, line);) {
    const size_t open = line.find('['), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos || line.compare(open, 4, "[Nr]") == 0) continue;
    std::istringstream fields(line.substr(close + 1));
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() < 8) continue;  // the null section: no name
    const std::string flags = f.size() >= 9 ? f[6] : "";
    ReadelfView::Section& sec = view.sections[std::stoul(line.substr(open + 1, close - open - 1))];
    sec.name = f[0];
    sec.address = std::stoull(f[2], nullptr, 16);
    sec.size = std::stoull(f[4], nullptr, 16);
    sec.disassembled = flags.find('X') != std::string::npos && f[1] != "NOBITS" && sec.size > 0;
  }
  std::istringstream symbols(OutputOf({kReadelf, "-s", "-W", path}));
  std::vector<ReadelfView::Symbol>* table = nullptr;
  for (std::string line; std::getline(symbols, line);) {
    if (line.rfind("Symbol table '", 0) == 0) {
      table = &view.tables[line.substr(14, line.find('\'', 14) - 14)];
      continue;
    }
    std::istringstream fields(line);
    std::string num, value, size, type, bind, vis, ndx, name;
    if (table == nullptr || !(fields >> num >> value >> size >> type >> bind >> vis >> ndx) || num == "0:" ||
        num.find_first_not_of("0123456789:") != std::string::npos) {
      continue;  // the column titles, the null symbol
    }
    fields >> name;  // a dynamic symbol's version follows its name after '@'
    table->push_back({std::stoull(value, nullptr, 16), type, ndx, name.substr(0, name.find('@'))});
  }
  return view;
}

// Every cut point is a function symbol strictly inside a disassembled section
// (not one whose stubs objdump labels itself), in that section, alone at its
// address in the table objdump labels from; and every such symbol is a cut point.
TEST_P(SegmentsOfEveryElf, CutPointsAreTheFunctionsAloneAtTheirAddressInsideCode) {
  if (access(kReadelf, X_OK) != 0) GTEST_SKIP() << "needs " << kReadelf;
  const std::string& path = GetParam();
  disasm::CutPoints cuts;
  std::string why;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  const bool found = disasm::FindCutPoints(fd, cuts, why);
  close(fd);
  if (!found) {
    EXPECT_FALSE(why.empty());
    return;  // not split at all: the listing tests see one objdump's bytes
  }
  const ReadelfView view = Readelf(path);
  ASSERT_FALSE(view.sections.empty());
  const auto symtab = view.tables.find(".symtab");
  const std::vector<ReadelfView::Symbol>& symbols =
      symtab != view.tables.end() && !symtab->second.empty() ? symtab->second : view.tables.at(".dynsym");
  std::map<uint64_t, int> atAddress;
  for (const auto& sym : symbols) ++atAddress[sym.value];

  std::vector<disasm::CutPoint> expected;
  uint64_t codeBefore = 0;
  std::map<unsigned long, uint64_t> codeBeforeSection;
  for (const auto& [index, sec] : view.sections) {
    if (!sec.disassembled) continue;
    codeBeforeSection[index] = codeBefore;
    codeBefore += sec.size;
  }
  EXPECT_EQ(cuts.codeBytes, codeBefore);
  for (const auto& sym : symbols) {
    if (sym.type != "FUNC" || sym.name.empty() || atAddress[sym.value] != 1 ||
        sym.ndx.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const auto found = view.sections.find(std::stoul(sym.ndx));
    if (found == view.sections.end()) continue;
    const ReadelfView::Section& sec = found->second;
    if (!sec.disassembled || sec.name == ".glink" || sec.name == ".plt" || sec.name == ".iplt" ||
        sym.value <= sec.address || sym.value >= sec.address + sec.size) {
      continue;
    }
    expected.push_back({sym.value, sec.name, sym.name, codeBeforeSection[found->first] + (sym.value - sec.address)});
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const disasm::CutPoint& a, const disasm::CutPoint& b) { return a.address < b.address; });
  ASSERT_EQ(cuts.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].symbol);
    EXPECT_EQ(cuts.points[i].address, expected[i].address);
    EXPECT_EQ(cuts.points[i].section, expected[i].section);
    EXPECT_EQ(cuts.points[i].symbol, expected[i].symbol);
    EXPECT_EQ(cuts.points[i].codeBefore, expected[i].codeBefore);
  }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::to_string(info.index) + "_" + fs::path(info.param).filename().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Reachable, SegmentsOfEveryElf, ::testing::ValuesIn(ReachableElfs()), TestName);

constexpr char kLibc[] = "/usr/powerpc-linux-gnu/lib/libc.so.6";

TEST(ObjdumpSegments, TheCLibraryIsSplitAndFilesNotCertainToSplitAreNot) {
  if (access(kObjdump, X_OK) != 0 || access(kLibc, R_OK) != 0) GTEST_SKIP() << "needs " << kObjdump << " and " << kLibc;
  // Split for real at every count the listing tests join (a fallback to one objdump
  // would give the same bytes there too).
  for (int segments : {2, 7, 16}) {
    std::string listing;
    EXPECT_EQ(InSegments(kLibc, segments, listing), SegmentOutcome::Written) << segments << " segments";
  }
  struct Case {
    const char* what;
    std::string path;
    SegmentPlan plan;
  } cases[] = {
      {"one segment", kLibc, {1, 0}},
      {"less code than splitting pays for", kLibc, {8, 1u << 30}},
      {"a small program by default", TEST_DIR "/analysis/fixtures/calls", disasm::DefaultSegmentPlan()},
      {"not an ELF file", TEST_DIR "/analysis/fixtures/calls.c", {8, 0}},
      {"a path objdump could take for an option", "-d", {8, 0}},
      {"another machine's executable", "/bin/true", {8, 0}},
#ifdef STRIPPED_STATIC_PATH
      {"no symbols", STRIPPED_STATIC_PATH, {8, 0}},
      {"a relocatable object, every section at address 0", RELOCATABLE_OBJECT_PATH, {8, 0}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int out = memfd_create("segments", MFD_CLOEXEC);
    int error = 0;
    std::string why;
    EXPECT_EQ(disasm::DisassembleInSegments(c.path, out, c.plan, error, why), SegmentOutcome::NotSplit);
    EXPECT_EQ(Contents(out), "");
    EXPECT_FALSE(why.empty());
    close(out);
  }
}

// The memory available bounds the segments (each objdump holds about the whole
// code), read from /proc/meminfo and the cgroup's memory.max and memory.current.
TEST(ObjdumpSegments, AsManySegmentsAsTheMemoryAvailableHoldsAndNoMore) {
  constexpr uint64_t MiB = 1 << 20;
  const struct {
    int wanted;
    uint64_t code, memory;
    int segments;
  } cases[] = {
      {15, 1024 * MiB, 6144 * MiB, 3},  // a 1 GiB .text in a 6 GiB limit
      {15, 256 * MiB, 64 * 1024 * MiB, 15},
      {8, 1024 * MiB, 1024 * MiB, 1},
      {8, 1024 * MiB, 0, 8},  // nothing known
  };
  for (const auto& c : cases) EXPECT_EQ(disasm::SegmentsForMemory(c.wanted, c.code, c.memory), c.segments);
  EXPECT_EQ(platform::MemAvailableOf("MemTotal:  1000 kB\nMemFree:  10 kB\nMemAvailable:    2048 kB\n"), 2048u * 1024);
  EXPECT_EQ(platform::MemAvailableOf("MemTotal:  1000 kB\n"), 0u);
  EXPECT_EQ(platform::CgroupRoom("6442450944\n", "1073741824\n"), 5368709120u);
  EXPECT_EQ(platform::CgroupRoom("max\n", "1073741824\n"), UINT64_MAX);
  EXPECT_EQ(platform::CgroupRoom("100\n", "200\n"), 0u);
}

// A stand-in objdump on PATH that runs the real one but, as FAULT says, claims
// another version, fails a segment, prints a message in a segment, or changes the
// section header of a segment; or, with TOUCH, changes the executable's
// modification time as a rewrite in place would.
TEST(ObjdumpSegments, WhenAnySegmentIsNotAsExpectedNothingIsWritten) {
  if (access(kObjdump, X_OK) != 0 || access(kLibc, R_OK) != 0) GTEST_SKIP() << "needs " << kObjdump << " and " << kLibc;
  Scratch scratch("tamberlisk-segments");
  ASSERT_FALSE(scratch.dir.empty());
  const std::string standIn = scratch.dir + "/powerpc-linux-gnu-objdump";
  std::ofstream(standIn) << "#!/bin/sh\n"
                            "case \"$FAULT $*\" in\n"
                            "  version*--version*) echo 'GNU objdump (GNU Binutils) 2.99'; exit 0 ;;\n"
                            "  fail*--start-address*) exit 1 ;;\n"
                            "  message*--start-address*) echo 'objdump: warning: odd' >&2 ;;\n"
                            "  header*--start-address*) exec " << kObjdump << " \"$@\" | sed 's/^Disassembly of/Listing of/' ;;\n"
                            "  late*--start-address*) exec " << kObjdump << " \"$@\" | sed '1,8s/^\\(0[0-9a-f]*\\) </\\1 <x/' ;;\n"
                            "esac\n"
                            "case \"$*\" in *--start-address*) [ -n \"$TOUCH\" ] && touch -d '2001-01-01' \"$TOUCH\" ;; esac\n"
                            "exec " << kObjdump << " \"$@\"\n";
  fs::permissions(standIn, fs::perms::owner_all);
  scratch.SetEnv("PATH", scratch.dir + ":/usr/bin:/bin");
  for (const char* fault : {"version", "fail", "message", "header", "late"}) {
    SCOPED_TRACE(fault);
    scratch.SetEnv("FAULT", fault);
    std::string listing;
    EXPECT_EQ(InSegments(kLibc, 4, listing), SegmentOutcome::NotSplit);
    EXPECT_EQ(listing, "");
  }
  // The executable rewritten in place while the segments run.
  const std::string copy = scratch.dir + "/libc.so";
  fs::copy_file(kLibc, copy);
  scratch.SetEnv("FAULT", "none");
  scratch.SetEnv("TOUCH", copy);
  std::string touched;
  EXPECT_EQ(InSegments(copy, 4, touched), SegmentOutcome::NotSplit);
  EXPECT_EQ(touched, "");
  scratch.UnsetEnv("TOUCH");
  // The stand-in itself, without a fault, splits as the real one does.
  scratch.SetEnv("FAULT", "none");
  std::string listing;
  EXPECT_EQ(InSegments(kLibc, 4, listing), SegmentOutcome::Written);
}

// The executable cut short and written again (cp over it) while its cut points are
// read: every reading ends, with the cut points or with false, and none ends the
// process (a mapping of the file would, with SIGBUS).
TEST(ObjdumpSegments, AnExecutableRewrittenInPlaceWhileItsCutPointsAreReadEndsNoRun) {
  if (access(kLibc, R_OK) != 0) GTEST_SKIP() << "needs " << kLibc;
  Scratch scratch("tamberlisk-segments");
  ASSERT_FALSE(scratch.dir.empty());
  const std::string copy = scratch.dir + "/libc.so";
  fs::copy_file(kLibc, copy);
  std::ifstream in(kLibc, std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::atomic<bool> done{false};
  std::thread rewriter([&] {
    while (!done) {
      std::ofstream(copy, std::ios::binary | std::ios::trunc).write(contents.data(), 4096);
      std::ofstream(copy, std::ios::binary | std::ios::trunc).write(contents.data(), contents.size());
    }
  });
  int found = 0;
  for (int i = 0; i < 200; ++i) {
    const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    disasm::CutPoints points;
    std::string why;
    found += disasm::FindCutPoints(fd, points, why) ? 1 : 0;
    close(fd);
  }
  done = true;
  rewriter.join();
  const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
  disasm::CutPoints points;
  std::string why;
  EXPECT_TRUE(disasm::FindCutPoints(fd, points, why)) << why;  // whole again
  close(fd);
  std::cout << found << " of 200 readings found the cut points\n";
}

// Another build renamed into the executable's place after the first segment:
// every segment still reads the file that was there when the run began, and the
// listing is that file's, as one objdump writes it, under the name it was given.
TEST(ObjdumpSegments, AFileRenamedIntoPlaceMeanwhileIsNotRead) {
  constexpr char kOther[] = "/usr/powerpc-linux-gnu/lib/libm.so.6";
  if (access(kObjdump, X_OK) != 0 || access(kLibc, R_OK) != 0 || access(kOther, R_OK) != 0)
    GTEST_SKIP() << "needs " << kObjdump << ", " << kLibc << " and " << kOther;
  Scratch scratch("tamberlisk-segments");
  ASSERT_FALSE(scratch.dir.empty());
  const std::string exe = scratch.dir + "/build.elf", other = scratch.dir + "/next.elf";
  fs::copy_file(kLibc, exe);
  fs::copy_file(kOther, other);
  const std::string one = OneObjdump(exe);
  const std::string standIn = scratch.dir + "/powerpc-linux-gnu-objdump";
  std::ofstream(standIn) << "#!/bin/sh\n"
                            "case \"$*\" in *--start-address*) mv \"" << other << "\" \"" << exe << "\" 2>/dev/null ;; esac\n"
                            "exec " << kObjdump << " \"$@\"\n";
  fs::permissions(standIn, fs::perms::owner_all);
  scratch.SetEnv("PATH", scratch.dir + ":/usr/bin:/bin");
  std::string listing;
  EXPECT_EQ(InSegments(exe, 4, listing), SegmentOutcome::Written);
  EXPECT_FALSE(fs::exists(other)) << "the stand-in renamed the other build into place";
  EXPECT_TRUE(listing == one) << "first difference at byte "
                              << std::mismatch(listing.begin(), listing.end(), one.begin(), one.end()).first -
                                     listing.begin();
}

}  // namespace
