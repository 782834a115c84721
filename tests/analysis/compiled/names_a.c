/* A static function whose name names_b.c uses too; it calls b_value, the caller of
   names_b.c's helper. */
#include "common.h"

static KEEP int helper(int x) { return b_value(x) + 1; }

int a_value(int x) { return helper(x) * 2; }
