/* A small inventory simulator whose call graph is the sample for Tamberlisk:
   about forty functions with shared helpers, several callers and callees,
   recursion and calls into the C library. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_ITEMS 64
#define NAME_LEN 24

struct item {
  char name[NAME_LEN];
  int quantity;
  int price;
  int category;
};

/* Entries 0 to item_count - 1 are live. Sorting and removal move records, so an index holds only
   until the next of either. */
static struct item stock[MAX_ITEMS];
static int item_count;
/* The fixed start makes a given build repeat the same stock and sales on each run. */
static unsigned rng_state = 12345u;
static int log_level = 1;

unsigned next_random(void) {
  rng_state = rng_state * 1103515245u + 12345u;
  return (rng_state >> 16) & 0x7fff;
}

/* Both ends are included: (1, 8) takes the draw modulo 8 and adds 1. `high` must not be below
   `low`; at one below, the divisor would be zero. */
int random_between(int low, int high) { return low + (int)(next_random() % (unsigned)(high - low + 1)); }

int clamp(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

int absolute(int value) { return value < 0 ? -value : value; }

void log_message(int level, const char *text) {
  /* Lower levels matter more: level 0 prints at every setting parse_level can give. */
  if (level <= log_level) printf("[%d] %s\n", level, text);
}

void log_number(int level, const char *label, int value) {
  char line[64];
  snprintf(line, sizeof line, "%s=%d", label, value);
  log_message(level, line);
}

void copy_name(char *dst, const char *src) {
  /* strncpy writes no terminator when the source fills the limit, hence the next line. For shorter
     names it zero-fills the rest, so no old bytes there reach the checksum. */
  strncpy(dst, src, NAME_LEN - 1);
  dst[NAME_LEN - 1] = '\0';
}

int compare_names(const struct item *a, const struct item *b) { return strcmp(a->name, b->name); }

/* The subtraction cannot overflow, because add_item keeps prices from 1 to 100000. */
int compare_prices(const struct item *a, const struct item *b) { return a->price - b->price; }

void swap_items(struct item *a, struct item *b) {
  struct item t = *a;
  *a = *b;
  *b = t;
}

int find_item(const char *name) {
  for (int i = 0; i < item_count; i++)
    if (strcmp(stock[i].name, name) == 0) return i;
  return -1;
}

int add_item(const char *name, int quantity, int price, int category) {
  if (item_count >= MAX_ITEMS) {
    log_message(0, "stock full");
    return -1;
  }
  struct item *it = &stock[item_count];
  copy_name(it->name, name);
  it->quantity = clamp(quantity, 0, 9999);
  it->price = clamp(price, 1, 100000);
  it->category = category;
  /* Logged before the count goes up, so the number shown is the new item's index, the same one
     returned. */
  log_number(2, "added", item_count);
  return item_count++;
}

void remove_item(int index) {
  if (index < 0 || index >= item_count) return;
  /* Neighbour swaps carry the item to the end and keep the others in order; lowering the count
     then drops it, though its bytes stay in the array. */
  for (int i = index; i + 1 < item_count; i++) swap_items(&stock[i], &stock[i + 1]);
  item_count--;
  log_number(2, "removed", index);
}

int restock(int index, int amount) {
  /* cheapest_item and dearest_item give -1 for an empty stock, which ends here without a change. */
  if (index < 0) return 0;
  stock[index].quantity = clamp(stock[index].quantity + amount, 0, 9999);
  return stock[index].quantity;
}

int sell(int index, int amount) {
  /* An order is filled whole or not at all; one for exactly the remaining quantity passes and
     leaves 0. */
  if (index < 0 || stock[index].quantity < amount) {
    log_message(1, "not enough stock");
    return 0;
  }
  stock[index].quantity -= amount;
  return amount * stock[index].price;
}

/* Items from `low` to `i` compare at or below the pivot, those from i + 1 to j - 1 above it.
   Prices 5, 9, 3, 4 with pivot 4: 3 swaps with 5, then 4 swaps with 9, giving 3, 4, 5, 9 and
   returning 1. The pivot stays at `high` until the last swap, so the pointer to it remains good
   throughout the loop. */
int partition(int low, int high, int (*cmp)(const struct item *, const struct item *)) {
  struct item *pivot = &stock[high];
  int i = low - 1;
  for (int j = low; j < high; j++) {
    if (cmp(&stock[j], pivot) <= 0) {
      i++;
      swap_items(&stock[i], &stock[j]);
    }
  }
  swap_items(&stock[i + 1], &stock[high]);
  return i + 1;
}

void quick_sort(int low, int high, int (*cmp)(const struct item *, const struct item *)) {
  /* Ranges of one item or none end the recursion, including the 0 to -1 that an empty stock gives.
     Leaving out `p` makes each part smaller than its parent. */
  if (low < high) {
    int p = partition(low, high, cmp);
    quick_sort(low, p - 1, cmp);
    quick_sort(p + 1, high, cmp);
  }
}

void sort_by_name(void) { quick_sort(0, item_count - 1, compare_names); }

void sort_by_price(void) { quick_sort(0, item_count - 1, compare_prices); }

int total_quantity(void) {
  int total = 0;
  for (int i = 0; i < item_count; i++) total += stock[i].quantity;
  return total;
}

int total_value(void) {
  int total = 0;
  for (int i = 0; i < item_count; i++) total += stock[i].quantity * stock[i].price;
  return total;
}

int category_value(int category) {
  int total = 0;
  for (int i = 0; i < item_count; i++)
    if (stock[i].category == category) total += stock[i].quantity * stock[i].price;
  return total;
}

/* The strict comparison keeps the first of equally priced items; the result is -1 when there are
   none. */
int cheapest_item(void) {
  int best = -1;
  for (int i = 0; i < item_count; i++)
    if (best < 0 || compare_prices(&stock[i], &stock[best]) < 0) best = i;
  return best;
}

int dearest_item(void) {
  int best = -1;
  for (int i = 0; i < item_count; i++)
    if (best < 0 || compare_prices(&stock[i], &stock[best]) > 0) best = i;
  return best;
}

void print_item(const struct item *it) { printf("%-20s %5d %7d %2d\n", it->name, it->quantity, it->price, it->category); }

void print_header(const char *title) {
  printf("\n== %s ==\n", title);
  printf("%-20s %5s %7s %2s\n", "name", "qty", "price", "c");
}

void print_stock(const char *title) {
  print_header(title);
  for (int i = 0; i < item_count; i++) print_item(&stock[i]);
}

void print_summary(void) {
  log_number(1, "items", item_count);
  log_number(1, "quantity", total_quantity());
  log_number(1, "value", total_value());
  /* These four categories match the range 0 to 3 that fill_stock draws from. */
  for (int c = 0; c < 4; c++) log_number(1, "category", category_value(c));
}

void make_name(char *buffer, int serial) {
  static const char *const words[] = {"bolt", "nut", "gear", "spring", "valve", "pipe", "wire", "lamp"};
  char scratch[NAME_LEN];
  /* The serial keeps names distinct within one fill even when the word repeats, which the lookup
     in audit relies on. */
  snprintf(scratch, sizeof scratch, "%s-%03d", words[next_random() % 8], serial);
  copy_name(buffer, scratch);
}

void fill_stock(int count) {
  char name[NAME_LEN];
  for (int i = 0; i < count; i++) {
    make_name(name, i);
    add_item(name, random_between(0, 200), random_between(1, 500), random_between(0, 3));
  }
}

int simulate_day(int day) {
  int income = 0;
  int orders = random_between(1, 8);
  for (int o = 0; o < orders; o++) {
    /* Needs at least one item in stock, or the range would be empty; main discards sold-out items
       only after the last week. */
    int index = random_between(0, item_count - 1);
    income += sell(index, random_between(1, 20));
  }
  /* Days 0 and 15 of the 28 meet both conditions and restock twice. */
  if (day % 3 == 0) restock(cheapest_item(), 50);
  if (day % 5 == 0) restock(dearest_item(), 10);
  log_number(2, "income", income);
  return income;
}

int simulate_week(int week) {
  int income = 0;
  /* Day numbers run on across weeks (week 2 covers 14 to 20), so the restocking cycles do not
     restart each Monday. */
  for (int d = 0; d < 7; d++) income += simulate_day(week * 7 + d);
  log_number(1, "week", income);
  return income;
}

int fibonacci(int n) { return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2); }

int checksum_block(const unsigned char *data, int length) {
  unsigned sum = 0;
  /* Rotating by one bit before each XOR makes byte order count: 1, 2 gives 0, while 2, 1 gives 5. */
  for (int i = 0; i < length; i++) sum = (sum << 1 | sum >> 31) ^ data[i];
  return (int)(sum & 0x7fffffff);
}

int stock_checksum(void) {
  unsigned char buffer[MAX_ITEMS * sizeof(struct item)];
  /* Copies the whole array, so records left beyond item_count affect the checksum too. */
  memcpy(buffer, stock, sizeof buffer);
  return checksum_block(buffer, (int)sizeof buffer);
}

int audit(void) {
  int problems = 0;
  for (int i = 0; i < item_count; i++) {
    if (stock[i].quantity != clamp(stock[i].quantity, 0, 9999)) problems++;
    /* find_item returns the first match, so a later item with a repeated name counts as a problem. */
    if (find_item(stock[i].name) != i) problems++;
  }
  log_number(1, "audit problems", problems);
  log_number(2, "checksum", stock_checksum());
  return problems;
}

void discard_empty(void) {
  /* Runs downward because remove_item shifts later items down; going up would skip the one that
     moves into the gap. */
  for (int i = item_count - 1; i >= 0; i--)
    if (stock[i].quantity == 0) remove_item(i);
}

int parse_level(const char *text) {
  /* Text without a leading number gives 0; "-2" becomes 2 and "9" is held to 3. */
  int value = atoi(text);
  return clamp(absolute(value), 0, 3);
}

void run_report(void) {
  /* The second sort decides the order left behind, so the simulation picks from a stock sorted by
     price. */
  sort_by_name();
  print_stock("by name");
  sort_by_price();
  print_stock("by price");
  print_summary();
}

int main(int argc, char **argv) {
  /* Set before filling, so that level 2 also shows the "added" lines. */
  if (argc > 1) log_level = parse_level(argv[1]);
  fill_stock(40);
  run_report();
  int income = 0;
  for (int w = 0; w < 4; w++) income += simulate_week(w);
  discard_empty();
  log_number(0, "income", income);
  log_number(0, "fib", fibonacci(15));
  audit();
  run_report();
  return income > 0 ? 0 : 1;
}
