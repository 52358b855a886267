#include <gtest/gtest.h>

#include <tarnel/engine/services/Url.h>
#include <tarnel/engine/services/WebRequest.h>
#include "tests/support/CaseName.h"

namespace tarnel {
namespace {

struct EscapeCase {
  const char* name;
  const char* input;
  const char* escaped;
  friend std::ostream& operator<<(std::ostream& out, const EscapeCase& c) {
    return out << "'" << c.input << "'";
  }
};

class EscapeURLTable : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeURLTable, EscapesAsTheEngineDoes) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(EscapeURL(std::string_view(c.input)), c.escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeURLTable,
    ::testing::Values(EscapeCase{"Empty", "", ""}, EscapeCase{"Spaces", "A & B", "A+%26+B"},
                      // Letters, digits and the marks outside the escaped set are copied.
                      EscapeCase{"UnescapedMarks", "azAZ09-._~()*", "azAZ09-._~()*"},
                      // Every mark of the escaped set, in lower-case hexadecimal.
                      EscapeCase{"EscapedMarks", "@&;:<>=?\"'", "%40%26%3b%3a%3c%3e%3d%3f%22%27"},
                      EscapeCase{"MoreEscapedMarks", "/\\!#%+$,", "%2f%5c%21%23%25%2b%24%2c"},
                      EscapeCase{"Brackets", "{}|^[]`", "%7b%7d%7c%5e%5b%5d%60"},
                      // Bytes below 32 and above 126, DEL included.
                      EscapeCase{"ControlBytes", "\t\n\r\x1f\x7f", "%09%0a%0d%1f%7f"},
                      EscapeCase{"Utf8", "caf\xc3\xa9", "caf%c3%a9"},
                      EscapeCase{"Url", "http://example.com/dialog?x=1&y=a b",
                                 "http%3a%2f%2fexample.com%2fdialog%3fx%3d1%26y%3da+b"},
                      EscapeCase{"PercentAndPlus", "100% +1", "100%25+%2b1"}),
    tarnel::test::NamedBy(&EscapeCase::name));

TEST(EscapeURL, TextsOfTheSystemAreEscapedAsTheirUtf8Bytes) {
  EXPECT_EQ(EscapeURL(std::u16string_view(u"Zo\u00eb \u65e5")), u"Zo%c3%ab+%e6%97%a5");
  // A character outside the basic plane: one surrogate pair, four UTF-8 bytes.
  EXPECT_EQ(EscapeURL(std::u16string_view(u"\U0001F600")), u"%f0%9f%98%80");
  EXPECT_EQ(WebRequest::EscapeURL(std::u16string_view(u"A & B")), u"A+%26+B");
  EXPECT_EQ(WebRequest::EscapeURL(std::string_view("a/b")), "a%2fb");
}

}  // namespace
}  // namespace tarnel
