/* Frames of 40 KB and 100 KB, alloca, a variable-length array, ten arguments, tail
   calls. */
#include "common.h"

KEEP int use(volatile char *p, int n) { return p[0] + p[n > 0 ? n - 1 : 0] + n; }

KEEP int big40(int n) {
  volatile char b[40000];
  b[0] = (char)n;
  b[39999] = (char)n;
  return use(b, 40000);
}

KEEP int big100(int n) {
  volatile char b[100000];
  b[0] = (char)n;
  b[99999] = (char)n;
  return use(b, 100000) + big40(n);
}

KEEP int with_alloca(int n) {
  volatile char *p = __builtin_alloca(n + 1);
  p[0] = (char)n;
  return use(p, n + 1);
}

KEEP int with_vla(int n) {
  volatile char p[n + 1];
  p[n] = (char)n;
  return use(p, n + 1) + 2;
}

KEEP int ten(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}

KEEP int call_ten(int x) { return ten(x, x + 1, x + 2, x + 3, x + 4, x + 5, x + 6, x + 7, x + 8, x + 9) + 1; }

/* Work with a frame of its own (x kept across the call, ten's arguments on the
   stack), then a tail call that releases it first. */
KEEP int tail_after_work(int x) {
  int y = ten(x, x, x, x, x, x, x, x, x, x);
  return big40(y + x);
}

/* Leaves early, before its frame is made, by a tail call placed after the body's
   return; the body calls with its frame. */
KEEP int early_exit(int x) {
  if (x < 0) return big40(x);
  int y = call_ten(x);
  return y + call_ten(y);
}

/* No frame at all: a plain jump to the callee. */
KEEP int tail_only(int x) { return with_vla(x + 3); }
