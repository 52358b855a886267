#include <tarnel/game/Loc/Export/txt/utils/GRandom.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace g::utils {
namespace {

using ::testing::ElementsAre;

// Values that other implementations of the same generator produce; each from a fresh one.
struct Known {
  const char* what;
  int64_t seed;
  std::function<double(GRandom&)> draw;
  double expected;
};

TEST(GRandomTest, FreshGeneratorsGiveTheKnownFirstValues) {
  const Known known[] = {
      {"nextInt, seed 0", 0, [](GRandom& r) { return r.nextInt(); }, -1155484576},
      {"nextInt, seed 42", 42, [](GRandom& r) { return r.nextInt(); }, -1170105035},
      {"nextInt, seed -1", -1, [](GRandom& r) { return r.nextInt(); }, 1155099827},
      {"nextInt(10), seed 0", 0, [](GRandom& r) { return r.nextInt(10); }, 0},
      {"nextInt(10), seed 42", 42, [](GRandom& r) { return r.nextInt(10); }, 0},
      {"nextInt(16), seed 0", 0, [](GRandom& r) { return r.nextInt(16); }, 11},
      {"nextBoolean, seed 0", 0, [](GRandom& r) { return r.nextBoolean() ? 1 : 0; }, 1},
      {"nextDouble, seed 0", 0, [](GRandom& r) { return r.nextDouble(); }, 0.730967787376657},
      {"nextFloat, seed 0", 0, [](GRandom& r) { return r.nextFloat(); }, 12263604.0 / 16777216.0},
  };
  for (const Known& k : known) {
    GRandom random(k.seed);
    if (k.expected == static_cast<int64_t>(k.expected)) {
      EXPECT_EQ(k.draw(random), k.expected) << k.what;
    } else {
      EXPECT_NEAR(k.draw(random), k.expected, 1e-15) << k.what;
    }
  }
}

TEST(GRandomTest, NextBytesTakesFourBytesPerDrawLeastSignificantFirst) {
  std::vector<uint8_t> five(5);
  GRandom(0).nextBytes(five);
  EXPECT_THAT(five, ElementsAre(0x60, 0xB4, 0x20, 0xBB, 0x38));

  // The fifth byte came from a second draw: a generator that made two draws continues alike.
  GRandom afterBytes(0);
  afterBytes.nextBytes(five);
  GRandom afterInts(0);
  afterInts.nextInt();
  afterInts.nextInt();
  EXPECT_EQ(afterBytes.nextInt(), afterInts.nextInt());

  std::vector<uint8_t> none;
  GRandom(0).nextBytes(none);  // no draw, no failure
}

std::vector<int32_t> FirstInts(GRandom random, int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.nextInt());
  return values;
}

TEST(GRandomTest, OnlyTheLow48BitsOfTheSeedMatter) {
  const int64_t seed = 0x123456789ABC;
  EXPECT_EQ(FirstInts(GRandom(seed), 8), FirstInts(GRandom(seed + (int64_t{1} << 48)), 8));
  EXPECT_EQ(FirstInts(GRandom(seed), 8), FirstInts(GRandom(seed | int64_t{-1} << 48), 8));
  EXPECT_NE(FirstInts(GRandom(seed), 8), FirstInts(GRandom(seed + 1), 8));
}

TEST(GRandomTest, SetSeedRestartsTheSequence) {
  GRandom random(2024);
  const std::vector<int32_t> first = FirstInts(random, 5);
  for (int i = 0; i < 5; ++i) random.nextInt();
  random.setSeed(2024);
  EXPECT_EQ(FirstInts(random, 5), first);
}

// nextInt(n) for a power of two keeps the top bits of a 31-bit draw.
TEST(GRandomTest, PowerOfTwoBoundsTakeTheHighBitsOfOneDraw) {
  for (int k = 0; k <= 30; ++k) {
    GRandom bounded(k * 31 + 5);
    GRandom plain(k * 31 + 5);
    for (int i = 0; i < 20; ++i) {
      const auto draw = static_cast<uint64_t>(static_cast<uint32_t>(plain.nextInt()));
      ASSERT_EQ(bounded.nextInt(int32_t{1} << k), static_cast<int32_t>(draw >> (32 - k)))
          << "k=" << k;
    }
  }
}

// For other bounds a 31-bit draw below the last whole multiple of n is used as it is modulo n,
// and the draws in the top partial range are dropped: with n above 2^30 that is every draw of
// n or more, so the result is the first draw below n.
TEST(GRandomTest, OtherBoundsDropTheTopPartialRange) {
  const int32_t n = 1'500'000'001;
  GRandom bounded(77);
  GRandom plain(77);
  int dropped = 0;
  for (int i = 0; i < 200; ++i) {
    int32_t draw;
    while ((draw = static_cast<int32_t>(static_cast<uint32_t>(plain.nextInt()) >> 1)) >= n) {
      ++dropped;
    }
    ASSERT_EQ(bounded.nextInt(n), draw);
  }
  EXPECT_GT(dropped, 0);

  GRandom small(5);
  for (int i = 0; i < 1000; ++i) {
    const int32_t value = small.nextInt(7);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 7);
  }
  EXPECT_EQ(GRandom(5).nextInt(1), 0);
  EXPECT_GE(GRandom(5).nextInt(std::numeric_limits<int32_t>::max()), 0);
}

TEST(GRandomTest, BoundOfZeroOrBelowIsRefused) {
  GRandom random(1);
  EXPECT_THROW(random.nextInt(0), std::invalid_argument);
  EXPECT_THROW(random.nextInt(-5), std::invalid_argument);
  EXPECT_THROW(random.nextInt(std::numeric_limits<int32_t>::min()), std::invalid_argument);
}

TEST(GRandomTest, FloatsAndDoublesStayInTheUnitInterval) {
  GRandom random(3);
  for (int i = 0; i < 10000; ++i) {
    const float f = random.nextFloat();
    const double d = random.nextDouble();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

}  // namespace
}  // namespace g::utils
