// The shell's command-line syntax: words, quoting, escapes and redirections.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

// Parses command lines into words, an input file, an output file and an append flag, and compares
// them with a table. Each result then goes through FormatCommandLine and is parsed again. The two
// parsed values are compared and not the texts, because spacing and overridden redirections are
// lost on the way. The second test holds the lines that must be refused.
TEST(CommandLineTest, SplitsWordsAndRedirections) {
  // A quote opens a quoted word only at the word's start, and its closing quote ends the word, so
  // "ab"cd gives two words. The star escapes only inside quotes, and before a letter such as q it
  // stays as it is. When output is redirected twice the last one counts, append flag included.
  struct Case {
    const char* line;
    std::vector<std::string> words;
    std::string input, output;
    bool append;
  } cases[] = {
      {"objdump -d \"/a b/c\" >RAM:dump.asm", {"objdump", "-d", "/a b/c"}, "", "RAM:dump.asm", false},
      {"  cmd   a\tb \n c  ", {"cmd", "a", "b", "c"}, "", "", false},
      {"cmd \"a*\"b\" \"x**y\" \"*N*n\" \"*E*e\" \"p*q\"", {"cmd", "a\"b", "x*y", "\n\n", "\x1b\x1b", "p*q"}, "", "", false},
      {"cmd \"\"", {"cmd", ""}, "", "", false},
      {"cmd a\"b c*d", {"cmd", "a\"b", "c*d"}, "", "", false},
      {"cmd \"ab\"cd", {"cmd", "ab", "cd"}, "", "", false},
      {"\"my cmd\" x", {"my cmd", "x"}, "", "", false},
      {"cmd >>log <in arg", {"cmd", "arg"}, "in", "log", true},
      {"cmd > \"RAM:my file\"", {"cmd"}, "", "RAM:my file", false},
      {"cmd >a >>b", {"cmd"}, "", "b", true},
      {"cmd \">not\" a>b", {"cmd", ">not", "a>b"}, "", "", false},
      {"cmd $(rm -rf x) ; `ls` | &", {"cmd", "$(rm", "-rf", "x)", ";", "`ls`", "|", "&"}, "", "", false},
      {"cmd \"a;b|c&d$(x)`y`\n'z'\"", {"cmd", "a;b|c&d$(x)`y`\n'z'"}, "", "", false},
      {"cmd \"\" \"-a b\" \"*\"x\" <\"i n\" >\">o\"", {"cmd", "", "-a b", "\"x"}, "i n", ">o", false},
      {"", {}, "", "", false},
      {"   ", {}, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    platform::CommandLine line;
    std::string error;
    ASSERT_TRUE(platform::ParseCommandLine(c.line, line, error)) << error;
    EXPECT_EQ(line.words, c.words);
    EXPECT_EQ(line.input, c.input);
    EXPECT_EQ(line.output, c.output);
    EXPECT_EQ(line.append, c.append);
    // Written out again, the line reads back the same.
    const std::string text = platform::FormatCommandLine(line);
    platform::CommandLine again;
    ASSERT_TRUE(platform::ParseCommandLine(text, again, error)) << text << ": " << error;
    EXPECT_EQ(again, line) << text;
  }
}

TEST(CommandLineTest, RejectsUnterminatedQuotesAndMissingFileNames) {
  // In the second case the star escapes the closing quote, so the word never ends. An empty quoted
  // name after < counts as missing, though "" is accepted as an ordinary word.
  struct Case {
    const char* line;
    const char* message;  // a piece of the error
  } cases[] = {
      {"cmd \"abc", "quote"}, {"cmd \"abc*\"", "quote"}, {"cmd >", "after >"},      {"cmd >  ", "after >"},
      {"cmd <\"\"", "after <"}, {"cmd >>", "after >>"},     {"\"", "quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    platform::CommandLine line;
    // The old text holds none of the expected pieces, so a match shows that the failing call wrote
    // its own message.
    std::string error = "left from an earlier call";
    EXPECT_FALSE(platform::ParseCommandLine(c.line, line, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
