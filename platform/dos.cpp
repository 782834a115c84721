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
#include "platform/unique_fd.h"
#include "platform/volume.h"

using platform::CommandError;
using platform::CommandFailure;
using platform::UniqueFd;
using platform::VolumeError;
using platform::VolumeFailure;

namespace {

constexpr int kMillisecondsPerTick = 20;

LONG Fail(CommandError& e, CommandFailure failure, const std::string& message, int error = 0) {
  e = CommandError{failure, error, message};
  return -1;
}

// Records that a file on a volume could not be opened or resolved: a refused
// volume is told as such, anything else as a command that cannot start.
LONG FailToOpen(CommandError& e, const VolumeError& error) {
  return Fail(e, error.kind == VolumeFailure::Refused ? CommandFailure::VolumeRefused : CommandFailure::CannotStart,
              error.message);
}

// A command that reads the files it is given itself has its operands on a
// volume given as host paths; false (the failure recorded) when one cannot be
// resolved.
bool ResolveOperands(const platform::CommandHandler* handler, std::vector<std::string>& words, CommandError& e) {
  if (handler == nullptr || !handler->operandsAreFiles) return true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i].empty() || words[i][0] == '-') continue;
    std::string hostPath;
    VolumeError error;
    if (!platform::ResolveVolumePath(words[i].c_str(), hostPath, error)) {
      FailToOpen(e, error);
      return false;
    }
    words[i] = hostPath;
  }
  return true;
}

// Records that the output file `name` could not be made (no inodes left, a
// directory of that name, no permission).
LONG OutputNotCreated(CommandError& e, const std::string& name, int error) {
  return Fail(e, CommandFailure::OutputNotCreated, "cannot create " + name + ": " + std::strerror(error), error);
}

// Where a >file is written; on a volume under a name of this process beside
// it, put in place (renamed) only once it is whole, so that an interrupted run
// leaves the previous file as it was.
struct Output {
  std::string name;       // as the command line gives it
  bool append = false;    // >>file: what the file held before stays
  std::string hostPath;   // of the file being written
  std::string finalPath;  // its host path once in place; empty: written in place
  UniqueFd fd;
};

constexpr char kPartSuffix[] = ".part-";

// Removes the partial files of `finalPath` that runs ended by SIGKILL (the
// out-of-memory killer, say) left: NAME.part-PID of a process that no longer
// exists. The volume's directory is this user's own, so they are this user's.
void RemoveAbandonedParts(const std::string& finalPath) {
  const std::size_t slash = finalPath.rfind('/');
  if (slash == std::string::npos) return;
  const std::string prefix = finalPath.substr(slash + 1) + kPartSuffix;
  UniqueFd dirFd(open(finalPath.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dirFd.IsOpen()) return;
  DIR* entries = fdopendir(dirFd.Get());
  if (entries == nullptr) return;
  const int fd = dirFd.Release();  // closed with the entries
  while (const dirent* entry = readdir(entries)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
    if (end == entry->d_name + prefix.size() || *end != '\0' || pid <= 0 || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlinkat(fd, entry->d_name, 0);
  }
  closedir(entries);
}

// Opens the command's output; false (the failure recorded) when it cannot be.
bool OpenOutput(const platform::CommandLine& line, Output& out, CommandError& e) {
  out.name = line.output;
  out.append = line.append;
  const bool replace = !line.append && platform::IsVolumePath(line.output.c_str());
  VolumeError error;
  if (replace && !platform::ResolveVolumePath(line.output.c_str(), out.finalPath, error)) {
    FailToOpen(e, error);
    return false;
  }
  if (replace) RemoveAbandonedParts(out.finalPath);
  const std::string name = replace ? line.output + kPartSuffix + std::to_string(getpid()) : line.output;
  out.fd.Reset(platform::OpenVolumeFile(name.c_str(), O_WRONLY | O_CREAT | (line.append ? O_APPEND : O_TRUNC),
                                        out.hostPath, error));
  if (!out.fd.IsOpen()) {
    const int number = errno;
    if (error.kind == VolumeFailure::Refused) {
      FailToOpen(e, error);
    } else {
      OutputNotCreated(e, line.output, number);
    }
    return false;
  }
  if (replace) platform::NotePartialFile(out.hostPath);
  return true;
}

// The output was not written whole: records it, and removes what of it was
// written, unless it was appended to a file that held more before.
LONG OutputLost(const Output& out, int error, CommandError& e) {
  if (!out.append) unlink(out.hostPath.c_str());
  platform::ForgetPartialFile();
  return Fail(e, CommandFailure::OutputNotWritten, "cannot write " + out.name + ": " + std::strerror(error), error);
}

// Makes what was written durable and closes the file; false (the output
// removed, the failure recorded) when it was not all stored.
bool FinishOutput(Output& out, CommandError& e) {
  int error = 0;
  if (platform::FinishOutput(out.fd.Release(), error)) return true;
  OutputLost(out, error, e);
  return false;
}

// The output is whole: put it in place. Returns `status`, or -1 (the failure
// recorded, the partial file removed) when it cannot be renamed into place.
LONG CommitOutput(const Output& out, LONG status, CommandError& e) {
  if (out.finalPath.empty()) return status;
  const int renamed = rename(out.hostPath.c_str(), out.finalPath.c_str());
  const int error = errno;
  if (renamed != 0) unlink(out.hostPath.c_str());
  platform::ForgetPartialFile();
  return renamed == 0 ? status : OutputNotCreated(e, out.name, error);
}

// The command failed: what it wrote under a temporary name is removed, and the
// previous file stays.
void DropOutput(const Output& out) {
  if (out.finalPath.empty()) return;
  unlink(out.hostPath.c_str());
  platform::ForgetPartialFile();
}

// Starts the program of `line` with `in` (or this process's input) as its
// standard input and `pipeWrite` (or this process's output) as its standard
// output; 0 with `pid` set, or the error number.
int StartProgram(const platform::CommandLine& line, const UniqueFd& in, const UniqueFd& pipeWrite, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in.IsOpen()) posix_spawn_file_actions_adddup2(&actions, in.Get(), STDIN_FILENO);
  if (pipeWrite.IsOpen()) posix_spawn_file_actions_adddup2(&actions, pipeWrite.Get(), STDOUT_FILENO);
  // The command gets the three standard streams and nothing else of this
  // process: no descriptor opened without close-on-exec (by us or by a library)
  // leaks into it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // What this program printed so far comes before the command's output.
  std::cout.flush();
  std::fflush(nullptr);
  const int err = platform::SpawnCommand(line.words, &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  return err;
}

// Runs the program of `line` and waits for it, its output copied from a pipe
// into `out` when there is one; the exit status, or -1 (the failure recorded).
LONG RunProgram(const platform::CommandLine& line, UniqueFd in, Output& out, CommandError& e) {
  UniqueFd pipeRead, pipeWrite;
  if (out.fd.IsOpen()) {
    int pipeFds[2] = {-1, -1};
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      const int err = errno;
      out.fd.Reset();
      DropOutput(out);
      return Fail(e, CommandFailure::CannotStart, std::string("cannot make a pipe: ") + std::strerror(err), err);
    }
    pipeRead.Reset(pipeFds[0]);
    pipeWrite.Reset(pipeFds[1]);
  }
  pid_t pid = 0;
  const int err = StartProgram(line, in, pipeWrite, pid);
  in.Reset();
  pipeWrite.Reset();
  if (err != 0) {
    out.fd.Reset();
    DropOutput(out);
    return Fail(e, CommandFailure::CannotStart,
                line.words[0] + (err == ENOENT ? ": unknown command" : std::string(": cannot run: ") + std::strerror(err)),
                err);
  }

  bool written = true;
  int error = 0;
  if (out.fd.IsOpen()) {
    written = platform::CopyPipeOutput(pipeRead.Get(), out.fd.Get(), error);
    // A command still writing after a failed write ends on a broken pipe.
    pipeRead.Reset();
    int finishError = 0;
    if (!platform::FinishOutput(out.fd.Release(), finishError) && written) {
      written = false;
      error = finishError;
    }
  }
  const int status = platform::WaitCommand(pid);
  const int waitError = errno;
  if (!written) return OutputLost(out, error, e);
  if (status != 0) DropOutput(out);
  if (status < 0) {
    return Fail(e, CommandFailure::CannotStart, std::string("cannot wait for the command: ") + std::strerror(waitError),
                waitError);
  }
  return status == 0 ? CommitOutput(out, 0, e) : status;
}

// Runs the parsed command and waits for it; -1 (the failure recorded) when it
// cannot be started or its output not written.
LONG Run(platform::CommandLine& line, CommandError& e) {
  const platform::CommandHandler* handler = platform::FindCommandHandler(line.words[0]);
  if (!ResolveOperands(handler, line.words, e)) return -1;
  UniqueFd in;
  if (!line.input.empty()) {
    std::string inPath;
    VolumeError error;
    in.Reset(platform::OpenVolumeFile(line.input.c_str(), O_RDONLY, inPath, error));
    if (!in.IsOpen()) return FailToOpen(e, error);
  }
  Output out;
  if (!line.output.empty() && !OpenOutput(line, out, e)) return -1;

  // A handler that makes the output itself comes first.
  if (handler != nullptr && handler->makeOutput && out.fd.IsOpen()) {
    int error = 0;
    switch (handler->makeOutput(line, out.fd.Get(), error)) {
      case platform::HandledOutput::Written:
        return FinishOutput(out, e) ? CommitOutput(out, 0, e) : -1;
      case platform::HandledOutput::WriteFailed:
        out.fd.Reset();
        return OutputLost(out, error, e);
      case platform::HandledOutput::NotHandled:
        break;  // the program makes it
    }
  }
  return RunProgram(line, std::move(in), out, e);
}

}  // namespace

LONG DOSIFace::SystemTagList(CONST_STRPTR command, const TagItem* tags) {
  // NP_Name, NP_CloseError and SYS_Asynch change nothing here: the command
  // always runs synchronously in a process of its own.
  CommandError ignored;
  CommandError& e = *reinterpret_cast<CommandError*>(
      GetTagData(SYS_CommandError, reinterpret_cast<uintptr_t>(&ignored), tags));
  e = CommandError{};
  platform::StartCommandProgress();
  if (command == nullptr) return Fail(e, CommandFailure::CannotStart, "no command line");
  platform::CommandLine line;
  std::string error;
  if (!platform::ParseCommandLine(command, line, error)) return Fail(e, CommandFailure::CannotStart, error);
  if (line.words.empty()) return Fail(e, CommandFailure::CannotStart, "no command in command line");
  LONG result = Run(line, e);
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
