/*
 * Checks the static settings and helpers of Globals: configured names and links, the server
 * address, Base64 conversion, the data folder and the screen-shape tests. The first tests need no
 * engine; the later ones create one over a temporary folder, because the path and the shapes
 * depend on its options and screen size. The fields are shared by the whole process, so a test
 * that changes one puts it back.
 */
#include <tarnel/game/PluginsExt/Globals.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace tarnel::game;

TEST(GlobalsTest, ConfiguredFieldsAndTheStoreLink) {
  Globals::Init();
  EXPECT_EQ(Globals::version, u"1.0");
  EXPECT_EQ(Globals::GameTitle(), u"Tarnel");
  EXPECT_EQ(Globals::BundleId, tarnel::ToUtf16(tarnel::BuildSettings::Current().BundleId));
  EXPECT_EQ(Globals::BundleId, u" com.tarnel.game");
  // The blank of the identifier does not reach the link.
  EXPECT_EQ(Globals::APP_URL, u"https://play.google.com/store/apps/details?id=com.tarnel.game");
}

// CONSTANTS holds the address as Base64. Replacing it after the first read must not change the
// answer, since the decoded text is kept.
TEST(GlobalsTest, ServerAddressIsDecodedOnce) {
  const std::u16string first = Globals::AD_SERVER();
  EXPECT_EQ(first, u"http://127.0.0.1:8787");
  const std::u16string configured = Globals::CONSTANTS;
  Globals::CONSTANTS = Globals::StringToBase64(u"http://elsewhere.example");
  EXPECT_EQ(Globals::AD_SERVER(), first);
  Globals::CONSTANTS = configured;
}

// The text is encoded through UTF-8. The last case has 12 bytes (two for the u-umlaut, four for
// the emoji), hence 16 characters and no padding.
TEST(GlobalsTest, Base64OfUtf8TextRoundTrips) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u""},        {u"f", u"Zg=="},          {u"fo", u"Zm8="},
      {u"foo", u"Zm9v"}, {u"foobar", u"Zm9vYmFy"}, {u"J\u00FCrgen \U0001F3AE", u"SsO8cmdlbiDwn46u"},
  };
  for (const auto& [text, base64] : cases) {
    SCOPED_TRACE(tarnel::ToUtf8(text));
    EXPECT_EQ(Globals::StringToBase64(text), base64);
    EXPECT_EQ(Globals::Base64ToString(base64), text);
  }
  // Line breaks between groups are skipped when decoding.
  EXPECT_EQ(Globals::Base64ToString(u"Zm9v\r\nYmFy"), u"foobar");
}

// The cases are a length that is not a multiple of four, a character outside the alphabet, too
// much padding, padding at the front, padding in the middle, and a non-ASCII character.
TEST(GlobalsTest, TextThatIsNotBase64GivesEmptyWithALogLine) {
  for (std::u16string bad : {u"Zm9", u"Zm9v!A==", u"Z===", u"=Zm8", u"Zm=v", u"Zm9\u00E9"}) {
    SCOPED_TRACE(tarnel::ToUtf8(bad));
    tarnel::LogCapture log;
    EXPECT_EQ(Globals::Base64ToString(bad), u"");
    EXPECT_TRUE(log.Contains("[Globals] not a standard Base64 text"));
  }
}

class GlobalsEngineTest : public ::testing::Test {
 protected:
  // Declared before the options because their initialiser reads its path.
  tarnel::test::TempDir m_folder{"tarnel-globals"};
  tarnel::EngineOptions m_options{.dataFolder = m_folder.Path()};
};

TEST_F(GlobalsEngineTest, LocalDataPathIsMadeInsideTheDataFolder) {
  tarnel::Engine engine(m_options);
  std::u16string path = Globals::GetLocalDataPath();
  EXPECT_EQ(path, tarnel::ToUtf16(m_options.dataFolder.generic_string() + "/app.data/"));
  EXPECT_TRUE(fs::is_directory(m_options.dataFolder / "app.data"));
}

// The notes give height divided by width. The two iPhone answers are not exclusive: 2436 by 1125
// satisfies both, while a square screen counts as an iPad.
TEST_F(GlobalsEngineTest, ScreenShapes) {
  struct Case {
    int width, height;
    bool iPad, iPhone8, iPhone5;
  };
  const Case cases[] = {
      {2048, 1536, true, false, false},  // 0.75
      {1280, 720, false, false, true},   // 0.5625
      {1136, 640, false, false, true},   // 0.5634
      {2436, 1125, false, true, true},   // 0.4618
      {1000, 1000, true, false, false},
  };
  tarnel::Engine engine(m_options);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.SetScreenSize(c.width, c.height);
    EXPECT_EQ(Globals::isIPad(), c.iPad);
    EXPECT_EQ(Globals::isiPhone8(), c.iPhone8);
    EXPECT_EQ(Globals::isiPhone5(), c.iPhone5);
  }
}

}  // namespace
