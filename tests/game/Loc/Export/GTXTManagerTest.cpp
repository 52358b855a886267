/*
 * Checks that GTXTManager picks a language from the device locale and loads that language's table
 * no more than once. Each test sets a locale, creates an engine, calls Init and then reads the
 * language and storage statics of GTXTStorageLoc. The locale has to be in place before Init,
 * because that call makes the choice and later ones keep it.
 */
#include <tarnel/game/Loc/Export/GTXTManager.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include "tests/engine/services/ScopedLocale.h"
#include "tests/game/Loc/LocTestSupport.h"

using tarnel::testing::ScopedLocale;

namespace {

using namespace tarnel::game;

class GTXTManagerTest : public ::testing::Test {
 protected:
  // The manager is shared by the whole process, so it is shut down on both sides of a test.
  // Otherwise Init could find a table loaded by an earlier test and do nothing.
  void SetUp() override { GTXTManager::Shutdown(); }
  void TearDown() override { GTXTManager::Shutdown(); }
  // The shipped tables: the engine's default assets folder.
  tarnel::EngineOptions Options() const {
    tarnel::EngineOptions options;
    options.dataFolder = m_folder.path() / "data";
    return options;
  }
  loc_test::TempFolder m_folder;
};

TEST_F(GTXTManagerTest, InitChoosesTheLanguageAndLoadsItsTableOnce) {
  ScopedLocale locale("ru_RU.UTF-8");
  tarnel::Engine engine(Options());
  tarnel::LogCapture log;
  GTXTManager::GetInstance().Init();

  EXPECT_EQ(GTXTStorageLoc::languageType, GTXTStorageLoc::ELanguage::ru);
  ASSERT_NE(GTXTStorageLoc::Instance, nullptr);
  EXPECT_EQ(GTXTStorageLoc::Instance->Get(u"menu_play"), u"ИГРАТЬ");
  EXPECT_TRUE(log.Contains("loc/loc_ru"));
  EXPECT_EQ(GTXTManager::GetInstance().mDataDic->size(), 1u);

  // A second Init neither chooses again nor reloads, whatever the device says now.
  GTXTStorageLoc* loaded = GTXTStorageLoc::Instance;
  ScopedLocale later("de_DE.UTF-8");
  GTXTManager::GetInstance().Init();
  EXPECT_EQ(GTXTStorageLoc::languageType, GTXTStorageLoc::ELanguage::ru);
  // The same pointer shows that the table was not replaced, although the locale is now German.
  EXPECT_EQ(GTXTStorageLoc::Instance, loaded);
}

TEST_F(GTXTManagerTest, LanguageWithoutATableLoadsTheEnglishOne) {
  ScopedLocale locale("pt_BR.UTF-8");
  tarnel::Engine engine(Options());
  GTXTManager::GetInstance().Init();
  // The language itself falls back to English, not just the table, so code that reads languageType
  // sees en.
  EXPECT_EQ(GTXTStorageLoc::languageType, GTXTStorageLoc::ELanguage::en);
  ASSERT_NE(GTXTStorageLoc::Instance, nullptr);
  EXPECT_EQ(GTXTStorageLoc::Instance->Get(u"menu_play"), u"PLAY");
}

TEST_F(GTXTManagerTest, TableThatFailsToLoadIsNotTriedAgain) {
  ScopedLocale locale("fr_FR.UTF-8");
  tarnel::EngineOptions options = Options();
  options.assetsFolder = m_folder.path() / "assets";
  loc_test::WriteFile(options.assetsFolder / "loc" / "loc_fr.xtxt",
                      loc_test::Table("id\tval\nok\tOK\n\nbad\n"));
  tarnel::Engine engine(options);

  EXPECT_THROW(GTXTManager::GetInstance().Init(), g::txt::GTXTOutOfRange);
  EXPECT_EQ(GTXTStorageLoc::Instance, nullptr);
  EXPECT_EQ(GTXTStorageLoc::languageType, GTXTStorageLoc::ELanguage::fr);
  ASSERT_TRUE(GTXTManager::GetInstance().mDataDic.has_value());
  // A dictionary that exists but is empty marks a load that was tried and failed. The next Init
  // therefore returns without throwing and leaves Instance null.
  EXPECT_TRUE(GTXTManager::GetInstance().mDataDic->empty());
  EXPECT_NO_THROW(GTXTManager::GetInstance().Init());
  EXPECT_EQ(GTXTStorageLoc::Instance, nullptr);
}

}  // namespace
