// DOS: running a command line as a process of its own (never through a
// shell), and pausing while the display turns input into messages.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_handlers.h"
#include "platform/command_line.h"
#include "platform/command_progress.h"
#include "platform/display.h"
#include "platform/host_command.h"
#include "platform/input.h"
#include "platform/output_write.h"
#include "platform/run_ending.h"
#include "platform/volume.h"

using platform::CommandError;
using platform::CommandFailure;

namespace {

constexpr int kMillisecondsPerTick = 20;

CommandError lastError;

LONG Fail(CommandFailure failure, const std::string& message, int error = 0) {
  lastError = CommandError{failure, error, message};
  return -1;
}

// Records that a file on a volume could not be opened or resolved: a refused
// volume is told as such, anything else as a command that cannot start.
LONG FailToOpen(const std::string& error) {
  return Fail(platform::IsVolumeRefusal(error) ? CommandFailure::VolumeRefused : CommandFailure::CannotStart, error);
}

// Opens a redirection file; -1 (the failure recorded) when it cannot be opened.
int OpenRedirection(const std::string& name, int flags, std::string& hostPath) {
  std::string error;
  const int fd = platform::OpenVolumeFile(name.c_str(), flags, hostPath, error);
  if (fd < 0) FailToOpen(error);
  return fd;
}

// A command that reads the files it is given itself has its operands on a
// volume given as host paths; false (the failure recorded) when one cannot be
// resolved.
bool ResolveOperands(const platform::CommandHandler* handler, std::vector<std::string>& words) {
  if (handler == nullptr || !handler->operandsAreFiles) return true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i].empty() || words[i][0] == '-') continue;
    std::string hostPath, error;
    if (!platform::ResolveVolumePath(words[i].c_str(), hostPath, error)) {
      FailToOpen(error);
      return false;
    }
    words[i] = hostPath;
  }
  return true;
}

// Records that the output to `name` was not written whole and removes what of
// it was written, unless it was appended to a file that held more before.
LONG OutputLost(const std::string& name, const std::string& hostPath, bool append, int error) {
  if (!append) unlink(hostPath.c_str());
  platform::ForgetPartialFile();
  return Fail(CommandFailure::OutputNotWritten, "cannot write " + name + ": " + std::strerror(error), error);
}

// Records that the output file `name` could not be made (no inodes left, a
// directory of that name, no permission).
LONG OutputNotCreated(const std::string& name, int error) {
  return Fail(CommandFailure::OutputNotCreated, "cannot create " + name + ": " + std::strerror(error), error);
}

// Where a >file on a volume is written: under a name of this process beside it,
// put in place (renamed) only once it is whole, so that an interrupted run
// leaves the previous file as it was.
struct Output {
  std::string name;       // as the command line gives it
  std::string hostPath;   // of the file being written
  std::string finalPath;  // its host path once in place; empty: written in place
  int fd = -1;
};

constexpr char kPartSuffix[] = ".part-";

// Removes the partial files of `finalPath` that runs ended by SIGKILL (the
// out-of-memory killer, say) left: NAME.part-PID of a process that no longer
// exists. The volume's directory is this user's own, so they are this user's.
void RemoveAbandonedParts(const std::string& finalPath) {
  const std::size_t slash = finalPath.rfind('/');
  if (slash == std::string::npos) return;
  const std::string prefix = finalPath.substr(slash + 1) + kPartSuffix;
  const int dirFd = open(finalPath.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* entries = fdopendir(dirFd);
  if (entries == nullptr) {
    close(dirFd);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
    if (end == entry->d_name + prefix.size() || *end != '\0' || pid <= 0 || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(entries);
}

// Opens the command's output; false (the failure recorded) when it cannot be.
bool OpenOutput(const platform::CommandLine& line, Output& out) {
  out.name = line.output;
  const bool replace = !line.append && platform::IsVolumePath(line.output.c_str());
  std::string error;
  if (replace && !platform::ResolveVolumePath(line.output.c_str(), out.finalPath, error)) {
    FailToOpen(error);
    return false;
  }
  if (replace) RemoveAbandonedParts(out.finalPath);
  const std::string name = replace ? line.output + kPartSuffix + std::to_string(getpid()) : line.output;
  out.fd = platform::OpenVolumeFile(name.c_str(), O_WRONLY | O_CREAT | (line.append ? O_APPEND : O_TRUNC),
                                    out.hostPath, error);
  if (out.fd < 0) {
    const int number = errno;
    if (platform::IsVolumeRefusal(error)) {
      FailToOpen(error);
    } else {
      OutputNotCreated(line.output, number);
    }
    return false;
  }
  if (replace) platform::NotePartialFile(out.hostPath);
  return true;
}

// The output is whole: put it in place. Returns `status`, or -1 (the failure
// recorded, the partial file removed) when it cannot be renamed into place.
LONG CommitOutput(const Output& out, LONG status) {
  if (out.finalPath.empty()) return status;
  const int renamed = rename(out.hostPath.c_str(), out.finalPath.c_str());
  const int error = errno;
  if (renamed != 0) unlink(out.hostPath.c_str());
  platform::ForgetPartialFile();
  return renamed == 0 ? status : OutputNotCreated(out.name, error);
}

// The command failed: what it wrote under a temporary name is removed, and the
// previous file stays.
void DropOutput(const Output& out) {
  if (out.finalPath.empty()) return;
  unlink(out.hostPath.c_str());
  platform::ForgetPartialFile();
}

// Runs the parsed command and waits for it; -1 (the failure recorded) when it
// cannot be started or its output not written.
LONG Run(platform::CommandLine& line) {
  const platform::CommandHandler* handler = platform::FindCommandHandler(line.words[0]);
  if (!ResolveOperands(handler, line.words)) return -1;
  int inFd = -1, outFd = -1;
  std::string inPath;
  Output out;
  const std::string& outPath = out.hostPath;
  if (!line.input.empty() && (inFd = OpenRedirection(line.input, O_RDONLY, inPath)) < 0) return -1;
  if (!line.output.empty()) {
    if (!OpenOutput(line, out)) {
      if (inFd >= 0) close(inFd);
      return -1;
    }
    outFd = out.fd;
  }

  int error = 0;
  if (handler != nullptr && handler->makeOutput && outFd >= 0) {
    switch (handler->makeOutput(line, outFd, error)) {
      case platform::HandledOutput::Written:
        if (!platform::FinishOutput(outFd, error)) return OutputLost(line.output, outPath, line.append, error);
        return CommitOutput(out, 0);
      case platform::HandledOutput::WriteFailed:
        close(outFd);
        return OutputLost(line.output, outPath, line.append, error);
      case platform::HandledOutput::NotHandled:
        break;  // the program makes it
    }
  }

  int pipeFds[2] = {-1, -1};
  if (outFd >= 0 && pipe2(pipeFds, O_CLOEXEC) != 0) {
    const int err = errno;
    close(outFd);
    DropOutput(out);
    if (inFd >= 0) close(inFd);
    return Fail(CommandFailure::CannotStart, std::string("cannot make a pipe: ") + std::strerror(err), err);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inFd >= 0) posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // The command gets the three standard streams and nothing else of this
  // process: no descriptor opened without close-on-exec (by us or by a library)
  // leaks into it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  // What this program printed so far comes before the command's output.
  std::cout.flush();
  std::fflush(nullptr);
  pid_t pid = 0;
  const int err = platform::SpawnCommand(line.words, &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  if (inFd >= 0) close(inFd);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  if (err != 0) {
    if (outFd >= 0) close(outFd);
    DropOutput(out);
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    return Fail(CommandFailure::CannotStart,
                line.words[0] + (err == ENOENT ? ": unknown command" : std::string(": cannot run: ") + std::strerror(err)),
                err);
  }

  bool written = true;
  if (outFd >= 0) {
    written = platform::CopyPipeOutput(pipeFds[0], outFd, error);
    // A command still writing after a failed write ends on a broken pipe.
    close(pipeFds[0]);
    int finishError = 0;
    if (!platform::FinishOutput(outFd, finishError) && written) {
      written = false;
      error = finishError;
    }
  }
  const int status = platform::WaitCommand(pid);
  const int waitError = errno;
  if (!written) return OutputLost(line.output, outPath, line.append, error);
  if (status != 0) DropOutput(out);
  if (status < 0) {
    return Fail(CommandFailure::CannotStart, std::string("cannot wait for the command: ") + std::strerror(waitError),
                waitError);
  }
  return status == 0 ? CommitOutput(out, 0) : status;
}

}  // namespace

namespace platform {

const CommandError& LastCommandError() { return lastError; }

}  // namespace platform

LONG DOSIFace::SystemTagList(CONST_STRPTR command, const TagItem*) {
  // NP_Name, NP_CloseError and SYS_Asynch change nothing here: the command
  // always runs synchronously in a process of its own.
  lastError = CommandError{};
  platform::StartCommandProgress();
  if (command == nullptr) return Fail(CommandFailure::CannotStart, "no command line");
  platform::CommandLine line;
  std::string error;
  if (!platform::ParseCommandLine(command, line, error)) return Fail(CommandFailure::CannotStart, error);
  if (line.words.empty()) return Fail(CommandFailure::CannotStart, "no command in command line");
  LONG result = Run(line);
  platform::ForgetCommandOutputFiles();  // the parts' memory files are closed
  platform::TakeInputThatArrivedWhileBlocked();
  return result;
}

void DOSIFace::Delay(LONG ticks) {
  std::vector<platform::DisplayEvent> events;
  constexpr LONG kMaxTicks = 24 * 60 * 60 * 50;  // a day
  LONG clamped = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
  platform::ActiveDisplay().Pause(static_cast<int>(clamped) * kMillisecondsPerTick, events);
  platform::HandleDisplayEvents(events);
}
