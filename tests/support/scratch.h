// A scratch directory for one test, and the environment variables the test
// changes: both are put back as they were when the test ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class Scratch {
 public:
  // A fresh directory /tmp/<prefix>-XXXXXX; `dir` is empty when none could be made.
  explicit Scratch(const std::string& prefix) : dir(MakeDirectory(prefix)) {}
  ~Scratch() {
    for (const Saved& s : saved_) {
      if (s.wasSet) {
        setenv(s.name.c_str(), s.value.c_str(), 1);
      } else {
        unsetenv(s.name.c_str());
      }
    }
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Changes a variable; its value from before the first change comes back at
  // the end, also after later direct setenv or unsetenv calls.
  void SetEnv(const char* name, const std::string& value) {
    Save(name);
    setenv(name, value.c_str(), 1);
  }
  void UnsetEnv(const char* name) {
    Save(name);
    unsetenv(name);
  }
  // Leaves a variable as it is, but brings its value back at the end.
  void KeepEnv(const char* name) { Save(name); }

  const std::string dir;

 private:
  struct Saved {
    std::string name;
    bool wasSet;
    std::string value;
  };

  static std::string MakeDirectory(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }

  void Save(const char* name) {
    for (const Saved& s : saved_) {
      if (s.name == name) return;
    }
    const char* value = std::getenv(name);
    saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
  }

  std::vector<Saved> saved_;
};
