/* Direct and mutual recursion. */
#include "common.h"

KEEP int fact(int n) { return n <= 1 ? 1 : n * fact(n - 1); }

KEEP int is_odd(int n);
/* is_even(3) goes to is_odd(2), is_even(1), then is_odd(0), which gives 0. */
KEEP int is_even(int n) { return n == 0 ? 1 : is_odd(n - 1); }
KEEP int is_odd(int n) { return n == 0 ? 0 : is_even(n - 1); }
