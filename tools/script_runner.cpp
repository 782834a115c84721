// Option handling, the events file and the page dump of the scripted runner.
#include "tools/script_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "support/input_file.h"
#include "frontend/frontend.h"
#include "platform/headless/headless_display.h"
#include "platform/volume.h"

namespace {

const char kUsage[] =
    "usage: tamberlisk-script --choose PATH|--cancel [--screen WxH] [--events FILE] [--dump FILE]\n"
    "                         [--stackr]\n"
    "Runs Tamberlisk on a display of its own: the file requester chooses PATH (or is\n"
    "cancelled), the events of FILE are the user's input, and --dump writes every page\n"
    "shown. The program's console output goes to standard output. --stackr is the\n"
    "program's own: the StackR column holds the stack through call chains.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tamberlisk-script: %s\n%s", message.c_str(), kUsage);
  return 2;
}

bool ReadInt(std::istringstream& in, int& value) { return static_cast<bool>(in >> value); }

bool AtLineEnd(std::istringstream& in) {
  in >> std::ws;
  return in.peek() == std::char_traits<char>::eof();
}

// One event line; false when it cannot be read.
bool QueueEvent(const std::string& line, platform::HeadlessDisplay& display) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  int a = 0, b = 0;
  if (word == "click") {
    if (!ReadInt(in, a)) return false;
    display.QueueClickGadget(a);
  } else if (word == "at" || word == "move") {
    if (!ReadInt(in, a) || !ReadInt(in, b)) return false;
    word == "at" ? display.QueueClickAt(a, b) : display.QueueMouseMove(a, b);
  } else if (word == "key") {
    std::string key;
    if (!(in >> key)) return false;
    if (key.size() == 1) {
      display.QueueKeyChar(key[0]);
    } else if (key[0] == '#') {
      std::istringstream code(key.substr(1));
      if (!(code >> a) || !code.eof() || a < 0 || a > 255) return false;
      display.QueueKeyChar(static_cast<char>(a));
    } else {
      return false;
    }
  } else if (word == "raw" || word == "release") {
    if (!ReadInt(in, a) || a < 0 || a > 127) return false;
    word == "raw" ? display.QueueRawKey(a) : display.QueueKeyRelease(a);
  } else if (word == "wheel") {
    // Notches of the mouse wheel, toward the user (down) when positive.
    if (!ReadInt(in, a) || a == 0 || a < -100 || a > 100) return false;
    display.QueueWheel(a);
  } else if (word == "close") {
    display.QueueCloseWindow();
  } else if (word == "drain") {
    display.EndBatch();
  } else {
    return false;
  }
  return AtLineEnd(in);
}

// A text with '"', '\' and every byte outside printable ASCII escaped ("\x1b"),
// so that it stays on one line and puts no control bytes on a terminal.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The longest event line read; a longer one (a file of zero bytes, say) is
// refused rather than held in memory.
constexpr std::size_t kMostEventLineBytes = 4096;

// Reads the next line of `in`, without its '\n', into `line`: 1, or 0 at the end
// of the file; -1 with a message in `error` when the line is longer than
// kMostEventLineBytes or the read failed (a directory, an I/O error).
int ReadEventLine(FILE* in, std::string& line, std::string& error) {
  line.clear();
  for (int c; (c = std::getc(in)) != EOF;) {
    if (c == '\n') return 1;
    if (line.size() == kMostEventLineBytes) {
      error = "longer than " + std::to_string(kMostEventLineBytes) + " bytes";
      return -1;
    }
    line += static_cast<char>(c);
  }
  if (std::ferror(in)) {
    error = std::string("cannot read: ") + std::strerror(errno);
    return -1;
  }
  return line.empty() ? 0 : 1;
}

// A text in double quotes, escaped as above.
std::string Quoted(const std::string& text) { return "\"" + Escaped(text) + "\""; }

// One size of a screen: decimal digits only, 1 to 65535. Stops accumulating once
// the value is out of range, so no number of digits overflows it.
bool ParseScreenSide(const char*& p, int& value) {
  const char* start = p;
  long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (v <= 65535) v = v * 10 + (*p - '0');
  }
  if (p == start || v < 1 || v > 65535) return false;
  value = static_cast<int>(v);
  return true;
}

// "WxH" (or "WXH") and nothing else.
bool ParseScreen(const char* text, int& width, int& height) {
  const char* p = text;
  if (!ParseScreenSide(p, width) || (*p != 'x' && *p != 'X')) return false;
  ++p;
  return ParseScreenSide(p, height) && *p == '\0';
}

// True when the dump path and an input (a volume name resolved) are one file.
bool SameFile(const char* dumpPath, const char* input) {
  if (dumpPath == nullptr || input == nullptr) return false;
  std::string hostInput;
  platform::VolumeError error;
  return platform::ResolveVolumePath(input, hostInput, error) && IsSameFile(dumpPath, hostInput.c_str());
}

}  // namespace

bool QueueScriptEvents(FILE* script, platform::HeadlessDisplay& display, std::string& error) {
  std::string line;
  for (int number = 1;; ++number) {
    const int got = ReadEventLine(script, line, error);
    if (got < 0) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
    if (got == 0) break;
    // Blank lines and lines whose first word begins with '#' are comments.
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first.empty() || first[0] == '#') continue;
    if (!QueueEvent(line, display)) {
      error = "line " + std::to_string(number) + ": cannot read event: " + Escaped(line);
      return false;
    }
  }
  display.EndBatch();
  return true;
}

void WritePageDump(std::ostream& out, int pageNumber, const platform::WindowModel& model) {
  out << "page " << pageNumber << '\n';
  for (const platform::ModelGadget& g : model.gadgets) {
    out << "gadget " << g.listIndex << ' ' << g.gadgetId << ' '
        << (g.kind == platform::ModelGadgetKind::CheckBox ? "checkbox" : "button") << ' ' << g.x << ' ' << g.y << ' '
        << g.width << ' ' << g.height << ' ' << (g.checked ? 1 : 0) << ' ' << Quoted(g.label) << '\n';
  }
  for (const platform::ModelText& t : model.texts) {
    out << "text " << t.x << ' ' << t.y << ' ' << t.pen << ' ' << Quoted(t.text) << '\n';
  }
}

namespace {

// The command line of the runner, as read.
struct ScriptOptions {
  const char* choose = nullptr;  // the path the file requester answers, or null
  bool cancel = false;           // the file requester is cancelled
  bool stackr = false;           // passed on to the program
  const char* eventsPath = nullptr;
  const char* dumpPath = nullptr;
  int screenWidth = 0, screenHeight = 0;  // 0: the display's own size
  bool help = false;                      // --help: the usage only
  std::string error;                      // a usage error, or empty
};

// Reads the arguments up to the first --help or the first error.
ScriptOptions ParseScriptOptions(int argc, char** argv) {
  ScriptOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      o.help = true;
      return o;
    }
    const bool takesValue = arg == "--choose" || arg == "--screen" || arg == "--events" || arg == "--dump";
    if (takesValue && i + 1 >= argc) {
      o.error = arg + " needs a value";
      return o;
    }
    if (arg == "--choose") {
      o.choose = argv[++i];
    } else if (arg == "--cancel") {
      o.cancel = true;
    } else if (arg == "--stackr") {
      o.stackr = true;
    } else if (arg == "--screen") {
      if (!ParseScreen(argv[++i], o.screenWidth, o.screenHeight)) {
        o.error = "bad screen size: " + Escaped(argv[i]);
        return o;
      }
    } else if (arg == "--events") {
      o.eventsPath = argv[++i];
    } else if (arg == "--dump") {
      o.dumpPath = argv[++i];
    } else {
      o.error = "unknown argument: " + arg;
      return o;
    }
  }
  if ((o.choose != nullptr) == o.cancel) o.error = "give exactly one of --choose PATH and --cancel";
  return o;
}

// Queues the events file's events onto the display. Returns 0, or 2 after
// writing why it could not.
int QueueEventsFile(const char* eventsPath, platform::HeadlessDisplay& display) {
  // A pipe or a FIFO is read like a file: as far as its end.
  FILE* events = std::fopen(eventsPath, "re");
  if (events == nullptr) {
    std::fprintf(stderr, "tamberlisk-script: cannot open %s: %s\n", eventsPath, std::strerror(errno));
    return 2;
  }
  std::string error;
  const bool queued = QueueScriptEvents(events, display, error);
  std::fclose(events);
  if (!queued) {
    std::fprintf(stderr, "tamberlisk-script: %s: %s\n", eventsPath, error.c_str());
    return 2;
  }
  return 0;
}

// Opens the page dump, truncated, unless it is one of the run's inputs. Returns
// 0, or the status of the refusal after writing it.
int OpenPageDump(const ScriptOptions& o, std::ofstream& dump) {
  if (SameFile(o.dumpPath, o.choose)) return UsageError("--dump would overwrite the chosen file: " + Escaped(o.dumpPath));
  if (SameFile(o.dumpPath, o.eventsPath)) {
    return UsageError("--dump would overwrite the events file: " + Escaped(o.dumpPath));
  }
  dump.open(o.dumpPath, std::ios::out | std::ios::trunc);
  if (!dump) {
    std::fprintf(stderr, "tamberlisk-script: cannot write %s\n", o.dumpPath);
    return 2;
  }
  return 0;
}

}  // namespace

int RunScriptCommand(int argc, char** argv) {
  const ScriptOptions o = ParseScriptOptions(argc, argv);
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!o.error.empty()) return UsageError(o.error);

  platform::HeadlessDisplay& display = platform::InstallHeadlessDisplay();
  if (o.screenWidth > 0) display.SetScreenSize(o.screenWidth, o.screenHeight);
  if (o.choose != nullptr) {
    display.AnswerFileRequest(o.choose);
  } else {
    display.CancelFileRequest();
  }
  if (o.eventsPath != nullptr) {
    if (const int status = QueueEventsFile(o.eventsPath, display); status != 0) return status;
  }
  display.SetCloseWhenIdle(true);

  std::ofstream dump;
  int pages = 0;
  if (o.dumpPath != nullptr) {
    if (const int status = OpenPageDump(o, dump); status != 0) return status;
    display.SetPageObserver([&](const platform::WindowModel& model) { WritePageDump(dump, ++pages, model); });
  }

  char programName[] = "tamberlisk";
  char stackrOption[] = "--stackr";
  char* programArgv[] = {programName, o.stackr ? stackrOption : nullptr, nullptr};
  const int status = TamberliskMain(o.stackr ? 2 : 1, programArgv);
  if (o.dumpPath != nullptr) {
    dump.flush();
    if (!dump) {
      std::fprintf(stderr, "tamberlisk-script: cannot write %s\n", o.dumpPath);
      return 2;
    }
  }
  return status;
}
