// Parser of the shell's command-line syntax.
#include "platform/command_line.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads one word from `pos` on (which is not a blank) into `word`.
bool ReadWord(const std::string& line, std::size_t& pos, std::string& word, std::string& error) {
  word.clear();
  if (line[pos] != '"') {
    while (pos < line.size() && !IsBlank(line[pos])) word += line[pos++];
    return true;
  }
  ++pos;
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == '"') return true;
    if (c != '*' || pos == line.size()) {
      word += c;
      continue;
    }
    switch (line[pos]) {
      case '"': word += '"'; ++pos; break;
      case '*': word += '*'; ++pos; break;
      case 'N': case 'n': word += '\n'; ++pos; break;
      case 'E': case 'e': word += '\x1b'; ++pos; break;
      default: word += '*'; break;
    }
  }
  error = "unmatched quote in command line";
  return false;
}

void SkipBlanks(const std::string& line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
}

}  // namespace

bool ParseCommandLine(const std::string& line, CommandLine& result, std::string& error) {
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
    if (op == ">" && pos < line.size() && line[pos] == '>') op += line[pos++];
    SkipBlanks(line, pos);
    if (pos == line.size() || !ReadWord(line, pos, word, error) || word.empty()) {
      if (error.empty()) error = "no file name after " + op + " in command line";
      return false;
    }
    if (op == "<") {
      result.input = word;
    } else {
      result.output = word;
      result.append = op == ">>";
    }
  }
  return true;
}

}  // namespace platform
