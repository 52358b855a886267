/*
 * Checks CompositeFormat, which fills numbered placeholders in a text from a list of strings,
 * against a table of accepted formats and a list of rejected ones.
 */
#include <tarnel/game/Loc/Export/CompositeFormat.h>

#include <gtest/gtest.h>

#include <vector>

#include <tarnel/base/Utf.h>

using g::txt::CompositeFormat;
using g::txt::GTXTFormatError;

namespace {

TEST(CompositeFormatTest, PlaceholdersAndDoubledBraces) {
  const std::vector<std::u16string> args = {u"12 345", u"Tarnel"};
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  };
  // A width pads but never cuts: the six letters of "Tarnel" get two spaces in front for 8, two
  // behind for -8, and stay whole for 2. Spaces may follow the index, and the N0 suffix leaves a
  // string argument as it is.
  const Case cases[] = {
      {u"plain", u"plain"},
      {u"", u""},
      {u"I get {0} score in game '{1}'.", u"I get 12 345 score in game 'Tarnel'."},
      {u"{1}{0}{1}", u"Tarnel12 345Tarnel"},
      {u"{{word}}", u"{word}"},
      {u"{{{0}}}", u"{12 345}"},
      {u"}}{{", u"}{"},
      {u"[{1,8}]", u"[  Tarnel]"},
      {u"[{1,-8}]", u"[Tarnel  ]"},
      {u"[{1,2}]", u"[Tarnel]"},
      {u"[{0 , 8 }]", u"[  12 345]"},
      {u"{0:N0}", u"12 345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tarnel::ToUtf8(c.format));
    EXPECT_EQ(CompositeFormat(c.format, args), c.expected);
  }
}

TEST(CompositeFormatTest, TextThatDoesNotFitItsArgumentsIsAFormatError) {
  const std::vector<std::u16string> one = {u"x"};
  // In "{0}}" the first closing brace ends the placeholder and the second is left without a
  // partner.
  for (const char16_t* format : {u"{1}", u"{", u"}", u"a { b", u"{0", u"{x}", u"{-1}", u"{ 0}",
                                 u"{0,}", u"{0,x}", u"{99999999999}", u"{0}}"}) {
    SCOPED_TRACE(tarnel::ToUtf8(format));
    EXPECT_THROW(CompositeFormat(format, one), GTXTFormatError);
  }
  EXPECT_THROW(CompositeFormat(u"LOADING {0}", {}), GTXTFormatError);
  EXPECT_EQ(CompositeFormat(u"LOADING...", {}), u"LOADING...");
}

}  // namespace
