// The disassembler launch and whole runs of the program: the requester's
// joining, the command line's quoting as a stand-in objdump receives it, what
// each failure prints, and how a run ends after each outcome.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_lock.h"
#include "platform/testing.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/capture_stdout.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for objdump, found on PATH under the PowerPC objdump's name: it
// records its arguments (NUL-separated), prints a listing and exits with a
// status, all as the test asks.
class LaunchTest : public FrontendTest {
 public:
  void SetUp() override {
    FrontendTest::SetUp();
    ASSERT_FALSE(scratch.dir.empty());
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "run");
    argsFile = dir / "args";
    listing = dir / "listing.asm";
    const fs::path standIn = dir / "bin" / "powerpc-linux-gnu-objdump";
    std::ofstream(standIn) << "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$STANDIN_ARGS\"\n"
                              "[ -f \"$STANDIN_LISTING\" ] && /bin/cat \"$STANDIN_LISTING\"\n"
                              // Whether someone holds the lock file STANDIN_LOCK names.
                              "if [ -n \"$STANDIN_LOCK\" ]; then\n"
                              "  if flock -n \"$STANDIN_LOCK\" true; then echo free; else echo held; fi > \"$STANDIN_ARGS.lock\"\n"
                              "fi\n"
                              "exit \"${STANDIN_STATUS:-0}\"\n";
    fs::permissions(standIn, fs::perms::owner_all);
    scratch.SetEnv("PATH", (dir / "bin").string() + ":" + basePath);
    scratch.SetEnv("XDG_RUNTIME_DIR", (dir / "run").string());
    scratch.SetEnv("STANDIN_ARGS", argsFile.string());
    scratch.SetEnv("STANDIN_LISTING", listing.string());
    scratch.SetEnv("STANDIN_STATUS", "0");
    scratch.KeepEnv("STANDIN_LOCK");
  }
  // Leaves the scratch folder empty and STANDIN_LOCK unset, so that a test may
  // start again from SetUp.
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry.path(), ignored);
    unsetenv("STANDIN_LOCK");
    FrontendTest::TearDown();
  }
  std::vector<std::string> StandInArgs() const {
    std::vector<std::string> args;
    std::string all = ReadFile(argsFile);
    for (std::size_t start = 0; start < all.size();) {
      const std::size_t end = all.find('\0', start);
      args.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }
  fs::path RamListing() const { return dir / "run" / "tamberlisk-ram" / "dump.asm"; }
  // A file of `size` bytes that begins like an ELF file of this class (1: 32-bit)
  // and machine (20: PowerPC), big-endian.
  std::string ElfFile(const char* name, int elfClass, int machine, std::size_t size = 52) const {
    std::string head(size, '\0');
    head.replace(0, 4, "\x7f" "ELF");
    if (size > 19) {
      head[4] = static_cast<char>(elfClass);
      head[5] = 2;
      head[6] = 1;
      head[17] = 2;  // an executable
      head[19] = static_cast<char>(machine);
    }
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << head;
    return path.string();
  }
  // The RAM directory as a run makes it: private to this user.
  void MakeRamDirectory() const {
    fs::create_directories(RamListing().parent_path());
    fs::permissions(RamListing().parent_path(), fs::perms::owner_all);
  }
  // DoDisasm with the window open, its console output in `console`.
  DisasmOutcome Launch() {
    EXPECT_EQ(MyOpenWin("Tamberlisk", 800, 600), 1);
    DisasmOutcome outcome = DisasmOutcome::Failed;
    console = CaptureStdout([&] { outcome = DoDisasm(); });
    EXPECT_STREQ(P.fileName, "RAM:dump.asm");
    return outcome;
  }
  // The whole program, its console output in `console`.
  int Run() {
    char name[] = "tamberlisk";
    char extra[] = "--no-such-option";
    char* argv[] = {name, extra, nullptr};
    int status = -1;
    console = CaptureStdout([&] { status = TamberliskMain(2, argv); });
    return status;
  }

  fs::path argsFile, listing;
  const std::string basePath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  Scratch scratch{"tamberlisk-launch"};
  const fs::path dir{scratch.dir};
  std::string console;
};

TEST(JoinDrawerFileTest, JoinsAsTheRequesterDoes) {
  struct Case {
    const char *drawer, *file, *path;
  };
  const Case cases[] = {
      {"Work:", "prog", "Work:prog"},      {"Work:bin", "prog", "Work:bin/prog"}, {"", "prog", "prog"},
      {"Work:bin", "", "Work:bin/"},       {"Work:bin/", "prog", "Work:bin//prog"},
  };
  for (const Case& c : cases) {
    char dst[kPathSize] = "old";
    EXPECT_EQ(JoinDrawerFile(dst, sizeof dst, c.drawer, c.file), FileChoice::Chosen);
    EXPECT_STREQ(dst, c.path);
  }
  char small[8] = "old";
  EXPECT_EQ(JoinDrawerFile(small, sizeof small, "Work:", "program"), FileChoice::TooLong);
  EXPECT_STREQ(small, "old");
}

TEST(BuildDisasmCommandTest, QuotesThePathAsOneWord) {
  struct Case {
    const char *path, *line;
  };
  const Case cases[] = {
      {"prog", "objdump -d \"prog\" >RAM:dump.asm"},
      {"my dir/a b", "objdump -d \"my dir/a b\" >RAM:dump.asm"},
      {"say \"hi\"", "objdump -d \"say *\"hi*\"\" >RAM:dump.asm"},
      {"*.exe", "objdump -d \"**.exe\" >RAM:dump.asm"},
      {"$(x);`y` >z", "objdump -d \"$(x);`y` >z\" >RAM:dump.asm"},
      {"-x.exe", "objdump -d \"./-x.exe\" >RAM:dump.asm"},
      {"a-b", "objdump -d \"a-b\" >RAM:dump.asm"},
  };
  for (const Case& c : cases) {
    char line[kCommandSize];
    EXPECT_EQ(BuildDisasmCommand(line, sizeof line, c.path), 1);
    EXPECT_STREQ(line, c.line);
  }
  // The longest path that fits its buffer, all escapes, still fits the line.
  const std::string worst(kPathSize - 1, '"');
  char line[kCommandSize];
  EXPECT_EQ(BuildDisasmCommand(line, sizeof line, worst.c_str()), 1);
  // A buffer of exactly the line's length has no room for its NUL: refused,
  // and nothing written past it.
  const std::string prog = "objdump -d \"prog\" >RAM:dump.asm";
  for (std::size_t size : {std::size_t{16}, prog.size(), prog.size() + 1}) {
    SCOPED_TRACE(size);
    std::string buffer(size + 8, '#');
    EXPECT_EQ(BuildDisasmCommand(buffer.data(), size, "prog"), size > prog.size() ? 1 : 0);
    EXPECT_STREQ(buffer.c_str(), size > prog.size() ? prog.c_str() : "");
    EXPECT_EQ(buffer.substr(size), std::string(8, '#'));
  }
}

TEST_F(LaunchTest, APathWithBlanksQuotesAndAsterisksReachesObjdumpUnchanged) {
  const std::string path = (dir / "my files" / "a \"quoted\" *name* $(x);`y`").string();
  std::ofstream(listing) << "listing text\n";
  MakeRamDirectory();
  std::ofstream(RamListing()) << "an older, longer listing left by an earlier run\n";
  display->AnswerFileRequest(path);
  EXPECT_EQ(Launch(), DisasmOutcome::Done);
  // The launch hands the listing over with its lock still held: no other run may
  // replace the listing until the analysis has read it and given the lock up.
  platform::FileLock other;
  std::string error;
  EXPECT_EQ(platform::TakeFileLock(kListingLockPath, false, other, error), platform::LockOutcome::Busy) << error;
  ReleaseListing();
  EXPECT_EQ(platform::TakeFileLock(kListingLockPath, false, other, error), platform::LockOutcome::Taken) << error;
  platform::ReleaseFileLock(other);
  EXPECT_EQ(StandInArgs(), (std::vector<std::string>{"-d", path}));
  EXPECT_EQ(console, "DISASSEMBLING, PLEASE WAIT ...\n");
  EXPECT_EQ(ReadFile(RamListing()), "listing text\n");
  ASSERT_EQ(display->FileRequests().size(), 1u);
  EXPECT_EQ(display->FileRequests()[0].title, "File to dissasemble");
  EXPECT_TRUE(display->FileRequests()[0].patterns);
  EXPECT_EQ(platform::HeldResources().aslRequests, 0);
}

TEST_F(LaunchTest, EachFailureEndsWithOneLineAndCancelRunsNothing) {
  struct Case {
    const char* what;
    void (*prepare)(LaunchTest&);
    DisasmOutcome outcome;
    const char* console;
    bool ran;
  };
  const Case cases[] = {
      {"objdump fails", [](LaunchTest& t) {
         setenv("STANDIN_STATUS", "1", 1);
         t.display->AnswerFileRequest("/not/an/executable");
       }, DisasmOutcome::Failed, "DISASSEMBLING, PLEASE WAIT ...\nCant disassemble, objdump failed !!\n", true},
      {"no objdump", [](LaunchTest& t) {
         setenv("PATH", (t.dir / "run").c_str(), 1);
         t.display->AnswerFileRequest("/not/an/executable");
       }, DisasmOutcome::Failed, "DISASSEMBLING, PLEASE WAIT ...\nCant run objdump !!\n", false},
      {"a PowerPC executable", [](LaunchTest& t) { t.display->AnswerFileRequest(t.ElfFile("ppc", 1, 20)); },
       DisasmOutcome::Done, "DISASSEMBLING, PLEASE WAIT ...\n", true},
      {"another machine's executable", [](LaunchTest& t) { t.display->AnswerFileRequest(t.ElfFile("x86", 1, 3)); },
       DisasmOutcome::Failed, "Not a PowerPC executable !!\n", false},
      {"a 64-bit ELF", [](LaunchTest& t) { t.display->AnswerFileRequest(t.ElfFile("ppc64", 2, 20)); },
       DisasmOutcome::Failed, "Not a PowerPC executable !!\n", false},
      {"a truncated ELF header", [](LaunchTest& t) { t.display->AnswerFileRequest(t.ElfFile("cut", 1, 20, 40)); },
       DisasmOutcome::Failed, "Not a PowerPC executable !!\n", false},
      {"the RAM directory open to others", [](LaunchTest& t) {
         t.MakeRamDirectory();
         fs::permissions(t.RamListing().parent_path(), fs::perms::others_exec, fs::perm_options::add);
         t.display->AnswerFileRequest("/not/an/executable");
       }, DisasmOutcome::Failed, "RAM: RAMDIR refused: open to other users\n", false},
      {"the listing not written", [](LaunchTest& t) {
         std::ofstream(t.listing) << "listing text\n";
         platform::FailOutputWrite(1);
         t.display->AnswerFileRequest("/not/an/executable");
       }, DisasmOutcome::Failed, "DISASSEMBLING, PLEASE WAIT ...\nCant write RAM:dump.asm (disk full) !!\n", true},
      {"path too long", [](LaunchTest& t) { t.display->AnswerFileRequest("/" + std::string(kPathSize, 'a')); },
       DisasmOutcome::Failed, "Path too long !!\n", false},
      {"cancelled", [](LaunchTest& t) { t.display->CancelFileRequest(); }, DisasmOutcome::Cancelled, "", false},
      {"no requester", [](LaunchTest&) { platform::FailAslRequest(); }, DisasmOutcome::Cancelled, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare(*this);
    EXPECT_EQ(Launch(), c.outcome);
    std::string expected = c.console;
    if (const std::size_t at = expected.find("RAMDIR"); at != std::string::npos)
      expected.replace(at, 6, RamListing().parent_path().string());
    EXPECT_EQ(console, expected);
    EXPECT_EQ(fs::exists(argsFile), c.ran);
    // A failed run leaves no listing that could pass for its own, and no lock.
    if (expected.find("Cant write") != std::string::npos) {
      EXPECT_FALSE(fs::exists(RamListing()));
    }
    ReleaseListing();
    platform::ResetFaults();
  }
}

TEST_F(LaunchTest, ObjdumpGetsThePathOnTheHost) {
  MakeRamDirectory();
  const fs::path onRam = RamListing().parent_path() / "prog";
  std::ofstream(onRam) << "not looked into";
  struct Case {
    std::string chosen, objdumpGets;
  } cases[] = {
      {"RAM:prog", onRam.string()},     // the volume resolved for the disassembler too
      {"/tamberlisk-none", "/tamberlisk-none"},  // a file in the root directory: no doubled slash
      {"relative/prog", "relative/prog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    display->AnswerFileRequest(c.chosen);
    EXPECT_EQ(Launch(), DisasmOutcome::Done) << console;
    ReleaseListing();
    MyCloseWin();
    EXPECT_EQ(StandInArgs(), (std::vector<std::string>{"-d", c.objdumpGets}));
  }
}

// With the program's debug switch on, the console tells the command line and
// why the listing was left to one objdump; without it, neither.
TEST_F(LaunchTest, TheDebugSwitchTellsWhyTheListingWasNotSplit) {
  std::ofstream(listing) << "listing text\n";
  const std::string prog = ElfFile("prog", 1, 20);
  for (int32_t on : {1, 0}) {
    SCOPED_TRACE(on);
    debug = on;
    display->AnswerFileRequest(prog);
    const DisasmOutcome outcome = Launch();
    debug = 0;
    EXPECT_EQ(outcome, DisasmOutcome::Done) << console;
    ReleaseListing();
    MyCloseWin();
    const std::size_t told = console.find("Disassembly: one objdump makes the listing: ");
    if (on) {
      EXPECT_NE(console.find("SystemTags <objdump -d \"" + prog + "\" >RAM:dump.asm>\n"), std::string::npos) << console;
      ASSERT_NE(told, std::string::npos) << console;
      EXPECT_GT(console.find('\n', told), told + 44) << "a reason follows: " << console;
    } else {
      EXPECT_EQ(console, "DISASSEMBLING, PLEASE WAIT ...\n");
    }
  }
}

TEST_F(LaunchTest, ACancelledRunEndsCleanlyWithoutAnalysingAnOldListing) {
  MakeRamDirectory();
  std::ofstream(RamListing()) << "00100000 <old>:\n";
  display->CancelFileRequest();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(console, "");
  EXPECT_FALSE(fs::exists(argsFile));
  const platform::Held held = platform::HeldResources();
  EXPECT_EQ(held.windows, 0);
  EXPECT_TRUE(held.libraries.empty());
  EXPECT_EQ(P.funcs, nullptr);
}

TEST_F(LaunchTest, RunsEndWithTheirExitStatus) {
  struct Case {
    const char* what;
    void (*prepare)(LaunchTest&);
    int status;
    const char* console;
  };
  const Case cases[] = {
      {"no window", [](LaunchTest& t) { t.display->SetNoScreen(); }, 1, "Cant open window\n"},
      {"objdump fails", [](LaunchTest& t) {
         setenv("STANDIN_STATUS", "1", 1);
         t.display->AnswerFileRequest("/not/an/executable");
       }, 1, "DISASSEMBLING, PLEASE WAIT ...\nCant disassemble, objdump failed !!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare(*this);
    EXPECT_EQ(Run(), c.status);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(platform::HeldResources().windows, 0);
    EXPECT_TRUE(platform::HeldResources().libraries.empty());
  }
}

// The program's own entry point (never the scripted runner) shows the line that
// ended a failed run in a message window where standard output is no terminal
// (here it is captured); a run that ends well shows none.
TEST_F(LaunchTest, AFailedRunWithoutATerminalShowsItsLineInAMessageWindow) {
  const struct {
    int32_t ownEntryPoint;
    const char* chosen;  // null: the requester is cancelled
    std::vector<std::string> messages;
  } cases[] = {
      {1, "/not/an/executable", {"Tamberlisk: Cant disassemble, objdump failed !!"}},
      {0, "/not/an/executable", {}},
      {1, nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ownEntryPoint);
    TearDown();
    SetUp();
    setenv("STANDIN_STATUS", "1", 1);
    if (c.chosen != nullptr) display->AnswerFileRequest(c.chosen);
    failureWindow = c.ownEntryPoint;
    Run();
    failureWindow = 0;
    EXPECT_EQ(display->Messages(), c.messages);
  }
}

// x shows the lines of the listing the run read, and never those of a listing
// that changed since (another run's).
TEST_F(LaunchTest, TheDisassemblyViewShowsOnlyTheListingThatWasRead) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    TearDown();
    SetUp();
    std::ofstream(listing) << "\nprog:     file format elf32-powerpc\n\n\nDisassembly of section .text:\n\n"
                              "10000400 <main>:\n"
                              "10000400:\t4e 80 00 20 \tblr\n\n"
                              "10000404 <helper>:\n"
                              "10000404:\t4e 80 00 20 \tblr\n";
    display->AnswerFileRequest("/some/prog");
    display->QueueMouseMove(200, 57);  // helper's row
    display->QueueKeyChar('x');
    display->EndBatch();
    display->SetCloseWhenIdle(true);
    std::vector<std::vector<std::string>> texts;
    display->SetPageObserver([&](const platform::WindowModel& m) {
      // Another run's listing takes the place of the one read.
      if (texts.empty() && changed) std::ofstream(RamListing(), std::ios::app) << "10000408 <more>:\n";
      texts.emplace_back();
      for (const platform::ModelText& t : m.texts) texts.back().push_back(t.text);
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(texts.size(), 2u);
    const std::vector<std::string> expected =
        changed ? std::vector<std::string>{"RAM:dump.asm changed since it was read"}
                : std::vector<std::string>{"Line 0/2", "10000404 <helper>:", "10000404:       4e 80 00 20     blr"};
    EXPECT_EQ(texts[1], expected);
  }
}

TEST_F(LaunchTest, AWholeRunShowsTheListAndEndsByTheCloseGadget) {
  std::ofstream(listing) << "\nprog:     file format elf32-powerpc\n\n\nDisassembly of section .text:\n\n"
                            "10000400 <main>:\n"
                            "10000400:\t94 21 ff f0 \tstwu    r1,-16(r1)\n"
                            "10000404:\t48 00 00 0d \tbl      10000410 <helper>\n"
                            "10000408:\t4e 80 00 20 \tblr\n\n"
                            "10000410 <helper>:\n"
                            "10000410:\t4e 80 00 20 \tblr\n";
  display->AnswerFileRequest("/some/prog");
  setenv("STANDIN_LOCK", (RamListing().parent_path() / "dump.lock").c_str(), 1);
  display->QueueClickGadget(15);  // main's row
  display->EndBatch();
  display->SetCloseWhenIdle(true);
  std::vector<std::string> titles;
  FuncsState first{};
  display->SetPageObserver([&](const platform::WindowModel& m) {
    if (titles.empty()) first = P;
    for (const platform::ModelGadget& g : m.gadgets) {
      if (g.gadgetId == 15) titles.push_back(g.label);
    }
  });
  EXPECT_EQ(Run(), 0);
  // The view state the first page was built from; the page set funcsPerPage.
  EXPECT_EQ(first.sorted, 0);
  EXPECT_EQ(first.sortKey, 'O');
  EXPECT_EQ(first.firstGadget, 14);
  EXPECT_EQ(first.funcsPerPage, 27);
  EXPECT_EQ(first.firstFunc, 0);
  EXPECT_EQ(first.callsPerPage, 10);
  EXPECT_EQ(first.firstCall, 0);
  EXPECT_EQ(first.quit, 0);
  EXPECT_EQ(first.mode, 'L');
  EXPECT_EQ(console.rfind("DISASSEMBLING, PLEASE WAIT ...\n<Tamberlisk: RAM:dump.asm >\n", 0), 0u) << console;
  EXPECT_NE(console.find("Found: 2 Functions, 1 Calls\n"), std::string::npos);
  EXPECT_EQ(titles, (std::vector<std::string>{"[0] 10000400", "main (16 bytes)Stack:16"}));
  EXPECT_EQ(platform::HeldResources().windows, 0);
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
  EXPECT_EQ(P.funcs, nullptr);
  // The run held the listing's lock while objdump ran, and gave it up after the analysis.
  EXPECT_EQ(ReadFile(argsFile.string() + ".lock"), "held\n");
  platform::FileLock lock;
  std::string error;
  EXPECT_EQ(platform::TakeFileLock(kListingLockPath, false, lock, error), platform::LockOutcome::Taken) << error;
  platform::ReleaseFileLock(lock);
}

}  // namespace
