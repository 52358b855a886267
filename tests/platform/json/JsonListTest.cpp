/*
 * Pins down how JsonList::Parse turns a JSON array of objects into records that map UTF-16 names
 * to UTF-16 text, and what its error says when the text is something else. Valid texts go through
 * the helper Read, and the tests look at the records it returns. The bad ones form a table run by
 * a single parameterised test, which calls Parse directly because there a failure is what it
 * expects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarnel/platform/json/JsonList.h>
#include "tests/support/CaseName.h"

namespace tarnel {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The list read from `text`, which must be a readable list.
std::vector<JsonListRecord> Read(std::string_view text) {
  Result<std::vector<JsonListRecord>> list = JsonList::Parse(text);
  // ASSERT_TRUE cannot be used in a function that returns a value. A failure is recorded here and
  // an empty list returned, so the caller goes on to its own checks without touching a missing
  // result.
  EXPECT_TRUE(list) << list.error().message;
  return list ? *list : std::vector<JsonListRecord>{};
}

TEST(JsonList, ReadsACatalogueOfTextRecords) {
  const auto list = Read(
      "\xef\xbb\xbf"  // a byte-order mark, as some editors save
      R"([{"title_en": "Sky Run", "title_zh": "\u5929\u7a7a", "apple_id": "123456",
           "icon": "http://127.0.0.1/icons/sky.png", "extra": "kept"},
          {"title_en": "Second", "title_en": "Last wins"}])");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at(u"title_en"), u"Sky Run");
  // In the raw string of the input the escapes reach the parser as written and are decoded by it;
  // in this literal the compiler decodes them.
  EXPECT_EQ(list[0].at(u"title_zh"), u"\u5929\u7a7a");
  EXPECT_EQ(list[0].at(u"apple_id"), u"123456");
  EXPECT_EQ(list[0].at(u"icon"), u"http://127.0.0.1/icons/sky.png");
  // The member "extra", which has no special meaning here, is kept like the others.
  EXPECT_EQ(list[0].size(), 5u);
  EXPECT_EQ(list[1].at(u"title_en"), u"Last wins");
}

TEST(JsonList, NumbersAndFlagsBecomeTheirJsonTextAndNullsAreLeftOut) {
  const auto list = Read(
      R"([{"id": 12, "neg": -3, "price": 1.50, "exp": 2E3, "huge": 18446744073709551615,
           "on": true, "off": false, "gone": null, "s": "x"}])");
  ASSERT_EQ(list.size(), 1u);
  // Numbers keep their spelling: 1.50 does not become 1.5, nor 2E3 become 2000. The huge one is
  // the largest unsigned 64-bit value, which a double could not hold exactly.
  const JsonListRecord expected{{u"id", u"12"},
                                {u"neg", u"-3"},
                                {u"price", u"1.50"},
                                {u"exp", u"2E3"},
                                {u"huge", u"18446744073709551615"},
                                {u"on", u"true"},
                                {u"off", u"false"},
                                {u"s", u"x"}};
  EXPECT_EQ(list[0], expected);
}

TEST(JsonList, ALaterNullMemberDropsAnEarlierValueOfItsName) {
  // Found by fuzz_json: the last member counts, also when it is null.
  const auto list = Read(R"([{"x": "1", "y": 2, "x": null}, {"x": null, "x": "3"}])");
  ASSERT_EQ(list.size(), 2u);
  // Merely skipping the null would leave x at "1". It has to remove the earlier value, while in
  // the second record the later "3" simply counts.
  EXPECT_EQ(list[0], (JsonListRecord{{u"y", u"2"}}));
  EXPECT_EQ(list[1], (JsonListRecord{{u"x", u"3"}}));
}

TEST(JsonList, EmptyListsAndEmptyRecordsAreValid) {
  EXPECT_THAT(Read(" [ ] "), IsEmpty());
  const auto list = Read("[{}, {}]");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_THAT(list[0], IsEmpty());
}

struct BadListCase {
  const char* name;
  const char* text;
  const char* message;
  // Lets the test framework print a case as its JSON text.
  friend std::ostream& operator<<(std::ostream& out, const BadListCase& c) {
    return out << "'" << c.text << "'";
  }
};

class JsonListBadText : public ::testing::TestWithParam<BadListCase> {};

TEST_P(JsonListBadText, FailsSayingWhatIsWrong) {
  const Result<std::vector<JsonListRecord>> list = JsonList::Parse(GetParam().text);
  ASSERT_FALSE(list) << "no error for " << GetParam().text;
  // Only a part of the message is compared, so a case can leave out its end, as ArrayMember does.
  EXPECT_THAT(list.error().message, HasSubstr(GetParam().message));
}

// The cases are either text that is not JSON or JSON of the wrong shape. "404 Not Found" is
// reported as a number, although text follows it, while a complete list with more behind it is not
// JSON. In BadUtf8 the byte c3 opens a two-byte sequence, but a quote follows it. Elements are
// counted from 0, so the 5 in [{}, 5] is element 1. The name of each case becomes part of its
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonListBadText,
    ::testing::Values(
        BadListCase{"Empty", "", "text is not JSON"},
        BadListCase{"Html", "<html>Not Found</html>", "text is not JSON"},
        BadListCase{"Number", "404 Not Found", "JSON text is not an array but a number"},
        BadListCase{"Unclosed", R"([{"a": "b"})", "text is not JSON"},
        BadListCase{"Trailing", R"([{"a": "b"}] [])", "text is not JSON"},
        BadListCase{"BadUtf8", "[{\"a\": \"\xc3\"}]", "text is not JSON"},
        BadListCase{"Object", R"({"a": "b"})", "JSON text is not an array but an object"},
        BadListCase{"String", R"("list")", "JSON text is not an array but a string"},
        BadListCase{"Null", "null", "JSON text is not an array but null"},
        BadListCase{"NumberElement", R"([{}, 5])", "element 1 is a number, not an object"},
        BadListCase{"ArrayElement", R"([[]])", "element 0 is an array, not an object"},
        BadListCase{"ObjectMember", R"([{"a": {"b": "c"}}])",
                    "member \"a\" of element 0 is an object, not a string, number or boolean"},
        BadListCase{"ArrayMember", R"([{}, {"x": "1", "tags": ["a"]}])",
                    "member \"tags\" of element 1 is an array"}),
    tarnel::test::NamedBy(&BadListCase::name));

}  // namespace
}  // namespace tarnel
