// The disassembler's command line and its run, shared by the program's launch
// and the report command.
#include "frontend/disasm_command.h"

#include <cstdio>
#include <string>

#include "analysis/funcs.h"
#include "platform/dos.h"
#include "platform/volume.h"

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
    std::printf("Cant run objdump !!\n");
    return 0;
  }
  if (status != 0) {
    std::printf("Cant disassemble, objdump failed !!\n");
    return 0;
  }
  return 1;
}

int32_t IsExecutableFile(const char* path) {
  std::string hostPath, error;
  if (!platform::ResolveVolumePath(path, hostPath, error)) return 0;
  std::FILE* file = std::fopen(hostPath.c_str(), "rb");
  if (!file) return 0;
  unsigned char magic[4] = {};
  const std::size_t got = std::fread(magic, 1, sizeof magic, file);
  std::fclose(file);
  return got == 4 && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}
