#include <tarnel/game/Loc/Export/txt/GTXTUtf8.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/base/Utf.h>

using g::txt::GTXTTextDecoder;

namespace {

// The UTF-8 of one code point (surrogates and values past U+10FFFF encoded as the bytes a
// careless writer would make, so that they test the decoder's refusal).
std::string Encode(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Decodes `field` where it lies inside `text` at `at`, as the reader does.
std::u16string DecodeAt(const std::string& text, size_t at, size_t size) {
  GTXTTextDecoder decoder(text);
  return std::u16string(decoder.View(std::string_view(text).substr(at, size), 0));
}

// A field must decode exactly as the engine's decoder does, whether the text around it leaves
// room for reading past it or it is the very end of the text, and whatever follows it.
void ExpectLikeTheEngine(const std::string& field) {
  SCOPED_TRACE(::testing::PrintToString(field));
  const std::u16string expected = tarnel::ToUtf16(field);
  EXPECT_EQ(DecodeAt(field, 0, field.size()), expected) << "at the end of the text";
  for (const char* after : {"\t", "\x80\x80\x80\x80", "\xE4\xB8\xAD tail of the line\n"}) {
    const std::string text = "x\t" + field + after + std::string(20, 'y');
    EXPECT_EQ(DecodeAt(text, 2, field.size()), expected) << "followed by " << after;
  }
}

TEST(GTXTUtf8Test, FieldsDecodeLikeTheEngineDecoder) {
  const std::string cyrillic = "\xD0\x97\xD0\x90\xD0\x93\xD0\xA0";  // ЗАГР
  const std::string cjk = "\xE5\x8A\xA0\xE8\xBD\xBD\xE4\xB8\xAD";   // 加载中
  const std::string emoji = "\xF0\x9F\x98\x80";                     // U+1F600
  std::vector<std::string> fields = {
      "",
      "a",
      "hello",
      Repeat("abcdefgh", 5),
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",  // Hebrew
      cyrillic + " " + cyrillic + ", " + cyrillic,
      cjk + "\xEF\xBC\x81" + cjk + "ok" + cjk,
      "LEVEL " + emoji + " " + emoji + emoji,
      Encode(0x7F) + Encode(0x80) + Encode(0x7FF) + Encode(0x800) + Encode(0xFFFF) +
          Encode(0x10000) + Encode(0x10FFFF),
      Encode(0xD7FF) + Encode(0xE000),
      "\xEF\xBB\xBFid",  // a byte-order mark stays
  };
  // Runs of each script at every length around the 8-, 16- and 4-letter steps of the decoder.
  for (size_t letters = 1; letters <= 20; ++letters) {
    fields.push_back(Repeat("\xD0\x96", letters));
    fields.push_back(Repeat("\xE4\xB8\xAD", letters));
    fields.push_back(std::string(letters, 'q'));
    fields.push_back("a" + Repeat("\xE4\xB8\xAD", letters) + "b");
  }
  for (const std::string& field : fields) ExpectLikeTheEngine(field);
}

TEST(GTXTUtf8Test, MalformedFieldsReadWithReplacementCharacters) {
  const std::string malformed[] = {
      "a\xC3",         // a lead byte cut off by the end of the field
      "a\xE4\xB8",     // the same for three bytes
      "\xF0\x9F\x98",  // and four
      "\x80"
      "abc",                   // a stray continuation byte
      "\xC0\x80",              // overlong two-byte NUL
      "\xC1\xBF",              // overlong two-byte
      "\xE0\x80\xAF",          // overlong three-byte
      "\xF0\x80\x80\xAF",      // overlong four-byte
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // past U+10FFFF
      "\xF8\x88\x80\x80\x80",  // five-byte form
      "\xFF\xFE",              // bytes that UTF-8 never has
      Repeat("\xE4\xB8\xAD", 5) + "\xE4\x28\xAD" + Repeat("\xE4\xB8\xAD", 5),
      Repeat("\xD0\x96", 9) + "\xD0" + "x" + Repeat("\xD0\x96", 9),
      Repeat("abcdefgh", 3) + "\xC3",
  };
  for (const std::string& field : malformed) ExpectLikeTheEngine(field);
}

TEST(GTXTUtf8Test, RandomFieldsDecodeLikeTheEngineDecoder) {
  // Code points drawn mostly from the scripts of the tables, with some damage done to the
  // bytes now and then.
  std::mt19937 random(20240601);
  const uint32_t ranges[][2] = {{0x20, 0x7E},     {0x400, 0x4FF},     {0x600, 0x6FF},
                                {0x3040, 0x30FF}, {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},
                                {0x80, 0x7FF},    {0x10000, 0x10FFFF}};
  for (int round = 0; round < 3000; ++round) {
    std::string field;
    const int letters = static_cast<int>(random() % 40);
    const auto& range = ranges[random() % std::size(ranges)];
    for (int i = 0; i < letters; ++i) {
      const auto& pick = random() % 3 == 0 ? ranges[0] : range;
      field += Encode(pick[0] + static_cast<uint32_t>(random() % (pick[1] - pick[0] + 1)));
    }
    if (!field.empty() && random() % 4 == 0)
      field[random() % field.size()] = static_cast<char>(random() % 256);
    ExpectLikeTheEngine(field);
  }
}

}  // namespace
