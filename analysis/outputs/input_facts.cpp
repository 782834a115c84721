// The facts of a run's input file.
#include "analysis/outputs/input_facts.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

InputFacts ListingFacts(const std::string& path, const std::string& hostPath) {
  InputFacts facts;
  facts.path = path;
  // Standard input has no file to resolve, so its absolute path stays empty.
  if (path == "-") return facts;
  char resolved[PATH_MAX];
  // realpath resolves links but fails for a path that does not exist; the path is then made
  // absolute as text only, so hostPath a.lst in directory /work gives /work/a.lst.
  if (realpath(hostPath.c_str(), resolved) != nullptr) {
    facts.absolutePath = resolved;
  } else if (!hostPath.empty() && hostPath[0] == '/') {
    facts.absolutePath = hostPath;
  } else if (getcwd(resolved, sizeof resolved) != nullptr) {
    facts.absolutePath = std::string(resolved) + "/" + hostPath;
  }
  return facts;
}

InputFacts ExecutableFacts(const std::string& path, const std::string& hostPath, std::string& why) {
  InputFacts facts = ListingFacts(path, hostPath);
  facts.executable = true;
  facts.hostPath = hostPath;
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    // The text is taken before close, which may change errno.
    why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return facts;
  }
  facts.size = static_cast<uint64_t>(st.st_size);
  // libelf requires elf_version to be called before elf_begin.
  Elf* elf = elf_version(EV_CURRENT) != EV_NONE ? elf_begin(fd, ELF_C_READ, nullptr) : nullptr;
  GElf_Ehdr header;
  if (elf == nullptr || gelf_getehdr(elf, &header) == nullptr) {
    why = "unreadable ELF header";
  } else {
    facts.machine = header.e_machine == EM_PPC ? "PowerPC" : "EM_" + std::to_string(header.e_machine);
    // Set only once the header has been read; a single SHT_SYMTAB section clears it, while a
    // dynamic symbol table alone (SHT_DYNSYM) does not.
    facts.stripped = true;
    for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn != nullptr; scn = elf_nextscn(elf, scn)) {
      GElf_Shdr sh;
      if (gelf_getshdr(scn, &sh) != nullptr && sh.sh_type == SHT_SYMTAB) facts.stripped = false;
    }
  }
  if (elf != nullptr) elf_end(elf);
  close(fd);
  return facts;
}
