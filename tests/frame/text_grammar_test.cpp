// The two text grammars of the shipped lists, on raw bytes.
#include "frame/text_grammar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/cp932.h"

namespace {

// Stands in for one table row: the parser is given sizeof(name_slot), 20 bytes, as its stride, so
// it writes names 20 bytes apart, and the seven bytes after each name show whether it wrote past
// its 13.
struct name_slot {
  char name[13];
  char other[7];  // a neighbour field the reader must not touch
};

// Fills every slot with the sentinel name "old" and an 'x'-filled neighbour, then parses. It
// returns the names in slot order, so any slot the parser never reached still reads "old". The
// parser's return value goes to *stored when that pointer is given.
std::vector<std::string> names_of(const std::string& bytes, int count, int* stored = nullptr) {
  std::vector<name_slot> slots(static_cast<size_t>(count));
  for (name_slot& s : slots) {
    // Zeroing first makes every byte after "old" a NUL, so the check on name[12] is defined even
    // for slots the parser skips.
    std::memset(s.name, 0, sizeof s.name);
    std::strcpy(s.name, "old");
    std::memset(s.other, 'x', sizeof s.other);
  }
  // count must be at least 1, because slots[0] is indexed even for empty data.
  int n = parse_name_list(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), slots[0].name,
                          sizeof(name_slot), count);
  if (stored) *stored = n;
  std::vector<std::string> out;
  for (const name_slot& s : slots) {
    EXPECT_EQ(std::string(s.other, sizeof s.other), std::string(7, 'x'));
    // The 13th byte stays NUL even for long lines: "1234567890123456" keeps 12 bytes plus the
    // terminator.
    EXPECT_EQ(s.name[12], '\0');
    out.emplace_back(s.name);
  }
  return out;
}

}  // namespace

// stored counts every line written, empty ones included. In "A\n\xffB\n", A fills slot 0 and 0xFF
// at the start of line two ends the data, so 1 is returned. In the cut case, "a" plus seven 2-byte
// characters is 15 bytes; byte 12 would split the sixth character, so 11 bytes are kept.
TEST(NameListGrammar, LinesGoToSlotsInOrder) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    std::vector<std::string> want;
    int stored;
  } cases[] = {
      {"LF lines", "蒼嶺\n翠風\n", 3, {"蒼嶺", "翠風", "old"}, 2},
      {"CRLF lines lose the CR", "蒼嶺\r\n翠風\r\n", 2, {"蒼嶺", "翠風"}, 2},
      {"last line without LF is kept", "蒼嶺\n翠風", 3, {"蒼嶺", "翠風", "old"}, 2},
      {"last line without LF, with CR", "A\nB\r", 2, {"A", "B"}, 2},
      {"empty line stores an empty name", "A\n\nC\n", 3, {"A", "", "C"}, 3},
      {"lines beyond the table are ignored", "A\nB\nC\n", 2, {"A", "B"}, 2},
      {"0xFF ends the data", "A\nB\xff" "C\nD\n", 4, {"A", "B", "old", "old"}, 2},
      {"0xFF at a line start", "A\n\xff" "B\n", 3, {"A", "old", "old"}, 1},
      {"exactly 12 bytes is whole", "123456789012\n", 1, {"123456789012"}, 1},
      {"12 bytes and CRLF is whole", "123456789012\r\nX\n", 2, {"123456789012", "X"}, 2},
      {"over-long line keeps its first 12 bytes", "1234567890123456\nX\n", 2, {"123456789012", "X"}, 2},
      {"cut falls on a character boundary", "a駅伝駅伝駅伝駅\nX\n", 2, {"a駅伝駅伝駅", "X"}, 2},
      {"a CR inside a line stays", "A\rB\n", 1, {"A\rB"}, 1},
      {"a NUL ends the text, the line goes on", std::string("AB\0CD\nE\n", 8), 2, {"AB", "E"}, 2},
      {"empty data", "", 2, {"old", "old"}, 0},
  };
  for (const Case& c : cases) {
    int stored = -1;
    EXPECT_EQ(names_of(c.bytes, c.count, &stored), c.want) << c.what;
    EXPECT_EQ(stored, c.stored) << c.what;
  }
}

// 11 + 2 = 13 bytes, one more than the 12-byte field.
TEST(NameListGrammar, CutNeverLeavesHalfACharacter) {
  // 11 one-byte characters then a 2-byte one: the 2-byte character would end
  // at byte 13 and is dropped whole.
  std::vector<std::string> got = names_of("abcdefghijk駅\n", 1);
  EXPECT_EQ(got[0], "abcdefghijk");
  // A dropped trail byte would leave a lone lead byte, which fails this check.
  EXPECT_TRUE(cp932_valid(got[0].data(), got[0].size()));
}

namespace {

// The -7 fill marks slots the parser leaves alone; the stride is 4 bytes.
std::vector<int32_t> ints_of(const std::string& bytes, int count, int32_t initial = -7) {
  std::vector<int32_t> v(static_cast<size_t>(count), initial);
  parse_number_table_int(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), v.data(), sizeof v[0],
                         count);
  return v;
}

}  // namespace

// Every line takes the next slot, even with no number in it. The last field that holds a digit
// wins, bytes that are not digits are skipped, and results clamp to the int32 range.
TEST(NumberTableGrammar, IntSlotsTakeTheLastCountedFieldOfTheirLine) {
  // Equals the default fill of ints_of.
  const int K = -7;  // an untouched slot
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int32_t> want;
  } cases[] = {
      {"one per line", "3\n14\n15\n", {3, 14, 15}},
      {"CRLF", "3\r\n14\r\n", {3, 14, K}},
      {"no final LF", "3\n14", {3, 14, K}},
      {"comma: last field wins", "12,13\n", {13, K, K}},
      {"spaces around", " 7 \n", {7, K, K}},
      {"empty line keeps the slot and moves on", "1\n\n3\n", {1, K, 3}},
      {"a letter, a minus and 3", "x-3\n", {-3, K, K}},
      {"3 followed by a minus", "3-\n", {3, K, K}},
      {"a minus alone does not count", "-\n5\n", {K, 5, K}},
      {"units and spaces are skipped", "12 km\n1 000\n", {12, 1000, K}},
      {"1.5 as an int", "1.5\n", {1, K, K}},
      {"trailing comma keeps the counted field", "8,\n", {8, K, K}},
      {"comma then nothing countable", "8,abc\n", {8, K, K}},
      {"0xFF ends the data", "1\n2\xff" "3\n4\n", {1, 2, K}},
      {"120 spaces then 5", std::string(120, ' ') + "5\n", {5, K, K}},
      {"stray bytes only", "\x81\x40\x82\xa0\n9\n", {K, 9, K}},
      {"saturates above int32", "99999999999999999999\n", {INT32_MAX, K, K}},
      {"saturates below int32", "-99999999999999999999\n", {INT32_MIN, K, K}},
      {"int32 limits exactly", "2147483647\n-2147483648\n", {INT32_MAX, INT32_MIN, K}},
  };
  for (const Case& c : cases) EXPECT_EQ(ints_of(c.bytes, 3), c.want) << c.what;
}

// The first 100 bytes are one saturated field; "42" then begins a second field, which replaces it.
TEST(NumberTableGrammar, FieldsLongerThan100BytesAreCut) {
  // 100 digits make one field (saturated), the rest of the line is a second
  // field that replaces it.
  EXPECT_EQ(ints_of(std::string(100, '9') + "42\n", 1)[0], 42);
  // 99 filler bytes and a digit: the digit is the 100th byte, still field one.
  EXPECT_EQ(ints_of(std::string(99, ' ') + "6\n", 1)[0], 6);
}

// "1.2.3" stops at 1.2, and "7,2.5" takes its last field, 2.5.
TEST(NumberTableGrammar, DoublesUseTheLongestValidPrefix) {
  struct Case {
    std::string bytes;
    double want;
  } cases[] = {{"1.5\n", 1.5}, {"1.2.3\n", 1.2}, {"-.25\n", -0.25}, {"-3.5 m\n", -3.5}, {"7,2.5\n", 2.5}};
  for (const Case& c : cases) {
    double v = -1;
    parse_number_table_double(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &v, sizeof v,
                              1);
    EXPECT_DOUBLE_EQ(v, c.want) << c.bytes;
  }
}

TEST(NumberTableGrammar, SeenFlagsAndSingleValue) {
  std::string bytes = "4\n\n6\n";
  // The stride 4 is sizeof(int32_t). seen is left uninitialised, so seen[1] == 0 needs the parser
  // to write a 0 for the empty line, not just skip it.
  int32_t v[3] = {0, 0, 0};
  unsigned char seen[3];
  EXPECT_EQ(parse_number_table_int(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), v, 4, 3, seen),
            2);
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[1], 0);
  EXPECT_EQ(seen[2], 1);

  int32_t one = 0;
  std::string whole = "10\n3,20\nabc\n";
  // Across the whole text, the last countable field wins: 20 from "3,20". The "abc" line adds
  // nothing.
  EXPECT_TRUE(parse_number_single_int(reinterpret_cast<const unsigned char*>(whole.data()), whole.size(), &one));
  EXPECT_EQ(one, 20);
  std::string none = "abc\n-\n";
  // Neither "abc" nor a lone minus counts, so false is returned.
  EXPECT_FALSE(parse_number_single_int(reinterpret_cast<const unsigned char*>(none.data()), none.size(), &one));
}
