/*
 * Expands a format text in one left-to-right pass, with a cursor that the parsing helpers move
 * forward by reference. Plain characters and doubled braces go straight to the output; a
 * placeholder is parsed to its closing brace before its argument is looked up and padded. A fault
 * throws out of the pass, so the caller never gets a partial text.
 */
#include <tarnel/game/Loc/Export/CompositeFormat.h>

#include <fmt/format.h>

#include <tarnel/base/Utf.h>

namespace g::txt {

namespace {

// Larger indexes and widths are refused rather than risking an overflow or a huge padding.
constexpr size_t kMaxIndex = 1'000'000;
constexpr size_t kMaxWidth = 1'000'000;

[[noreturn]] void Fail(std::u16string_view format, size_t position, std::string_view what) {
  throw GTXTFormatError(
      fmt::format("format error at {} in \"{}\": {}", position, tarnel::ToUtf8(format), what));
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

void SkipSpaces(std::u16string_view format, size_t& i) {
  while (i < format.size() && format[i] == u' ') ++i;
}

// The limit is tested after each digit, so the value never passes ten times the limit plus nine
// and cannot wrap. With a limit of 1000000, "1000001" fails at its seventh digit and is reported
// at the number's start.
size_t ReadNumber(std::u16string_view format, size_t& i, size_t limit) {
  size_t start = i;
  size_t value = 0;
  while (i < format.size() && IsDigit(format[i])) {
    value = value * 10 + static_cast<size_t>(format[i] - u'0');
    if (value > limit) Fail(format, start, "number too large");
    ++i;
  }
  if (i == start) Fail(format, start, "a number is expected");
  return value;
}

}  // namespace

std::u16string CompositeFormat(std::u16string_view format, std::span<const std::u16string> args) {
  std::u16string out;
  out.reserve(format.size());
  size_t i = 0;
  while (i < format.size()) {
    char16_t c = format[i];
    if (c == u'}') {
      if (i + 1 < format.size() && format[i + 1] == u'}') {
        out += u'}';
        i += 2;
        continue;
      }
      Fail(format, i, "a single '}' (write \"}}\" for a brace)");
    }
    if (c != u'{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == u'{') {
      out += u'{';
      i += 2;
      continue;
    }
    size_t open = i++;
    size_t index = ReadNumber(format, i, kMaxIndex);
    SkipSpaces(format, i);
    bool leftAlign = false;
    size_t width = 0;
    if (i < format.size() && format[i] == u',') {
      ++i;
      SkipSpaces(format, i);
      if (i < format.size() && format[i] == u'-') {
        leftAlign = true;
        ++i;
      }
      width = ReadNumber(format, i, kMaxWidth);
      SkipSpaces(format, i);
    }
    // Stops at an opening brace too, so "{0:{1}}" fails as unclosed instead of swallowing the
    // inner placeholder.
    if (i < format.size() && format[i] == u':') {
      while (i < format.size() && format[i] != u'}' && format[i] != u'{') ++i;
    }
    if (i >= format.size() || format[i] != u'}') Fail(format, open, "unclosed placeholder");
    ++i;
    if (index >= args.size())
      Fail(format, open,
           fmt::format("placeholder {{{}}} but {} argument(s) given", index, args.size()));
    const std::u16string& value = args[index];
    // Guards the unsigned subtraction: width 6 gives "abc" 3 spaces and an eight-unit value none,
    // and nothing is cut. Sizes count UTF-16 units.
    size_t padding = width > value.size() ? width - value.size() : 0;
    if (!leftAlign) out.append(padding, u' ');
    out += value;
    if (leftAlign) out.append(padding, u' ');
  }
  return out;
}

}  // namespace g::txt
