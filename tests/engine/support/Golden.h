#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel::test {

// How far a picture may stray from its golden one. Glyph rasterisation may differ by a level
// or two between FreeType builds; shapes, layout, colours and opacity may not.
inline constexpr int kGoldenFarLevels = 24;       // a channel this far off makes a far pixel
inline constexpr int kGoldenPixelsPerFar = 200;   // at most one pixel in this many is far
inline constexpr double kGoldenMeanLevels = 1.0;  // bound of the mean difference per channel

inline std::filesystem::path GoldenPath(std::string_view fixture) {
  return std::filesystem::path(TARNEL_SOURCE_DIR) / "tests/engine/fixtures/golden" / fixture;
}

// Compares an RGB picture with the checked-in PNG tests/engine/fixtures/golden/<fixture>.
// With TARNEL_UPDATE_GOLDEN=1 it writes the picture to that file instead and marks the test
// skipped, so a run rewrites the fixtures of the tests it runs and no others (look at the
// picture before committing). Call it last in a test: a skip only ends this function.
inline void ExpectMatchesGolden(const Texture2D& picture, std::string_view fixture) {
  ASSERT_EQ(picture.channels(), 3) << "golden pictures are RGB";
  const std::filesystem::path path = GoldenPath(fixture);

  const char* update = std::getenv("TARNEL_UPDATE_GOLDEN");
  if (update && std::string_view(update) == "1") {
    const std::vector<uint8_t> bytes = picture.EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_FALSE(bytes.empty() || out.fail()) << "cannot write " << path;
    GTEST_SKIP() << "rewrote " << path;
  }

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const auto golden = DecodePng(bytes);
  ASSERT_TRUE(golden) << path << " is missing; run with TARNEL_UPDATE_GOLDEN=1 to make it";
  ASSERT_EQ(golden->width, picture.width());
  ASSERT_EQ(golden->height, picture.height());
  ASSERT_EQ(golden->channels, 3);

  int far = 0;
  double total = 0;
  const auto actual = picture.pixels();
  for (size_t i = 0; i < actual.size(); i += 3) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int{actual[i + c]} - int{golden->pixels[i + c]});
      worst = std::max(worst, d);
      total += d;
    }
    if (worst > kGoldenFarLevels) ++far;
  }
  EXPECT_LE(far, picture.width() * picture.height() / kGoldenPixelsPerFar)
      << "pixels far from the golden picture";
  EXPECT_LT(total / static_cast<double>(actual.size()), kGoldenMeanLevels)
      << "mean difference per channel";
}

}  // namespace tarnel::test
