// A school's name by id: the stored field for an id inside its table, an empty
// one for any other.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "frame/school_cells.h"
#include "world/world_tables.h"

namespace {

// A name using all 13 bytes, no NUL: the field comes back as stored.
const char kFull[NAME_LEN] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M'};

template <class Rec, size_t N>
void expect_name_fields(Rec (&table)[N], const school_name_field& (*by_id)(int)) {
  const int last = static_cast<int>(N) - 1;
  char kept[2][NAME_LEN];
  std::memcpy(kept[0], table[0].name, NAME_LEN);
  std::memcpy(kept[1], table[last].name, NAME_LEN);
  std::memcpy(table[0].name, kFull, NAME_LEN);
  std::memcpy(table[last].name, kFull, NAME_LEN);
  table[last].name[0] = 'Z';
  const struct {
    int id;
    const char* stored;  // nullptr: an empty field
  } cases[] = {
      {INT_MIN, nullptr}, {-1, nullptr}, {0, table[0].name}, {last, table[last].name}, {last + 1, nullptr},
  };
  const char zero[NAME_LEN] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const school_name_field& f = by_id(c.id);
    if (c.stored)
      EXPECT_EQ(static_cast<const char*>(f), c.stored);
    else
      EXPECT_EQ(std::memcmp(f, zero, NAME_LEN), 0);
  }
  std::memcpy(table[0].name, kept[0], NAME_LEN);
  std::memcpy(table[last].name, kept[1], NAME_LEN);
}

TEST(SchoolNameField, InsideTheTableTheStoredFieldOutsideAnEmptyOne) {
  expect_name_fields(univ_table, univ_name_field);
  expect_name_fields(koukou_table, koukou_name_field);
}

}  // namespace
