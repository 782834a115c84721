/* Calls through function pointers: one with a link, one as a tail call. */
#include "common.h"

KEEP int callp(int (*f)(int), int x) { return f(x) + 1; }

KEEP int tailp(int (*f)(int), int x) { return f(x + 1); }
