// The --version text: the command's version and the objdump it would run.
#include "tools/report_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "disasm/objdump_command.h"
#include "launch/disasm_command.h"
#include "platform/host_command.h"

namespace {

// The first executable `name` on PATH, as posix_spawnp would find it; empty if none.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The bound is inclusive so that an empty last entry still counts: with "/a:" the second pass
  // starts at 3, the length, finds no colon and tries "." for the current directory. An empty PATH
  // likewise gives one pass.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(".");
    candidate += '/';
    candidate += name;
    struct stat st;
    // A directory can pass the execute check too, so only regular files count; stat follows
    // symbolic links, so a link to a program qualifies.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}

// The first line objdump --version prints, or empty.
std::string FirstVersionLine() {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its standard
  // output stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  RegisterDisassembler();
  const int started = platform::SpawnCommand({disasm::kObjdump, "--version"}, &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never report the end of
  // the output.
  close(fds[1]);
  std::string text;
  char block[4096];
  ssize_t n;
  while (started == 0 && (n = read(fds[0], block, sizeof block)) > 0) text.append(block, static_cast<size_t>(n));
  close(fds[0]);
  if (started == 0) {
    int status;
    // The wait comes after the reading, so that the child is not left blocked on a full pipe; an
    // interrupting signal restarts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

std::string ReportVersionText(const char* version) {
  std::string text = "tamberlisk-report ";
  text += version;
  text += "\nobjdump: ";
  std::string objdump = FindOnPath(disasm::kPowerPcObjdump);
  if (objdump.empty()) objdump = FindOnPath(disasm::kObjdump);
  if (objdump.empty()) return text + "none found on PATH\n";
  text += objdump;
  const std::string line = FirstVersionLine();
  if (!line.empty()) {
    text += " (";
    text += line;
    text += ")";
  }
  text += "\n";
  return text;
}
