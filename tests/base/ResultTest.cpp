/*
 * Follows a value or an error through Result: small digit parsers are chained with TARNEL_TRY,
 * which hands a failure to the caller unchanged, and the cases read back the value, the message
 * and the code. A move-only value and a context prefix on an Error come last.
 */
#include <tarnel/base/Result.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarnel {
namespace {

Result<int> ParseDigit(char c) {
  if (c < '0' || c > '9') return Fail(std::string("not a digit: ") + c, 7);
  return c - '0';
}

Result<int> SumOfDigits(const char* text) {
  int sum = 0;
  for (; *text; ++text) {
    // A failing character leaves the function here: for "1x3" the partial sum 1 is dropped and the
    // 3 is not parsed.
    TARNEL_TRY(const int digit, ParseDigit(*text));
    sum += digit;
  }
  return sum;
}

Result<void> RequireEven(int n) {
  if (n % 2) return Fail("odd");
  return Ok();
}

Result<void> SumIsEven(const char* text) {
  TARNEL_TRY(const int sum, SumOfDigits(text));
  TARNEL_TRY_VOID(RequireEven(sum));
  return Ok();
}

TEST(ResultTest, HoldsAValueOrAnErrorAndTryPassesTheErrorOn) {
  const Result<int> sum = SumOfDigits("123");
  ASSERT_TRUE(sum);
  EXPECT_EQ(*sum, 6);

  const Result<int> bad = SumOfDigits("1x3");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().message, "not a digit: x");
  EXPECT_EQ(bad.error().code, 7);
  EXPECT_EQ(bad.value_or(-1), -1);

  EXPECT_TRUE(SumIsEven("134"));
  EXPECT_EQ(SumIsEven("133").error().message, "odd");
  EXPECT_EQ(SumIsEven("1y").error().message, "not a digit: y");
}

TEST(ResultTest, MovesOnlyValuesAndAddsContextToErrors) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
  ASSERT_TRUE(owned);
  // A unique_ptr cannot be copied, so value() has to be called on an rvalue to move it out.
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 5);

  Error error = Error("disk full").In("writing settings.db");
  EXPECT_EQ(error.message, "writing settings.db: disk full");
}

}  // namespace
}  // namespace tarnel
