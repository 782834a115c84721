// Entry point of the program.
#include "frontend/frontend.h"

int main(int argc, char** argv) { return TamberliskMain(argc, argv); }
