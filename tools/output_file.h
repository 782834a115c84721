// The report command's -o FILE: the output is written whole or not at all. For
// the run, standard output goes to a temporary file beside FILE; a run that
// succeeded renames it into place, any other end removes it.
#pragma once

#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Abandon(); }

  // Creates the temporary file in FILE's directory and sends standard output
  // there. False with `error` set when it cannot be made.
  bool Begin(const std::string& path, std::string& error);

  // Flushes standard output, brings it back and renames the temporary file to
  // FILE, with the mode a file the user creates gets (0666 less the umask).
  // False with `error` set, the temporary file removed, when anything of it failed.
  bool Commit(std::string& error);

  // Brings standard output back and removes the temporary file (nothing when
  // Begin did not succeed or Commit ran).
  void Abandon();

 private:
  void Restore();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;     // the temporary file
  int saved_ = -1;  // the standard output it replaces
};
