/*
 * Checks that the set refuses a value it already holds, compares strings by case, and hands out a
 * view that follows later changes.
 */
#include <tarnel/game/Loc/Export/txt/utils/HashSet.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace g::utils {
namespace {

using ::testing::UnorderedElementsAre;

TEST(HashSetTest, AddsEachValueOnce) {
  HashSet<std::u16string> set;
  EXPECT_TRUE(set.Add(u"score"));
  EXPECT_FALSE(set.Add(u"score"));
  EXPECT_EQ(set.Count(), 1u);
  EXPECT_TRUE(set.Contains(u"score"));
  EXPECT_FALSE(set.Contains(u"Score"));
}

TEST(HashSetTest, ValuesIsALiveViewOfTheElements) {
  HashSet<int> set(16);
  set.Add(1);
  // Taken while 1 is the only element: it must show 2 and 3 later and be empty after Clear, which
  // a copy would not.
  const auto values = set.Values();
  set.Add(2);
  set.Add(3);
  EXPECT_THAT(std::vector<int>(values.begin(), values.end()), UnorderedElementsAre(1, 2, 3));
  set.Clear();
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_FALSE(set.Contains(1));
  EXPECT_TRUE(set.Add(1));  // cleared elements can come back
}

}  // namespace
}  // namespace g::utils
