// The facility rows of a university as the finances, the school screen and
// the new game's university choice read them: the years a row has left and
// the first one owned of a group.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "season/school_year.h"
#include "world/world.h"

namespace {

// The facility table as it was before a test.
class FacilityRows : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(kept, facility_table, sizeof kept);
    kept_year = game_year;
  }
  void TearDown() override {
    std::memcpy(facility_table, kept, sizeof kept);
    game_year = kept_year;
  }
  static facility_kind kept[FACILITY_ROWS];
  int32_t kept_year = 0;
};
facility_kind FacilityRows::kept[FACILITY_ROWS];

TEST_F(FacilityRows, YearsLeftCountFromThePurchaseAndHoldAtTheEdgesOfInt32) {
  const struct {
    int32_t bought, term, year, left;
  } cases[] = {
      {0, 3, 1, 2},                            // a new game's purchase
      {-2, 3, 1, 0},                           // its last year: due for renewal
      {-3, 2, 1, -2},                          // past its term: shown as it is
      {5, 20, 5, 20},                          // bought this year
      {INT32_MAX, 20, 1, INT32_MAX},           // beyond int32_t: held at its top
      {INT32_MAX, 0, INT32_MIN + 1, INT32_MAX},
      {INT32_MIN, 0, 5, INT32_MIN},            // and at its bottom
      {INT32_MAX - 10, 10, 0, INT32_MAX},      // exactly at the top
  };
  const int u = UNIV_COUNT - 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bought << " + " << c.term << " - " << c.year);
    facility_table[9].bought_year[u] = c.bought;
    facility_table[9].yuukou_nensuu = c.term;
    game_year = c.year;
    EXPECT_EQ(facility_years_left(9, u), c.left);
  }
}

TEST_F(FacilityRows, FirstOwnedOfAGroupIsTheUniversitysOwn) {
  const int u = 4;
  for (facility_kind& f : facility_table) {
    f.owned[u] = 0;
    f.owned[u + 1] = 1;  // another university's rows never count
  }
  EXPECT_EQ(facility_first_owned(0, 3, u), -1);
  facility_table[4].owned[u] = 1;  // just outside the group
  EXPECT_EQ(facility_first_owned(0, 3, u), -1);
  EXPECT_EQ(facility_first_owned(4, 6, u), 4);
  facility_table[3].owned[u] = 1;  // its last row
  EXPECT_EQ(facility_first_owned(0, 3, u), 3);
  facility_table[1].owned[u] = 1;
  EXPECT_EQ(facility_first_owned(0, 3, u), 1);
  facility_table[6].owned[u] = 1;
  EXPECT_EQ(facility_first_owned(4, 6, u), 4);
}

}  // namespace
