// What the outputs for scripts say about the file a run read: the path as given,
// its absolute form, whether it was an executable or a listing, and for an
// executable its machine, whether it is stripped, and its size.
#pragma once

#include <cstdint>
#include <string>

struct InputFacts {
  std::string path;          // as the user gave it ("-" for standard input)
  std::string absolutePath;  // empty for standard input
  bool executable = false;   // an ELF file, disassembled first
  std::string hostPath;      // the executable's host path (aliases are read from it)
  std::string machine;       // an executable's machine: "PowerPC", or "EM_<number>"
  bool stripped = false;     // an executable without .symtab
  uint64_t size = 0;         // an executable's size in bytes
};

// The facts of a path the run reads: path and absolute path, kind "listing".
InputFacts ListingFacts(const std::string& path, const std::string& hostPath);

// The facts of an executable at hostPath (read with libelf, without a shared
// mapping); `why` tells what could not be read, and those facts stay unset.
InputFacts ExecutableFacts(const std::string& path, const std::string& hostPath, std::string& why);
