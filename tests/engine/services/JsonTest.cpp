/*
 * Checks the mapping from JSON text to structs whose fields are registered with
 * TARNEL_JSON_FIELDS. Two levels of trouble are kept apart: a member that is missing or of the
 * wrong kind keeps its default, while text that is not a JSON object fails the whole read. Read
 * returns that failure as a Result, FromJson throws it, and FromJsonOverwrite works on an object
 * the caller already has. The two parameterised suites hold the tables of bad input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarnel/engine/services/Json.h>
#include "tests/support/CaseName.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The defaults are neither zero nor empty, so a field left alone can be told from one that was set
// to a blank value.
struct Inner {
  int level = 7;
  std::u16string label = u"none";
};
TARNEL_JSON_FIELDS(Inner, level, label)

struct Sample {
  // Starts at -1, so an untouched count stands out from one wrongly converted to 0.
  int32_t count = -1;
  int64_t big = 0;
  float ratio = 0.5f;
  double precise = 0;
  bool flag = false;
  std::u16string name = u"default";
  std::string raw = "raw";
  Inner inner;
  // Stays empty when the member is absent or null; an object fills it with an Inner that starts
  // from Inner's own defaults.
  std::optional<Inner> maybe;
  std::vector<int> numbers;
  std::vector<Inner> items;
};
// The fields are listed by hand, so a new member of Sample has to be added here as well before
// JSON can reach it.
TARNEL_JSON_FIELDS(Sample, count, big, ratio, precise, flag, name, raw, inner, maybe, numbers,
                   items)

TEST(JsonRecords, MapsEveryMemberByItsFieldName) {
  const auto s = JsonRecords::FromJson<Sample>(R"({
    "count": -12, "big": 5000000000, "ratio": 0.25, "precise": 1e-9, "flag": true,
    "name": "Zo\u00eb \u65e5", "raw": "caf\u00e9",
    "inner": {"level": 3, "label": "in"}, "maybe": {"label": "there"},
    "numbers": [1, 2, 3], "items": [{"level": 1}, {"label": "b"}],
    "unknown": {"ignored": [1, 2]}
  })");
  EXPECT_EQ(s.count, -12);
  EXPECT_EQ(s.big, 5'000'000'000);
  EXPECT_FLOAT_EQ(s.ratio, 0.25f);
  EXPECT_DOUBLE_EQ(s.precise, 1e-9);
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.name, u"Zo\u00eb \u65e5");
  // A std::string receives the escape as UTF-8, two bytes for this letter, while the
  // std::u16string above receives UTF-16.
  EXPECT_EQ(s.raw, "caf\xc3\xa9");
  EXPECT_EQ(s.inner.level, 3);
  EXPECT_EQ(s.inner.label, u"in");
  ASSERT_TRUE(s.maybe.has_value());
  EXPECT_EQ(s.maybe->level, 7);  // missing inside the nested record: its default
  EXPECT_EQ(s.maybe->label, u"there");
  EXPECT_THAT(s.numbers, ElementsAre(1, 2, 3));
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].level, 1);
  EXPECT_EQ(s.items[0].label, u"none");
  EXPECT_EQ(s.items[1].label, u"b");
}

TEST(JsonRecords, MissingAndDifferentlyCasedMembersKeepTheDefaults) {
  // Keys match by exact case, so "Count" and "NAME" are members that Sample does not know.
  const auto s = JsonRecords::FromJson<Sample>(R"({"Count": 5, "NAME": "x", "maybe": null})");
  EXPECT_EQ(s.count, -1);
  EXPECT_EQ(s.name, u"default");
  EXPECT_EQ(s.raw, "raw");
  EXPECT_EQ(s.inner.level, 7);
  EXPECT_FALSE(s.maybe.has_value());
  EXPECT_TRUE(s.numbers.empty());
}

// `json` is a single member without the braces around it, which the test adds; `what` gives the
// case its name.
struct WrongKindCase {
  const char* json;
  const char* what;
  // Lets gtest print the JSON of a failing case instead of the bytes of the struct.
  friend std::ostream& operator<<(std::ostream& out, const WrongKindCase& c) {
    return out << c.json;
  }
};

class JsonWrongKind : public ::testing::TestWithParam<WrongKindCase> {};

// A member of the wrong kind keeps the default, and the members after it are still read.
TEST_P(JsonWrongKind, KeepsTheDefaultAndReadsTheRest) {
  // The good member goes last, so finding "read" in it shows that the reader went on. The first
  // case becomes {"count": "5", "raw": "read"}.
  const std::string text = std::string("{") + GetParam().json + R"(, "raw": "read"})";
  const auto s = JsonRecords::FromJson<Sample>(text);
  // Each case spoils one member, yet the others are compared too, which would catch a value
  // landing in the wrong field.
  const Sample d;
  EXPECT_EQ(s.count, d.count);
  EXPECT_EQ(s.big, d.big);
  EXPECT_EQ(s.ratio, d.ratio);
  EXPECT_EQ(s.flag, d.flag);
  EXPECT_EQ(s.name, d.name);
  EXPECT_EQ(s.inner.level, d.inner.level);
  EXPECT_FALSE(s.maybe.has_value());
  EXPECT_TRUE(s.numbers.empty());
  EXPECT_EQ(s.raw, "read");
}

// The range is that of the field's own type: 3000000000 is above the int32 maximum of 2147483647,
// 1e19 above the int64 maximum of about 9.2e18, and 1e300 above the float maximum of about 3.4e38.
// Kinds are not converted into each other either: "5" is no integer and 1 is no flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWrongKind,
    ::testing::Values(WrongKindCase{R"("count": "5")", "text for an integer"},
                      WrongKindCase{R"("count": 3.5)", "fraction for an integer"},
                      WrongKindCase{R"("count": 3000000000)", "beyond int32"},
                      WrongKindCase{R"("big": 1e19)", "beyond int64"},
                      WrongKindCase{R"("count": true)", "flag for an integer"},
                      WrongKindCase{R"("count": null)", "null for an integer"},
                      WrongKindCase{R"("ratio": 1e300)", "beyond float"},
                      WrongKindCase{R"("flag": 1)", "number for a flag"},
                      WrongKindCase{R"("name": 5)", "number for a text"},
                      WrongKindCase{R"("name": null)", "null for a text"},
                      WrongKindCase{R"("inner": [])", "array for a record"},
                      WrongKindCase{R"("maybe": "x")", "text for an optional record"},
                      WrongKindCase{R"("numbers": {"0": 1})", "object for a list"}),
    tarnel::test::NamedBy(&WrongKindCase::what));

TEST(JsonRecords, NumbersConvertWhenTheValueFits) {
  // The value counts, not the spelling: 3.0 has no fraction and fits an integer, unlike the 3.5 in
  // the cases above. -9223372036854775808 is the lowest int64. 18446744073709551615 is beyond
  // int64 but goes into a double, which rounds it to 2^64.
  const auto s = JsonRecords::FromJson<Sample>(
      R"({"count": 3.0, "big": -9223372036854775808, "ratio": 2, "precise": 18446744073709551615})");
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.big, std::numeric_limits<int64_t>::min());
  EXPECT_FLOAT_EQ(s.ratio, 2.0f);
  EXPECT_DOUBLE_EQ(s.precise, 18446744073709551615.0);
}

TEST(JsonRecords, AListElementOfTheWrongKindBecomesADefaultElement) {
  // Elements keep their places: "x" becomes 0 instead of being dropped, so the 3 stays at index 2.
  // Among the records, 5 and {} both give an Inner with level 7.
  const auto s = JsonRecords::FromJson<Sample>(R"({"numbers": [1, "x", 3], "items": [5, {}]})");
  EXPECT_THAT(s.numbers, ElementsAre(1, 0, 3));
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].level, 7);
  EXPECT_EQ(s.items[1].level, 7);
}

TEST(JsonRecords, OverwriteKeepsWhatTheTextDoesNotName) {
  Sample s;
  s.count = 40;
  s.name = u"kept";
  // The object passed in supplies the starting values: 40 gives way to 41, and the name is not
  // reset to Sample's "default".
  JsonRecords::FromJsonOverwrite(R"({"count": 41})", s);
  EXPECT_EQ(s.count, 41);
  EXPECT_EQ(s.name, u"kept");
}

struct BadTextCase {
  const char* name;
  const char* text;
  const char* message;
  friend std::ostream& operator<<(std::ostream& out, const BadTextCase& c) {
    return out << "'" << c.text << "'";
  }
};

class JsonBadText : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(JsonBadText, FailsTheReadAndThrowsAMappingErrorFromTheReaderUnderneath) {
  const Result<Sample> read = JsonRecords::Read<Sample>(GetParam().text);
  ASSERT_FALSE(read) << "no error for " << GetParam().text;
  EXPECT_THAT(read.error().message, HasSubstr(GetParam().message));
  try {
    (void)JsonRecords::FromJson<Sample>(GetParam().text);
    // Reached only if FromJson returned normally. An exception of another type is not caught here
    // and fails the test as well.
    FAIL() << "no error for " << GetParam().text;
  } catch (const JsonMappingError& e) {
    EXPECT_EQ(e.what(), read.error().message);
  }
}

TEST(Json, AReadRecordIsTheMappedOne) {
  // The good counterpart to the bad texts: on success the Result holds the record itself.
  const Result<Sample> read = JsonRecords::Read<Sample>(R"({"count": 7, "name": "seven"})");
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->count, 7);
  EXPECT_EQ(read->name, u"seven");
}

// The messages separate two faults. Text that does not parse as a whole is "not JSON"; this
// includes a complete object with more text behind it and a string with the byte 0xFF, which never
// occurs in UTF-8. JSON that parses but has no object at the top is reported with the kind that
// was found.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonBadText,
    ::testing::Values(BadTextCase{"Empty", "", "text is not JSON"},
                      BadTextCase{"Html", "<html>error</html>", "text is not JSON"},
                      BadTextCase{"Unclosed", R"({"count": 1)", "text is not JSON"},
                      BadTextCase{"Trailing", R"({"count": 1} trailing)", "text is not JSON"},
                      BadTextCase{"BadUtf8", "{\"name\": \"\xff\"}", "text is not JSON"},
                      BadTextCase{"Array", "[1, 2]", "not an object but array"},
                      BadTextCase{"Number", "42", "not an object but number"},
                      BadTextCase{"Null", "null", "not an object but null"}),
    tarnel::test::NamedBy(&BadTextCase::name));

}  // namespace
}  // namespace tarnel
