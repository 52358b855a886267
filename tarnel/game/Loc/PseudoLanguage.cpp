#include <tarnel/game/Loc/PseudoLanguage.h>

#include <algorithm>
#include <cctype>

namespace tarnel::game {

namespace {

// Each ASCII letter with a diacritic, so that its base stays readable.
constexpr std::u16string_view kAccentedUpper = u"ÅƁĊĐÉƑĜĤÎĴĶĹṀÑÖÞǪŔŜŢÛṼŴẊÝŽ";
constexpr std::u16string_view kAccentedLower = u"åƀċđéƒĝĥîĵķĺɱñöþǫŕšţûṽŵẋýž";
// Words that lengthen a text: shorter texts grow by more, as translations do.
constexpr std::u16string_view kPadding[] = {u"one", u"two",   u"three", u"four", u"five",
                                            u"six", u"seven", u"eight", u"nine", u"ten"};

constexpr char16_t kRightToLeftMark = u'\u200F';
constexpr char16_t kRightToLeftOverride = u'\u202E';
constexpr char16_t kPopDirectional = u'\u202C';

// Calls `line` for each line of a table text and `kept` for each "\n" pair between them.
template <typename Line, typename Kept>
void ForEachLine(std::u16string_view text, Line line, Kept kept) {
  size_t start = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'\\' && text[i + 1] == u'n') {
      line(text.substr(start, i - start));
      kept(text.substr(i, 2));
      start = i + 2;
      ++i;
    }
  line(text.substr(start));
}

std::u16string Accented(std::u16string_view text) {
  std::u16string out = u"[";
  size_t letters = 0;
  int depth = 0;  // inside a placeholder's braces
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
      out += u"\\n";
      ++i;
      continue;
    }
    if (c == u'{') ++depth;
    if (c == u'}' && depth > 0) --depth;
    if (depth == 0 && c >= u'A' && c <= u'Z') {
      out += kAccentedUpper[c - u'A'];
      ++letters;
    } else if (depth == 0 && c >= u'a' && c <= u'z') {
      out += kAccentedLower[c - u'a'];
      ++letters;
    } else {
      out += c;
      if (c > u' ') ++letters;
    }
  }
  // About 40% more: padding words until the text has grown by that much.
  const size_t wanted = std::max<size_t>(3, (letters * 2 + 4) / 5);
  size_t added = 0;
  for (size_t k = 0; added < wanted; k = (k + 1) % std::size(kPadding)) {
    out += u' ';
    out += kPadding[k];
    added += kPadding[k].size() + 1;
  }
  out += u']';
  return out;
}

std::u16string Mirrored(std::u16string_view text) {
  std::u16string out;
  ForEachLine(
      text,
      [&](std::u16string_view line) {
        if (line.empty()) return;
        // A right-to-left line (the mark sets the paragraph's direction) whose letters are
        // shown right to left.
        out += kRightToLeftMark;
        out += kRightToLeftOverride;
        out += line;
        out += kPopDirectional;
      },
      [&](std::u16string_view pair) { out += pair; });
  return out;
}

}  // namespace

PseudoLanguage PseudoLanguageOf(std::string_view locale) {
  const size_t end = locale.find_first_of("_-.@");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (code == "xa") return PseudoLanguage::Accented;
  if (code == "xr") return PseudoLanguage::Mirrored;
  return PseudoLanguage::None;
}

std::u16string Pseudolocalize(std::u16string_view text, PseudoLanguage language) {
  switch (language) {
    case PseudoLanguage::Accented:
      return Accented(text);
    case PseudoLanguage::Mirrored:
      return Mirrored(text);
    case PseudoLanguage::None:
      break;
  }
  return std::u16string(text);
}

}  // namespace tarnel::game
