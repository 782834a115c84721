// The shell's command-line syntax: words separated by blanks, double-quoted
// words with '*' escapes, and >file, >>file and <file redirections.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct CommandLine {
  std::vector<std::string> words;  // the command name, then its arguments
  std::string input;               // <file, empty when none
  std::string output;              // >file or >>file, empty when none
  bool append = false;             // the output redirection was >>
  bool operator==(const CommandLine&) const = default;
};

// Splits `line` into words and redirections. Blanks (space, tab, newline) end a
// word outside quotes. A word that begins with '"' runs to the next lone '"';
// inside it *" is a double quote, ** an asterisk, *N a newline and *E an escape
// (either case), and any other '*' stands for itself. Outside quotes every
// character but a blank is plain text. A word beginning with '>', '>>' or '<'
// names a redirection file, which may be quoted and may follow after blanks;
// the last redirection of a kind counts. Returns false, with a message in
// `error`, for an unterminated quote or a redirection without a file name.
bool ParseCommandLine(const std::string& line, CommandLine& result, std::string& error);

// `word` in double quotes, with '*' put before every '"' and every '*' it holds:
// ParseCommandLine reads it back as one word, unchanged, whatever it holds.
std::string QuoteWord(const std::string& word);

// The text that ParseCommandLine reads back as `line`: the command name and its
// options (words beginning with '-') plain where they can be, every other word
// quoted, then <file and >file or >>file, each file plain where it can be.
std::string FormatCommandLine(const CommandLine& line);

}  // namespace platform
