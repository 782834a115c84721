// The program's command line: the options with an effect and the file it names.
#include "frontend/program_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "tests/support/capture_stdout.h"

namespace {

// Takes the arguments by value because the parser gets writable pointers into this copy. The
// program name goes in before any pointer is taken, since an insert can move the strings and leave
// earlier pointers dangling.
ProgramOptions Read(std::vector<std::string> args) {
  args.insert(args.begin(), "tamberlisk");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // The closing null mirrors what main receives; it is left out of the count, which comes from
  // args.
  argv.push_back(nullptr);
  return ReadProgramOptions(static_cast<int>(args.size()), argv.data());
}

TEST(ProgramOptions, TheOptionsAndTheFile) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string here = cwd;
  // Relative names are expected under the current directory and absolute ones unchanged. With two
  // names the first is kept, an unknown option is passed over, and after "--" even "--stackr" is a
  // file name.
  const struct {
    std::vector<std::string> args;
    bool stackr, demangle, help, version;
    std::string file;
  } cases[] = {
      {{}, false, false, false, false, ""},
      {{"--stackr", "--demangle"}, true, true, false, false, ""},
      {{"/bin/prog"}, false, false, false, false, "/bin/prog"},
      {{"prog", "other"}, false, false, false, false, here + "/prog"},
      {{"--no-such-option", "--stackr", "sub/prog"}, true, false, false, false, here + "/sub/prog"},
      {{"--", "--stackr"}, false, false, false, false, here + "/--stackr"},
      {{"--help"}, false, false, true, false, ""},
      {{"--version", ""}, false, false, false, true, ""},
  };
  for (const auto& c : cases) {
    const ProgramOptions o = Read(c.args);
    const std::string trace = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(o.stackr, c.stackr) << trace;
    EXPECT_EQ(o.demangle, c.demangle) << trace;
    EXPECT_EQ(o.help, c.help) << trace;
    EXPECT_EQ(o.version, c.version) << trace;
    EXPECT_EQ(o.file, c.file) << trace;
  }
}

TEST(ProgramOptions, HelpAndVersionPrintAndEndWithoutAWindow) {
  for (const char* option : {"--help", "--version"}) {
    char name[] = "tamberlisk";
    std::string arg = option;
    char* argv[] = {name, arg.data(), nullptr};
    // Starts at -1 so that the 0 checked below can only come from the call.
    int status = -1;
    const std::string out = CaptureStdout([&] { status = TamberliskMain(2, argv); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, arg == "--help" ? kProgramUsage : kProgramVersion);
    EXPECT_EQ(window, nullptr);
  }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(std::string(kProgramVersion).rfind("tamberlisk ", 0), 0u);
}

}  // namespace
