/* Shared declarations of the compiled test programs. */
#define KEEP __attribute__((noinline))

int use(volatile char *p, int n);
int a_value(int x);
int b_value(int x);
