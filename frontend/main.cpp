// Entry point of the program.
#include "support/command_main.h"
#include "frontend/frontend.h"

int main(int argc, char** argv) {
  failureWindow = 1;
  return RunCommandMain("tamberlisk", TamberliskMain, argc, argv);
}
