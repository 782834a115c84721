// Cut points of an objdump listing, from the ELF's section headers and symbol
// table, read with libelf.
#include "disasm/elf_cut_points.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace disasm {

namespace {

struct CodeSection {
  std::size_t index;
  std::string name;
  uint64_t address;
  uint64_t size;
  uint64_t codeBefore;
  bool mayCut;
};

// Sections whose listing objdump labels with symbols of its own making (the
// PLT call stubs), which no symbol table shows: never cut there.
bool HasMadeUpSymbols(const std::string& name) {
  return name == ".glink" || name == ".plt" || name == ".iplt";
}

// What objdump -d disassembles: sections of executable code with contents.
bool IsDisassembled(const GElf_Shdr& sh) {
  return (sh.sh_flags & SHF_EXECINSTR) != 0 && sh.sh_type != SHT_NOBITS && sh.sh_size > 0;
}

struct ElfFile {
  Elf* elf = nullptr;
  ~ElfFile() {
    if (elf != nullptr) elf_end(elf);
  }
};

bool ReadCodeSections(Elf* elf, std::vector<CodeSection>& code, Elf_Scn*& symtab, Elf_Scn*& dynsym,
                      std::string& why) {
  std::size_t names = 0;
  if (elf_getshdrstrndx(elf, &names) != 0) {
    why = "no section names";
    return false;
  }
  uint64_t end = 0, before = 0;
  for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn != nullptr; scn = elf_nextscn(elf, scn)) {
    GElf_Shdr sh;
    if (gelf_getshdr(scn, &sh) == nullptr) {
      why = "unreadable section header";
      return false;
    }
    if (sh.sh_type == SHT_SYMTAB) symtab = scn;
    if (sh.sh_type == SHT_DYNSYM) dynsym = scn;
    if (!IsDisassembled(sh)) continue;
    const char* name = elf_strptr(elf, names, sh.sh_name);
    if (name == nullptr || (sh.sh_flags & SHF_ALLOC) == 0 || sh.sh_addr < end ||
        sh.sh_addr + sh.sh_size < sh.sh_addr) {
      why = "code sections out of address order";
      return false;
    }
    code.push_back({elf_ndxscn(scn), name, sh.sh_addr, sh.sh_size, before, !HasMadeUpSymbols(name)});
    end = sh.sh_addr + sh.sh_size;
    before += sh.sh_size;
  }
  if (code.empty()) {
    why = "no code";
    return false;
  }
  return true;
}

std::size_t SymbolCount(Elf_Scn* scn) {
  GElf_Shdr sh;
  if (scn == nullptr || gelf_getshdr(scn, &sh) == nullptr || sh.sh_entsize == 0) return 0;
  return sh.sh_size / sh.sh_entsize;
}

}  // namespace

bool FindCutPoints(int fd, CutPoints& result, std::string& why) {
  result = CutPoints{};
  if (elf_version(EV_CURRENT) == EV_NONE) {
    why = "no ELF library";
    return false;
  }
  ElfFile file;
  // ELF_C_READ reads what it needs; a mapping of the file would end the process
  // with SIGBUS when the file is cut short while it is read.
  file.elf = elf_begin(fd, ELF_C_READ, nullptr);
  GElf_Ehdr eh;
  if (file.elf == nullptr || elf_kind(file.elf) != ELF_K_ELF || gelf_getehdr(file.elf, &eh) == nullptr) {
    why = "not an ELF file";
    return false;
  }
  if (gelf_getclass(file.elf) != ELFCLASS32 || eh.e_machine != EM_PPC) {
    why = "not 32-bit PowerPC";
    return false;
  }
  // Relocatable objects have every section at address 0: ranges would overlap.
  if (eh.e_type != ET_EXEC && eh.e_type != ET_DYN) {
    why = "not an executable or shared object";
    return false;
  }
  std::vector<CodeSection> code;
  Elf_Scn *symtab = nullptr, *dynsym = nullptr;
  if (!ReadCodeSections(file.elf, code, symtab, dynsym, why)) return false;

  // objdump labels from the static table when it holds any symbol beyond the
  // null one, else from the dynamic one.
  Elf_Scn* table = SymbolCount(symtab) > 1 ? symtab : dynsym;
  const std::size_t count = SymbolCount(table);
  Elf_Data* data = count > 1 ? elf_getdata(table, nullptr) : nullptr;
  GElf_Shdr tableHeader;
  if (data == nullptr || gelf_getshdr(table, &tableHeader) == nullptr) {
    why = "no symbols";
    return false;
  }

  std::unordered_map<uint64_t, int> atAddress;  // symbols of any kind per value
  struct Function {
    uint64_t address;
    std::size_t section;
    const char* name;
  };
  std::vector<Function> functions;
  for (std::size_t i = 1; i < count; ++i) {
    GElf_Sym sym;
    if (gelf_getsym(data, static_cast<int>(i), &sym) == nullptr) continue;
    ++atAddress[sym.st_value];
    if (GELF_ST_TYPE(sym.st_info) != STT_FUNC) continue;
    const char* name = elf_strptr(file.elf, tableHeader.sh_link, sym.st_name);
    if (name == nullptr || name[0] == '\0') continue;
    functions.push_back({sym.st_value, sym.st_shndx, name});
  }
  std::stable_sort(functions.begin(), functions.end(),
                   [](const Function& a, const Function& b) { return a.address < b.address; });

  std::size_t s = 0;
  for (const auto& [address, section, name] : functions) {
    if (atAddress[address] != 1) continue;
    while (s < code.size() && code[s].address + code[s].size <= address) ++s;
    if (s == code.size()) break;
    const CodeSection& sec = code[s];
    // Strictly inside a section, where no section header is due, and a symbol
    // of that very section.
    if (!sec.mayCut || address <= sec.address || section != sec.index) continue;
    result.points.push_back({address, sec.name, name, sec.codeBefore + (address - sec.address)});
  }
  result.codeBytes = code.back().codeBefore + code.back().size;
  result.firstSection = code.front().name;
  return true;
}

}  // namespace disasm
