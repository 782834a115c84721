// Test helper: what a piece of code writes on standard output.
#pragma once

#include <functional>
#include <string>

// Runs fn with standard output (the C stream and the descriptor beneath it) sent
// to a temporary file; returns what was written.
std::string CaptureStdout(const std::function<void()>& fn);
