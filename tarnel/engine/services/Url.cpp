/*
 * Turns text into a form fit for a URL query, looking each byte up in a table built at compile
 * time; UTF-16 text is converted to UTF-8 first and takes the same path.
 */
#include <tarnel/engine/services/Url.h>

#include <array>

#include <tarnel/base/Utf.h>

namespace tarnel {

namespace {

constexpr std::string_view kEscapedPunctuation = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

constexpr std::array<bool, 256> MakeEscapeTable() {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = byte < 32 || byte > 126;
  for (char c : kEscapedPunctuation) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr std::array<bool, 256> kEscape = MakeEscapeTable();

}  // namespace

std::string EscapeURL(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 2);
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Must come before the table lookup: a space is 32, which kEscape leaves false, so it would be
    // copied unchanged.
    if (byte == ' ') {
      out += '+';
    } else if (kEscape[byte]) {
      out += '%';
      // High four bits first: byte 0xC3 gives "%c3".
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string EscapeURL(std::u16string_view text) {
  const std::string escaped = EscapeURL(std::string_view(ToUtf8(text)));
  return std::u16string(escaped.begin(), escaped.end());
}

}  // namespace tarnel
