// libFuzzer target for the readers of the shipped text lists: the name list,
// the id list (a number table of ints) and the number table of doubles and
// single values, fed with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/text_grammar.h"

namespace {

struct name_rec {
  char name[13];
  char guard[3];
};

[[noreturn]] void fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks a table size, so short and long tables both get tried.
  int count = size > 0 ? 1 + data[0] % 64 : 1;

  static name_rec names[64];
  std::memset(names, 0x5A, sizeof names);
  int stored = parse_name_list(data, size, names[0].name, sizeof(name_rec), count);
  if (stored < 0 || stored > count) fail();
  for (int k = 0; k < 64; ++k) {
    for (char g : names[k].guard)
      if (g != 0x5A) fail();  // nothing written beyond a name field
    if (k < stored) {
      size_t len = strnlen(names[k].name, 13);
      if (len > 12) fail();
      for (size_t b = len; b < 13; ++b)
        if (names[k].name[b] != 0) fail();
    } else if (names[k].name[0] != 0x5A) {
      fail();  // slots without a line keep their contents
    }
  }

  static int32_t ids[64];
  static unsigned char seen[64];
  for (int32_t& v : ids) v = 12345;
  int took = parse_number_table_int(data, size, ids, sizeof ids[0], count, seen);
  int seen_count = 0;
  for (int k = 0; k < count; ++k) {
    if (seen[k] > 1) fail();
    seen_count += seen[k];
  }
  if (took != seen_count) fail();
  for (int k = count; k < 64; ++k)
    if (ids[k] != 12345) fail();

  static double values[64];
  parse_number_table_double(data, size, values, sizeof values[0], count);
  int32_t one = 0;
  parse_number_single_int(data, size, &one);
  return 0;
}
