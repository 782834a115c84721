// Test helper: a file's whole content.
#pragma once

#include <string>

// The bytes of the file at `path`, NUL bytes and line ends as they are; empty when
// it cannot be read.
std::string ReadFile(const std::string& path);
