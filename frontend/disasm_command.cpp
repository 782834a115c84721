// The disassembler's command line and its run, shared by the program's launch
// and the report command.
#include "frontend/disasm_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/input_file.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/volume.h"

namespace {

// The ELF header fields looked at (32-bit layout).
constexpr std::size_t kElfHeaderSize = 52;
constexpr unsigned char kElfClass32 = 1;
constexpr unsigned char kElfLittleEndian = 1;
constexpr unsigned kMachinePowerPc = 20;

platform::FileLock listingLock;

enum class FileStart {
  Unread,      // cannot be opened as a regular file
  Elf,         // an ELF header, truncated or of another machine or class
  PowerPcElf,  // the whole header of a 32-bit PowerPC ELF
  Other,       // no ELF file
};

// How the file at `path` begins, from up to a whole ELF header's worth of it.
FileStart ReadFileStart(const char* path) {
  std::string hostPath, error;
  if (!platform::ResolveVolumePath(path, hostPath, error)) return FileStart::Unread;
  FILE* file = nullptr;
  if (OpenRegularFile(hostPath.c_str(), file) != InputOpen::Opened) return FileStart::Unread;
  unsigned char head[kElfHeaderSize];
  const std::size_t got = std::fread(head, 1, kElfHeaderSize, file);
  std::fclose(file);
  if (got < 4 || std::memcmp(head, "\x7f" "ELF", 4) != 0) return FileStart::Other;
  if (got < kElfHeaderSize || head[4] != kElfClass32) return FileStart::Elf;
  // e_machine, 16 bits at offset 18 in the file's byte order.
  const unsigned machine = head[5] == kElfLittleEndian ? head[18] | (head[19] << 8) : (head[18] << 8) | head[19];
  return machine == kMachinePowerPc ? FileStart::PowerPcElf : FileStart::Elf;
}

// True when the two descriptors write to one file (one terminal, say).
bool SameOutput(int a, int b) {
  struct stat x {}, y {};
  return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Takes the listing's lock, saying so when another run has it; 0 after a line
// saying why when it cannot be taken.
int32_t LockListing() {
  std::string error;
  platform::LockOutcome outcome = platform::TakeFileLock(kListingLockPath, false, listingLock, error);
  if (outcome == platform::LockOutcome::Busy) {
    std::printf("Waiting for another run to finish with %s ...\n", kListingPath);
    std::fflush(stdout);
    // Where the console goes elsewhere (to a file, or set aside beside a
    // script's output), the wait is told on standard error too, so that no run
    // waits without a word to the user.
    if (!SameOutput(STDOUT_FILENO, STDERR_FILENO)) {
      std::fprintf(stderr, "Waiting for another run to finish with %s ...\n", kListingPath);
    }
    outcome = platform::TakeFileLock(kListingLockPath, true, listingLock, error);
  }
  if (outcome == platform::LockOutcome::Taken) return 1;
  std::printf("%s\n", error.c_str());
  return 0;
}

// The one line for a command that could not be run or whose output was lost.
void PrintCommandError() {
  const platform::CommandError& e = platform::LastCommandError();
  switch (e.failure) {
    case platform::CommandFailure::VolumeRefused:
      std::printf("%s\n", e.message.c_str());
      break;
    case platform::CommandFailure::OutputNotWritten:
      std::printf("Cant write %s (%s) !!\n", kListingPath, e.error == ENOSPC ? "disk full" : std::strerror(e.error));
      break;
    case platform::CommandFailure::OutputNotCreated:
      std::printf("Cant create %s (%s) !!\n", kListingPath, e.error == ENOSPC ? "disk full" : std::strerror(e.error));
      break;
    default:
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", e.message.c_str());
      std::printf("Cant run objdump !!\n");
      break;
  }
}

}  // namespace

int32_t BuildDisasmCommand(char* dst, std::size_t dstSize, const char* path) {
  std::string line = "objdump -d \"";
  // A relative path that begins with '-' would be read by objdump as an option:
  // "./" keeps it naming the same file.
  if (path[0] == '-') line += "./";
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '"' || *c == '*') line += '*';
    line += *c;
  }
  line += "\" >";
  line += kListingPath;
  if (dstSize == 0) return 0;
  if (line.size() >= dstSize) {
    dst[0] = '\0';
    return 0;
  }
  line.copy(dst, line.size());
  dst[line.size()] = '\0';
  return 1;
}

int32_t RunDisasm(const char* path) {
  char command[kCommandSize];
  if (!BuildDisasmCommand(command, sizeof command, path)) {
    std::printf("Path too long !!\n");
    return 0;
  }
  // Any other file is left to objdump, which says what it makes of it.
  if (ReadFileStart(path) == FileStart::Elf) {
    std::printf("Not a PowerPC executable !!\n");
    return 0;
  }
  if (!LockListing()) return 0;
  if (debug) std::printf("SystemTags <%s>\n", command);
  std::printf("DISASSEMBLING, PLEASE WAIT ...\n");
  // objdump's own messages share the console with ours: keep the order.
  std::fflush(stdout);
  const LONG status = IDOS->SystemTags(command,
                                       NP_Name, "Disassembling:",
                                       SYS_Asynch, FALSE,
                                       NP_CloseError, TRUE,
                                       TAG_DONE);
  if (status == -1) {
    PrintCommandError();
  } else if (status != 0) {
    std::printf("Cant disassemble, objdump failed !!\n");
  }
  if (status != 0) {
    ReleaseListing();
    return 0;
  }
  // The analysis gives the lock up as soon as it has read the listing, before
  // the report: a report that waits for its reader (a pager) keeps no other run
  // waiting.
  listingRead = ReleaseListing;
  return 1;
}

void ReleaseListing() {
  platform::ReleaseFileLock(listingLock);
  if (listingRead == ReleaseListing) listingRead = nullptr;
}

int32_t IsElfFile(const char* path) {
  const FileStart start = ReadFileStart(path);
  return start == FileStart::Elf || start == FileStart::PowerPcElf ? 1 : 0;
}
