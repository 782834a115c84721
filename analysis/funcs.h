// The function and call tables of one analysed listing, the global state record P
// that holds them (with the state of the two window views), and the operations
// through which a listing reader fills the tables.
#pragma once

#include <cstdint>
#include <cstdio>

struct FuncEntry {
  int32_t num;              // position in P.funcs, 0 for the first function
  char name[256];           // the function's name as the listing gives it
  char listLabel[20];       // "[num] offsetText", written by the report
  char colText[6][20];      // size, callCount, calledCount, branchCount, stack, stackR
  int32_t offset;           // hex2dec(offsetText)
  char offsetText[20];      // the address text as the reader passed it
  int32_t size;             // bytes up to the next function's address
  int32_t callCount;        // entries of this function that resolve to another function
  int32_t calledCount;      // entries anywhere that resolve to this function
  int32_t branchCount;      // entries of this function that resolve to no other function
  int32_t stack;            // largest stack displacement; compared as unsigned
  int32_t stackR;           // second stack figure; no reader sets it
  FuncEntry* sortLink;      // the entry displayed at list position num
};

struct CallEntry {
  FuncEntry* caller;        // the function being read when the line came
  char label[256];          // text of this entry's button in the calls view
  char targetName[256];     // the symbol name the line names
  char offsetText[20];      // the line's address text as the reader passed it
  int32_t offset;           // hex2dec(offsetText)
  FuncEntry* target;        // resolved function, or the caller itself for a branch
  int32_t isBranch;         // 1 when no other function bears targetName
  int32_t nbCalls;          // merged call count; 0 when the entry is added
};

struct FuncsState {
  FuncEntry* funcs;         // numFuncs entries followed by one end marker
  CallEntry* calls;         // numCalls entries
  int32_t numFuncs;
  int32_t numCalls;
  int32_t capFuncs;         // entries allocated in funcs: numFuncs + 1
  int32_t capCalls;         // entries allocated in calls
  int32_t maxSize;
  int32_t minSize;
  int32_t totalSize;
  int32_t avgSize;
  int32_t maxStack;
  int32_t maxStackR;
  int32_t sorted;           // the sort links hold the order for sortKey
  int32_t firstFunc;        // first list position shown in the list view
  int32_t curFunc;          // num of the function shown in the calls view
  int32_t funcsPerPage;
  int32_t firstGadget;      // gadget index of a view's first own gadget: 14
  int32_t firstCall;        // qualifying entries skipped at the top of each calls column
  int32_t callsPerPage;
  char title[256];          // text of the calls view's title button
  char fileName[256];       // path of the listing file to read
  int16_t sortKey;          // 'O', 'N', 'S', 'c', 'C', 'B', 'p' or 'P'
  char mode;                // 'L' list view, 'C' calls view
  uint8_t quit;             // leave the event loop
  uint8_t showBranches;     // also list branch entries in the report; never set
  int32_t gadgetId;         // gadget number chosen by the last event drain, 0 for none
  int32_t wheelRows;        // entries the mouse wheel moved in the last drain, down when positive
};

// The one state record of the program; all zeros at start.
extern FuncsState P;

// Trace switch: 0, and nothing in the program sets it; guards a few trace lines.
extern int32_t debug;

// Reads a hexadecimal text: a leading '-' and then a '$' are skipped, every
// character outside 0-9, a-f, A-F is passed over, arithmetic wraps at 32 bits.
int32_t hex2dec(const char* text);

// The first pass's counts, taken in 64 bits: sets P.numFuncs and P.numCalls and
// returns 1 when the tables can hold them (at most 2^31 - 2 functions, for the end
// marker, and 2^31 - 1 call entries); otherwise prints why on standard error (after
// flushing standard output) and returns 0, and the reader allocates nothing.
int32_t SetListingCounts(int64_t functionLines, int64_t symbolLines);

// Prints the "Found:" line on `console`, allocates numFuncs + 1 function entries and numCalls
// call entries, resets both counts to 0. Returns 1, or 0 when an allocation failed:
// a line on standard error then names the table and its size, and whatever was
// obtained stays in P.
int32_t AllocFuncs(FILE* console = stdout);

// Appends the next function / call entry; capacities are not checked: a reader adds
// exactly what its first pass counted.
FuncEntry* AddFunc(const char* offsetText, const char* name);
CallEntry* AddCall(const char* offsetText, const char* targetName, FuncEntry* caller);

// Fill entry `index` as AddFunc / AddCall fill the next one, for readers that fill
// the tables in ranges on several threads; the reader sets the counts afterwards.
FuncEntry* PutFunc(int32_t index, const char* offsetText, const char* name);
CallEntry* PutCall(int32_t index, const char* offsetText, const char* targetName, FuncEntry* caller);

// Turns the slot after the last function into the end marker and prints "Readed:"
// on `console`.
void EndFuncs(const char* offsetText, FILE* console = stdout);

// Releases both tables where they exist and clears the references and capacities,
// so a second call finds nothing left to release.
void FreeFuncs();
