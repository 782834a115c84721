// Call resolution and merging: every call entry resolves to the function it names
// (other than its caller) or becomes a branch of its caller, and each caller's
// repeated calls to one function merge into one count.
#pragma once

#include <cstdint>

// Resolves and merges P's call entries on up to `threads` threads, over ranges of
// the call table cut where the caller changes:
// - an entry resolves to the first function in table order, other than its caller,
//   whose name equals its target name (callCount / calledCount grow), or else is a
//   branch of its caller (target = caller, branchCount grows); but when several
//   functions bear that name and the entry's line gave a target address
//   (call_addresses.h) that one of their ranges holds, it resolves to the first
//   such function, and is a branch when that is its caller;
// - the first entry of a caller with a given target holds in nbCalls the number of
//   that caller's entries with that target, later ones hold 0, every branch 1.
// Returns false, having said so on standard error, when its indexes do not fit in
// memory; the tables are then incomplete and are released by the caller.
bool ResolveCalls(int threads);
