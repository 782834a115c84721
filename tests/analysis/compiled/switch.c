/* A dense switch that compiles to a jump table, each case calling a function. */
#include "common.h"

static volatile int sink;

KEEP int op_add(int x) { sink = x; return x + 1; }
KEEP int op_sub(int x) { sink = x; return x - 1; }
KEEP int op_mul(int x) { sink = x; return x * 7; }
KEEP int op_div(int x) { sink = x; return x / 3; }
KEEP int op_neg(int x) { sink = x; return -x; }
KEEP int op_not(int x) { sink = x; return ~x; }

KEEP int dispatch(int op, int x) {
  switch (op) {
    case 0: return op_add(x) + 2;
    case 1: return op_sub(x) * 2;
    case 2: return op_mul(x) + 1;
    case 3: return op_div(x) - 3;
    case 4: return op_neg(x) ^ 5;
    case 5: return op_not(x) | 8;
    case 6: return op_add(x + 1) - 4;
    default: return -1;
  }
}
