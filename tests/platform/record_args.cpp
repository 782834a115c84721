// Test helper: writes each of its arguments, ending in a NUL byte, to standard
// output; with RECORD_ARGS_COPY_INPUT set it then copies standard input there.
// It exits with the status in RECORD_ARGS_EXIT, 0 when unset.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::fputs(argv[i], stdout);
    std::fputc('\0', stdout);
  }
  if (std::getenv("RECORD_ARGS_COPY_INPUT") != nullptr) {
    int c;
    while ((c = std::getchar()) != EOF) std::putchar(c);
  }
  const char* status = std::getenv("RECORD_ARGS_EXIT");
  return status != nullptr ? std::atoi(status) : 0;
}
