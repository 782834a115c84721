// The command objdump: the launch's own command line is exactly the one that may
// run in segments, and through SystemTags it does; how each listing was made,
// or why it was left to one objdump, reaches the registered note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "disasm/objdump_command.h"
#include "launch/disasm_command.h"
#include "platform/command_line.h"
#include "platform/dos.h"
#include "tests/support/scratch.h"

namespace {

// Works on the objdump command at two levels. The first test only builds and parses command texts,
// so it needs no objdump installed. The fixture then runs the same built text through SystemTags,
// with a callback registered that collects one note per listing, and the last test reads those
// notes in the order of its runs.
constexpr char kObjdump[] = "/usr/bin/powerpc-linux-gnu-objdump";
constexpr char kLibc[] = "/usr/powerpc-linux-gnu/lib/libc.so.6";

// A parse failure is recorded but does not stop the caller, because a function returning a value
// can't use ASSERT.
platform::CommandLine Parsed(const std::string& text) {
  platform::CommandLine line;
  std::string error;
  EXPECT_TRUE(platform::ParseCommandLine(text, line, error)) << text << ": " << error;
  return line;
}

TEST(ObjdumpCommand, TheLaunchsCommandLineIsTheOneThatMayRunInSegments) {
  // Spaces, quotes, a tab, wildcards, a leading dash and a volume prefix must all survive quoting
  // and parsing, or the parsed line would differ from the expected one.
  for (const char* path : {"prog", "/my dir/a b", "say \"hi\"", "**.exe", "-x.exe", "RAM:prog", "tab\there"}) {
    SCOPED_TRACE(path);
    char text[kCommandSize];
    ASSERT_EQ(BuildDisasmCommand(text, sizeof text, path), 1);
    const platform::CommandLine line = Parsed(text);
    EXPECT_EQ(line, disasm::DisassemblyCommand(path, kListingPath));
    EXPECT_TRUE(disasm::IsDisassembly(line));
  }
  // Any other objdump command runs as it says.
  for (const char* text : {"objdump -d prog >>RAM:dump.asm", "objdump -d prog <in >RAM:dump.asm", "objdump -d prog",
                           "objdump -d -x >RAM:dump.asm", "objdump -D prog >RAM:dump.asm",
                           "objdump -d prog more >RAM:dump.asm", "other -d prog >RAM:dump.asm"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(disasm::IsDisassembly(Parsed(text)));
  }
}

class ObjdumpCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir.empty());
    scratch.SetEnv("XDG_RUNTIME_DIR", scratch.dir);
    scratch.KeepEnv("TAMBERLISK_THREADS");
    // The callback holds this fixture's address, so it must not stay registered after the test;
    // TearDown registers again without it.
    disasm::RegisterObjdump([this](const std::string& how) { notes.push_back(how); });
  }
  void TearDown() override { disasm::RegisterObjdump(); }

  // Runs the launch's command line for `path`; its status.
  LONG Disassemble(const char* path) {
    char text[kCommandSize];
    EXPECT_EQ(BuildDisasmCommand(text, sizeof text, path), 1);
    // With SYS_Asynch FALSE the call waits for the command, so the result is its status.
    return IDOS->SystemTags(text, NP_Name, "Disassembling:", SYS_Asynch, FALSE, NP_CloseError, TRUE, TAG_DONE);
  }

  Scratch scratch{"tamberlisk-objdump-command"};
  std::vector<std::string> notes;
};

TEST_F(ObjdumpCommandTest, TheLaunchsCommandLineIsSplitOrSaysWhyNot) {
  if (access(kObjdump, X_OK) != 0 || access(kLibc, R_OK) != 0) GTEST_SKIP() << "needs " << kObjdump << " and " << kLibc;
  scratch.SetEnv("TAMBERLISK_THREADS", "4");
  EXPECT_EQ(Disassemble(kLibc), 0);
  EXPECT_EQ(Disassemble(TEST_DIR "/analysis/fixtures/calls"), 0);
  scratch.SetEnv("TAMBERLISK_THREADS", "1");
  EXPECT_EQ(Disassemble(kLibc), 0);
  // Stops here on a wrong count, since the lines below index the notes.
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "the listing made in segments");
  EXPECT_EQ(notes[1].rfind("one objdump makes the listing: ", 0), 0u) << notes[1];
  // Only the fixed words are compared, leaving the byte figures free to change.
  EXPECT_NE(notes[1].find("bytes of code, fewer than"), std::string::npos) << notes[1];
  // The same library that was split with four threads is left whole with one.
  EXPECT_EQ(notes[2], "one objdump makes the listing: one segment wanted");
}

}  // namespace
