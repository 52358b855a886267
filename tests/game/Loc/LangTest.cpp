/*
 * Runs labels, canvases and the language choice against a whole engine, under a scoped locale and
 * with either the shipped text tables or ones written for the test. Start sets the locale, builds
 * the engine and loads the table; Label then adds a component that looks its text up, and the
 * tests read the label, the status texts and the log. The text manager and the status texts are
 * static and outlive an engine, so they are reset around each test, and again in tests that start
 * several engines.
 */
#include <tarnel/game/Loc/Lang.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/LangLayout.h>
#include <tarnel/game/Loc/LanguageChoice.h>
#include "tests/engine/services/ScopedLocale.h"
#include "tests/game/Loc/LocTestSupport.h"

using tarnel::testing::ScopedLocale;

namespace {

using namespace tarnel::game;

class LangTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    GTXTManager::Shutdown();
    Lang::ResetStatusTexts();
  }

  // Starts an engine on the shipped tables (or on `assets`), as start-up does.
  tarnel::Engine& Start(const char* lang, const loc_test::fs::path& assets = {}) {
    // The locale has to be in place before the engine and Init, because the table is picked from
    // it. emplace destroys an earlier value first, so a loop can call Start again.
    m_locale.emplace(lang);
    tarnel::EngineOptions options;
    options.dataFolder = m_folder.path() / "data";
    options.assetsFolder = assets;
    m_engine.emplace(options);
    // Stays after the engine is stored: Init throws when there is no table to read, and a test may
    // catch that and go on with the engine.
    GTXTManager::GetInstance().Init();
    return *m_engine;
  }

  // A label with a Lang for `id`, its text as the scene gave it.
  tarnel::Text* Label(const std::u16string& id, const std::u16string& sceneText = u"scene") {
    tarnel::Text* label = nullptr;
    m_engine->Build([&](tarnel::Scene& scene) {
      tarnel::SceneObject* object = scene.CreateSceneObject("Label");
      label = object->AddComponent<tarnel::Text>();
      label->text = sceneText;
      // locID is set only after AddComponent, so the lookup must wait until the build function has
      // run. It is done when Build returns: callers read the text without stepping a frame.
      object->AddComponent<Lang>()->locID = id;
    });
    return label;
  }

  // Destroyed in reverse order: the engine first, then the locale, and last the folder that holds
  // the engine's data.
  loc_test::TempFolder m_folder;
  std::optional<ScopedLocale> m_locale;
  std::optional<tarnel::Engine> m_engine;
};

TEST_F(LangTest, LabelShowsTheTextOfTheDeviceLanguage) {
  struct Case {
    const char* lang;
    const char16_t* play;
    const char16_t* loading;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", u"ИГРАТЬ", u"ЗАГРУЗКА..."}, {"pt_BR.UTF-8", u"PLAY", u"LOADING..."},
      {"zh_CN.UTF-8", u"开始游戏", u"加载中..."}, {"zh_TW.UTF-8", u"開始遊戲", u"載入中..."},
      {"ja_JP.UTF-8", u"プレイ", u"読み込み中…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The status texts are filled once per process, so without this the second round would still
    // see the Russian ones.
    Reset();
    Start(c.lang);
    EXPECT_EQ(Label(u"menu_play")->text, c.play);
    EXPECT_EQ(Lang::strLoading, c.loading);
    m_engine.reset();
  }
}

TEST_F(LangTest, StatusTextsComeFromTheTableOnceAndMissingKeysKeepTheirBuiltInText) {
  loc_test::TempFolder assets;
  loc_test::WriteFile(assets.path() / "loc" / "loc_de.xtxt",
                      loc_test::Table("id\tval\nloading\tLADEN...\n"
                                      "con_failed\tACHTUNG!\\nVERBINDUNG FEHLGESCHLAGEN\n"
                                      "upl_fail\t{0} FEHLER\nmenu_play\tSPIELEN\n"));
  Start("de_DE.UTF-8", assets.path());
  EXPECT_EQ(Lang::strLoading, u"LOADING...");  // nothing before the first Lang

  tarnel::LogCapture log;
  // The first Lang fills the status texts as well, whatever its own id is.
  Label(u"menu_play");
  EXPECT_EQ(Lang::strLoading, u"LADEN...");
  // The table holds a backslash and an n at this place; the pair comes out as one line break.
  EXPECT_EQ(Lang::strConnectionFiled, u"ACHTUNG!\nVERBINDUNG FEHLGESCHLAGEN");
  EXPECT_EQ(Lang::strUploading, u"UPLOADING...");          // not in the table
  EXPECT_EQ(Lang::strUploadComplete, u"UPLOAD COMPLETE");  // not in the table
  EXPECT_EQ(Lang::strUploadFiled, u"UPLOAD FAILED");       // does not format
  EXPECT_TRUE(log.Contains("status text \"upl_ing\" is not in the table"));

  // A marker: if the second label read the status texts from the table again, this would turn back
  // into LADEN...
  Lang::strLoading = u"changed by the game";
  Label(u"menu_play");
  EXPECT_EQ(Lang::strLoading, u"changed by the game");  // once per process
}

TEST_F(LangTest, TextsThatCannotBeShownLeaveTheLabelAsItWas) {
  loc_test::TempFolder assets;
  loc_test::WriteFile(assets.path() / "loc" / "loc_en.xtxt",
                      loc_test::Table("id\tval\nbest\tBEST: {0}\nbraces\t{{word}}\n"
                                      "lines\tONE\\nTWO\n"));
  Start("en_US.UTF-8", assets.path());
  tarnel::LogCapture log;
  // BEST: {0} needs an argument and a label has none to give, so formatting fails and the scene's
  // text stays.
  EXPECT_EQ(Label(u"best")->text, u"scene");
  EXPECT_TRUE(log.Contains("text \"best\" cannot be shown"));
  // Doubled braces stand for a single literal one, so {{word}} formats without an argument.
  EXPECT_EQ(Label(u"braces")->text, u"{word}");
  EXPECT_EQ(Label(u"lines")->text, u"ONE\nTWO");
  // An unknown id does not count as a text that cannot be shown: the label gets the id itself, not
  // the scene's text.
  EXPECT_EQ(Label(u"missing")->text, u"missing");
  EXPECT_TRUE(log.Contains("Not found loc string for id = missing"));
}

TEST_F(LangTest, WithoutATableLabelsKeepTheirSceneText) {
  loc_test::TempFolder assets;  // no tables at all
  EXPECT_THROW(Start("en_US.UTF-8", assets.path()), std::exception);
  tarnel::LogCapture log;
  EXPECT_EQ(Label(u"menu_play")->text, u"scene");
  EXPECT_EQ(Lang::strLoading, u"LOADING...");
  EXPECT_TRUE(log.Contains("no text table is loaded"));
}

// A language picked in the game holds at once, for labels made before, hidden ones included,
// and for the status texts; it is stored where the device language looks first.
TEST_F(LangTest, AChosenLanguageIsStoredAndShownAtOnce) {
  tarnel::Engine& engine = Start("en_US.UTF-8");
  tarnel::Text* shown = Label(u"menu_play");
  tarnel::Text* hidden = Label(u"btn_back");
  hidden->sceneObject()->SetActive(false);
  ASSERT_EQ(shown->text, u"PLAY");
  struct Case {
    const char* name;
    const char16_t* play;
    const char16_t* back;
    const char16_t* loading;
  };
  // Each round starts from the language the round before left, so the last one has to bring
  // English back over Japanese rather than merely find it unchanged.
  for (const Case& c : {Case{"de", u"SPIELEN", u"ZURÜCK", u"LADEN..."},
                        Case{"zh_tw", u"開始遊戲", u"返回", u"載入中..."},
                        Case{"ja-JP", u"プレイ", u"戻る", u"読み込み中…"},
                        Case{"en", u"PLAY", u"BACK", u"LOADING..."}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(LanguageChoice::Choose(engine, c.name));
    EXPECT_EQ(shown->text, c.play);
    EXPECT_EQ(hidden->text, c.back);
    // Choosing a language refills the status texts, which a further Lang by itself does not do.
    EXPECT_EQ(Lang::strLoading, c.loading);
    // The name is stored as it was given: ja-JP stays ja-JP, though it selects the same texts as
    // other spellings of Japanese.
    EXPECT_EQ(engine.Service<tarnel::SettingsStore>().GetString("system_language"), c.name);
  }
}

// A canvas with a LangLayout lays out right to left in Arabic and in the pseudo-language xr,
// from the start and after a language picked in the game.
TEST_F(LangTest, ACanvasLaysOutRightToLeftInTheRightToLeftLanguages) {
  struct Case {
    const char* start;
    bool startsRightToLeft;
    const char* chosen;
    bool rightToLeftAfter;
  };
  // The direction flips in each case, twice from right to left and twice towards it, so a layout
  // that set it only at the start would fail.
  for (const Case& c :
       {Case{"ar_EG.UTF-8", true, "de", false}, Case{"en_US.UTF-8", false, "ar", true},
        Case{"xr", true, "jp", false}, Case{"fr_FR.UTF-8", false, "xr", true}}) {
    SCOPED_TRACE(c.start);
    Reset();
    tarnel::Engine& engine = Start(c.start);
    tarnel::Canvas* canvas = nullptr;
    engine.Build([&](tarnel::Scene& scene) {
      tarnel::SceneObject* object = scene.CreateSceneObject("Canvas");
      canvas = object->AddComponent<tarnel::Canvas>();
      object->AddComponent<LangLayout>();
    });
    EXPECT_EQ(canvas->rightToLeft, c.startsRightToLeft);
    EXPECT_TRUE(LanguageChoice::Choose(engine, c.chosen));
    EXPECT_EQ(canvas->rightToLeft, c.rightToLeftAfter);
    m_engine.reset();
  }
}

// A language whose table cannot be read changes nothing: the texts and the setting stay.
TEST_F(LangTest, AChosenLanguageWithoutATableKeepsTheOneInUse) {
  loc_test::TempFolder assets;
  loc_test::WriteFile(assets.path() / "loc" / "loc_en.xtxt",
                      loc_test::Table("id\tval\nmenu_play\tPLAY\n"));
  tarnel::Engine& engine = Start("en_US.UTF-8", assets.path());
  tarnel::Text* label = Label(u"menu_play");
  tarnel::LogCapture log;
  // The folder holds an English table only, so the German one cannot be read. Choose reports that
  // through its result and does not throw.
  EXPECT_FALSE(LanguageChoice::Choose(engine, "de"));
  EXPECT_TRUE(log.Contains("keeping the language in use before"));
  EXPECT_EQ(label->text, u"PLAY");
  // No key at all, not even one for English: a failed choice must not turn the device's language
  // into a stored one.
  EXPECT_FALSE(engine.Service<tarnel::SettingsStore>().HasKey("system_language"));
  EXPECT_EQ(GTXTStorageLoc::GetLanguage(), GTXTStorageLoc::ELanguage::en);
}

// A device language without texts of its own reads English, and the log says why.
TEST_F(LangTest, TheFallBackToEnglishIsLogged) {
  // Made before Start, because the fallback is logged while the game starts up.
  tarnel::LogCapture log;
  Start("pt_BR.UTF-8");
  EXPECT_TRUE(
      log.Contains("device language 'pt_BR.UTF-8' (Portuguese) has no texts of its own; using en"));
}

}  // namespace
