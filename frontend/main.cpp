// Entry point of the program.
#include "analysis/command_main.h"
#include "frontend/frontend.h"

int main(int argc, char** argv) {
  failureWindow = 1;
  return RunCommandMain("tamberlisk", TamberliskMain, argc, argv);
}
