// Parser of the shell's command-line syntax.
#include "platform/command_line.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads one word from `pos` on (which is not a blank) into `word`.
bool ReadWord(const std::string& line, std::size_t& pos, std::string& word, std::string& error) {
  word.clear();
  // A quote opens a quoted word only as its first character; in a"b it is plain text.
  if (line[pos] != '"') {
    while (pos < line.size() && !IsBlank(line[pos])) word += line[pos++];
    return true;
  }
  ++pos;
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == '"') return true;
    // An asterisk that ends the line has nothing to escape, so it is kept as text; the loop then
    // ends and the quote is reported as unmatched.
    if (c != '*' || pos == line.size()) {
      word += c;
      continue;
    }
    switch (line[pos]) {
      case '"': word += '"'; ++pos; break;
      case '*': word += '*'; ++pos; break;
      case 'N': case 'n': word += '\n'; ++pos; break;
      case 'E': case 'e': word += '\x1b'; ++pos; break;
      // The character after the asterisk is not consumed here, so the next turn reads it normally:
      // *x stays *x.
      default: word += '*'; break;
    }
  }
  error = "unmatched quote in command line";
  return false;
}

void SkipBlanks(const std::string& line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
}

// Whether `word` reads back unchanged when written without quotes.
bool IsPlainWord(const std::string& word) {
  // An empty word would vanish without quotes, and the three characters have a meaning only at the
  // start of a word, so a>b can stay plain.
  if (word.empty() || word[0] == '"' || word[0] == '>' || word[0] == '<') return false;
  for (char c : word) {
    if (IsBlank(c)) return false;
  }
  return true;
}

std::string PlainOrQuoted(const std::string& word) { return IsPlainWord(word) ? word : QuoteWord(word); }

}  // namespace

bool ParseCommandLine(const std::string& line, CommandLine& result, std::string& error) {
  // Cleared first, so nothing of an earlier parse remains; after a failure it holds what was read
  // before the error.
  result = CommandLine{};
  error.clear();
  std::size_t pos = 0;
  std::string word;
  for (SkipBlanks(line, pos); pos < line.size(); SkipBlanks(line, pos)) {
    if (line[pos] != '>' && line[pos] != '<') {
      if (!ReadWord(line, pos, word, error)) return false;
      result.words.push_back(word);
      continue;
    }
    std::string op(1, line[pos++]);
    // Only the output sign doubles: in <<x the second sign belongs to the file name, <x.
    if (op == ">" && pos < line.size() && line[pos] == '>') op += line[pos++];
    SkipBlanks(line, pos);
    // A quoted empty name is refused as well, because an empty field in CommandLine means no
    // redirection.
    if (pos == line.size() || !ReadWord(line, pos, word, error) || word.empty()) {
      if (error.empty()) error = "no file name after " + op + " in command line";
      return false;
    }
    if (op == "<") {
      result.input = word;
    } else {
      result.output = word;
      // Set along with the name, so in ">>a >b" the later redirection also turns appending off.
      result.append = op == ">>";
    }
  }
  return true;
}

std::string QuoteWord(const std::string& word) {
  std::string quoted = "\"";
  for (char c : word) {
    // For example, a"b*c becomes "a*"b**c". Blanks and newlines need no escape, since ReadWord
    // keeps them inside quotes.
    if (c == '"' || c == '*') quoted += '*';
    quoted += c;
  }
  return quoted + '"';
}

std::string FormatCommandLine(const CommandLine& line) {
  std::string text;
  for (std::size_t i = 0; i < line.words.size(); ++i) {
    if (i > 0) text += ' ';
    const std::string& word = line.words[i];
    // The words objdump, -d and prog become objdump -d "prog".
    text += i == 0 || word.rfind('-', 0) == 0 ? PlainOrQuoted(word) : QuoteWord(word);
  }
  if (!line.input.empty()) text += (text.empty() ? "<" : " <") + PlainOrQuoted(line.input);
  if (!line.output.empty()) {
    text += (text.empty() ? "" : " ") + std::string(line.append ? ">>" : ">") + PlainOrQuoted(line.output);
  }
  return text;
}

}  // namespace platform
