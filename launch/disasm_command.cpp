// The disassembler's command line and its run, shared by the program's launch
// and the report command.
#include "launch/disasm_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/failure_line.h"
#include "analysis/funcs.h"
#include "support/input_file.h"
#include "disasm/objdump_command.h"
#include "platform/command_line.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/volume.h"

namespace {

// The ELF header fields looked at (32-bit layout).
constexpr std::size_t kElfHeaderSize = 52;
constexpr unsigned char kElfClass32 = 1;
constexpr unsigned char kElfLittleEndian = 1;
constexpr unsigned kMachinePowerPc = 20;
// e_type values: what a file of each is.
constexpr unsigned kTypeRelocatable = 1;  // an object file, not yet linked
constexpr unsigned kTypeExecutable = 2;
constexpr unsigned kTypeShared = 3;       // a shared object (or a position-independent executable)
// The section type of the full symbol table, which strip removes.
constexpr uint32_t kSectionSymbolTable = 2;
// The ar archive's magic (a static library), and that of a thin archive.
constexpr char kArchiveMagic[] = "!<arch>\n";
constexpr char kThinArchiveMagic[] = "!<thin>\n";

platform::FileLock listingLock;

enum class FileStart {
  Unread,       // cannot be opened as a regular file
  Elf,          // an ELF header, truncated or of another machine or class
  PowerPcElf,   // the whole header of a 32-bit PowerPC executable or shared object
  Relocatable,  // a 32-bit PowerPC object file (e_type ET_REL)
  OtherType,    // a 32-bit PowerPC ELF of another type (a core file, ...)
  Archive,      // an ar archive
  Other,        // no ELF file
};

// An unsigned field of `size` bytes (2 or 4) at `at`, in the file's byte order.
uint32_t ElfField(const unsigned char* p, bool little, std::size_t at, std::size_t size) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned byte = p[at + (little ? size - 1 - i : i)];
    value = (value << 8) | byte;
  }
  return value;
}

// The regular file at `path` (a volume name resolved), open for reading;
// nullptr when there is none.
FILE* OpenRegular(const char* path) {
  std::string hostPath;
  platform::VolumeError error;
  FILE* file = nullptr;
  if (!platform::ResolveVolumePath(path, hostPath, error) ||
      OpenRegularFile(hostPath.c_str(), file) != InputOpen::Opened)
    return nullptr;
  return file;
}

// How the file at `path` begins, from up to a whole ELF header's worth of it.
FileStart ReadFileStart(const char* path) {
  FILE* file = OpenRegular(path);
  if (file == nullptr) return FileStart::Unread;
  unsigned char head[kElfHeaderSize];
  const std::size_t got = std::fread(head, 1, kElfHeaderSize, file);
  std::fclose(file);
  if (got >= 8 && (std::memcmp(head, kArchiveMagic, 8) == 0 || std::memcmp(head, kThinArchiveMagic, 8) == 0)) {
    return FileStart::Archive;
  }
  if (got < 4 || std::memcmp(head, "\x7f" "ELF", 4) != 0) return FileStart::Other;
  if (got < kElfHeaderSize || head[4] != kElfClass32) return FileStart::Elf;
  const bool little = head[5] == kElfLittleEndian;
  if (ElfField(head, little, 18, 2) != kMachinePowerPc) return FileStart::Elf;  // e_machine
  const uint32_t type = ElfField(head, little, 16, 2);                            // e_type
  if (type == kTypeRelocatable) return FileStart::Relocatable;
  return type == kTypeExecutable || type == kTypeShared ? FileStart::PowerPcElf : FileStart::OtherType;
}

// Whether the 32-bit ELF file at `path` has a full symbol table (.symtab): a
// stripped one has only the exported symbols. True when its section headers
// cannot be read: then nothing is known to be missing.
bool HasSymbolTable(const char* path) {
  FILE* file = OpenRegular(path);
  if (file == nullptr) return true;
  bool found = true;
  unsigned char head[kElfHeaderSize];
  if (std::fread(head, 1, kElfHeaderSize, file) == kElfHeaderSize) {
    const bool little = head[5] == kElfLittleEndian;
    const uint32_t offset = ElfField(head, little, 32, 4);  // e_shoff
    const uint32_t entry = ElfField(head, little, 46, 2);   // e_shentsize
    uint32_t count = ElfField(head, little, 48, 2);         // e_shnum
    constexpr uint32_t kHeaderFields = 40;                  // a section header's size
    std::vector<unsigned char> headers;
    if (offset != 0 && entry >= kHeaderFields && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) {
      headers.resize(entry);
      // With many sections the count stands in the first header's sh_size.
      if (count == 0 && std::fread(headers.data(), 1, entry, file) == entry) {
        count = ElfField(headers.data(), little, 20, 4);
        std::fseek(file, static_cast<long>(offset), SEEK_SET);
      }
      constexpr uint32_t kMostSections = 1u << 20;
      if (count > 0 && count <= kMostSections) {
        headers.resize(static_cast<std::size_t>(count) * entry);
        if (std::fread(headers.data(), 1, headers.size(), file) == headers.size()) {
          found = false;
          for (uint32_t i = 0; i < count && !found; ++i) {
            found = ElfField(headers.data() + static_cast<std::size_t>(i) * entry, little, 4, 4) == kSectionSymbolTable;
          }
        }
      }
    }
  }
  std::fclose(file);
  return found;
}

// True when the two descriptors write to one file (one terminal, say).
bool SameOutput(int a, int b) {
  struct stat x {}, y {};
  return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace

bool (*listingWaitHook)() = nullptr;

namespace {

// Takes the listing's lock, saying so when another run has it; 0 after a line
// saying why when it cannot be taken.
int32_t LockListing(FILE* console) {
  std::string error;
  platform::LockOutcome outcome = platform::TakeFileLock(kListingLockPath, false, listingLock, error);
  if (outcome == platform::LockOutcome::Busy) {
    std::fprintf(console, "Waiting for another run to finish with %s ...\n", kListingPath);
    std::fflush(console);
    // Where the console goes elsewhere (to a file, or set aside beside a
    // script's output), the wait is told on standard error too, so that no run
    // waits without a word to the user.
    if (ConsoleDescriptor(console) < 0 || !SameOutput(ConsoleDescriptor(console), STDERR_FILENO)) {
      std::fprintf(stderr, "Waiting for another run to finish with %s ...\n", kListingPath);
    }
    // The program keeps its window shown and says so there too while it tries
    // again; without a window shown the wait blocks.
    if (listingWaitHook != nullptr) {
      while (outcome == platform::LockOutcome::Busy && listingWaitHook())
        outcome = platform::TakeFileLock(kListingLockPath, false, listingLock, error);
    }
    if (outcome == platform::LockOutcome::Busy)
      outcome = platform::TakeFileLock(kListingLockPath, true, listingLock, error);
  }
  if (outcome == platform::LockOutcome::Taken) return 1;
  PrintFailureLineOn(console, "%s", error.c_str());
  return 0;
}

// The one line for a command that could not be run or whose output was lost.
void PrintCommandError(const platform::CommandError& e, FILE* console) {
  switch (e.failure) {
    case platform::CommandFailure::VolumeRefused:
      PrintFailureLineOn(console, "%s", e.message.c_str());
      break;
    case platform::CommandFailure::OutputNotWritten:
      PrintFailureLineOn(console, "Cant write %s (%s) !!", kListingPath, e.error == ENOSPC ? "disk full" : std::strerror(e.error));
      break;
    case platform::CommandFailure::OutputNotCreated:
      PrintFailureLineOn(console, "Cant create %s (%s) !!", kListingPath, e.error == ENOSPC ? "disk full" : std::strerror(e.error));
      break;
    default:
      std::fflush(console);
      std::fprintf(stderr, "%s\n", e.message.c_str());
      PrintFailureLineOn(console, "Cant run objdump !!");
      break;
  }
}

}  // namespace

int32_t BuildDisasmCommand(char* dst, std::size_t dstSize, const char* path) {
  const std::string line = platform::FormatCommandLine(disasm::DisassemblyCommand(path, kListingPath));
  if (dstSize == 0) return 0;
  if (line.size() >= dstSize) {
    dst[0] = '\0';
    return 0;
  }
  line.copy(dst, line.size());
  dst[line.size()] = '\0';
  return 1;
}

void RegisterDisassembler() {
  static const bool registered = [] {
    disasm::RegisterObjdump([](const std::string& how) {
      if (debug) std::printf("Disassembly: %s\n", how.c_str());
    });
    return true;
  }();
  (void)registered;
}

int32_t RunDisasm(const char* path, FILE* console) {
  RegisterDisassembler();
  char command[kCommandSize];
  if (!BuildDisasmCommand(command, sizeof command, path)) {
    PrintFailureLineOn(console, "Path too long !!");
    return 0;
  }
  // Any other file is left to objdump, which says what it makes of it.
  const FileStart start = ReadFileStart(path);
  switch (start) {
    case FileStart::Elf:
      PrintFailureLineOn(console, "Not a PowerPC executable !!");
      return 0;
    case FileStart::Relocatable:
      PrintFailureLineOn(console, "Not an executable but a relocatable object: link it first !!");
      return 0;
    case FileStart::OtherType:
      PrintFailureLineOn(console, "Not an executable or a shared object !!");
      return 0;
    case FileStart::Archive:
      PrintFailureLineOn(console, "Not an executable but an ar archive of objects: link them first !!");
      return 0;
    default:
      break;
  }
  if (!LockListing(console)) return 0;
  if (start == FileStart::PowerPcElf && !HasSymbolTable(path)) {
    std::fflush(console);
    std::fprintf(stderr,
                 "Warning: %s has no symbol table (stripped): objdump names the code after the exported symbols "
                 "only, so each of them takes the size, stack, calls and callers of the internal code up to the next\n",
                 path);
  }
  if (debug) std::fprintf(console, "SystemTags <%s>\n", command);
  std::fprintf(console, "DISASSEMBLING, PLEASE WAIT ...\n");
  // objdump's own messages share the console with ours: keep the order.
  std::fflush(console);
  platform::CommandError error;
  const LONG status = IDOS->SystemTags(command,
                                       NP_Name, "Disassembling:",
                                       SYS_Asynch, FALSE,
                                       NP_CloseError, TRUE,
                                       SYS_CommandError, &error,
                                       TAG_DONE);
  if (status == -1) {
    PrintCommandError(error, console);
  } else if (status != 0) {
    PrintFailureLineOn(console, "Cant disassemble, objdump failed !!");
  }
  if (status != 0) {
    ReleaseListing();
    return 0;
  }
  return 1;
}

void ReleaseListing() {
  platform::ReleaseFileLock(listingLock);
}

int32_t IsElfFile(const char* path) {
  const FileStart start = ReadFileStart(path);
  return start == FileStart::Elf || start == FileStart::PowerPcElf || start == FileStart::Relocatable ||
                 start == FileStart::OtherType
             ? 1
             : 0;
}

int32_t IsArchiveFile(const char* path) { return ReadFileStart(path) == FileStart::Archive ? 1 : 0; }
