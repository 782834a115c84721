/* The other static helper: a leaf, called only by b_value. */
#include "common.h"

static volatile int seen;

static KEEP int helper(int x) {
  seen = x;
  return x * 3;
}

int b_value(int x) { return helper(x) - 1; }
