#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarnel::test {

// A parameterised case's name made from a text of the case (its input line, its URL): letters
// and digits as they are, every run of other characters one underscore, bytes beyond ASCII in
// hexadecimal; "empty" for a text with none of these. Stable from run to run, unlike the bytes
// GoogleTest prints for a struct, and a valid name part.
inline std::string CaseName(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  bool gap = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ascii && byte < 0x80) {
      gap = true;
      continue;
    }
    if (gap && !name.empty()) name += '_';
    gap = false;
    if (ascii) {
      name += c;
    } else {
      name += kHex[byte >> 4];
      name += kHex[byte & 0x0F];
    }
  }
  return name.empty() ? "empty" : name;
}

// The name generator that names each case by CaseName of its `field`:
// INSTANTIATE_TEST_SUITE_P(Lines, BadLines, Values(...), NamedBy(&BadLine::line)).
template <typename Case, typename Field>
auto NamedBy(Field Case::*field) {
  return
      [field](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.*field); };
}

}  // namespace tarnel::test
