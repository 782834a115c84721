// The report command's --version text.
#pragma once

#include <string>

// "tamberlisk-report VERSION" and a line naming the objdump that disassembles
// executables (its path and the first line of its own --version), or saying that
// none was found.
std::string ReportVersionText(const char* version);
