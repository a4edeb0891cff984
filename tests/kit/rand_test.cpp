#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "kit/kit.h"
#include "kit/twister.h"

TEST(RandUpto, MersenneTwisterScaledToTheRange) {
  rand_seed(5489);
  EXPECT_EQ(rand_upto(99), 81);  // 3499211612 * 100 >> 32
  rand_seed(5489);
  // The first outputs of MT19937 from 5489, scaled: 3499211612, 581869302, 3890346734.
  EXPECT_EQ(rand_upto(0xFFFF), int((3499211612ull * 0x10000ull) >> 32));
  EXPECT_EQ(rand_upto(9), int((581869302ull * 10) >> 32));
  EXPECT_EQ(rand_upto(1000000), int((3890346734ull * 1000001ull) >> 32));
  for (int max : {0, -1, -1000}) EXPECT_EQ(rand_upto(max), 0);
  // A draw with max 0 still takes its output: the next draw is the second one.
  rand_seed(5489);
  EXPECT_EQ(rand_upto(0), 0);
  EXPECT_EQ(rand_upto(9), int((581869302ull * 10) >> 32));
}

TEST(RandUpto, StaysInRangeAndCoversIt) {
  rand_seed(1);
  int ones = 0, seen[7] = {};
  for (int i = 0; i < 20000; ++i) {
    ones += rand_upto(1);
    int v = rand_upto(6);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 6);
    ++seen[v];
  }
  EXPECT_NEAR(ones, 10000, 400);
  for (int c : seen) EXPECT_GT(c, 2500);
  rand_seed(7);
  int a = rand_upto(2147483646);
  rand_seed(7);
  EXPECT_EQ(rand_upto(2147483646), a);
  EXPECT_GE(a, 0);
}

// The kit's generator is MT19937 made a block at a time: the same outputs as
// std::mt19937 for every seed, across many blocks, through rand_upto too.
TEST(RandUpto, TheSequenceOfStdMt19937AcrossBlocks) {
  for (uint32_t seed : {5489u, 0u, 1u, 20240401u, 0xffffffffu}) {
    std::mt19937 want(seed);
    twister_block got(seed);
    int first_bad = -1;
    for (int i = 0; i < 624 * 9 + 5 && first_bad < 0; ++i)
      if (got() != want()) first_bad = i;
    EXPECT_EQ(first_bad, -1) << "seed " << seed;
    got.reseed(seed);  // a reseed starts the sequence over, mid-block
    want.seed(seed);
    EXPECT_EQ(got(), want()) << "seed " << seed;
  }
  rand_seed(77);
  std::mt19937 want(77);
  int first_bad = -1;
  for (int i = 0; i < 3000 && first_bad < 0; ++i) {
    const int max = (i * 7919) % 100000 + (i % 3 == 0 ? 2000000000 : 0);
    if (rand_upto(max) != int((uint64_t{want()} * (uint64_t(max) + 1)) >> 32)) first_bad = i;
  }
  EXPECT_EQ(first_bad, -1);
}
