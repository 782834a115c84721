/* Calls every part of the programs, so that nothing is left out. */
#include "common.h"

int fact(int n);
int is_even(int n);
int callp(int (*f)(int), int x);
int tailp(int (*f)(int), int x);
int dispatch(int op, int x);
int big100(int n);
int with_alloca(int n);
int with_vla(int n);
int call_ten(int x);
int tail_after_work(int x);
int tail_only(int x);
int early_exit(int x);

int main(int argc, char **argv) {
  (void)argv;
  /* Volatile makes the program load the pointer anew at each use, so the compiler cannot assume
     which function callp and tailp receive. Run without arguments, argc is 1 and pick is fact. */
  int (*volatile pick)(int) = argc > 5 ? is_even : fact;
  return a_value(argc) + fact(argc) + is_even(argc) + callp(pick, argc) + tailp(pick, argc) +
         dispatch(argc, argc) + big100(argc) + with_alloca(argc) + with_vla(argc) + call_ten(argc) +
         tail_after_work(argc) + tail_only(argc) + early_exit(argc);
}
