// Hot reload frame by frame: an engine on the virtual clock with the watch of `tarnel play
// --watch`, its files edited between two frames.
#include "app/play/HotReload.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Lang.h>
#include "app/play/ScenePath.h"
#include "tests/app/play/WatchScenes.h"
#include "tests/support/TempDir.h"

namespace tarnel::test {
namespace {

namespace fs = std::filesystem;

class HotReloadTest : public ::testing::Test {
 protected:
  HotReloadTest() {
    Engine& engine = m_host.engine();
    StoredSettings::SetString("system_language", u"en");
    StoredSettings::SetInt("kept", 7);
    engine.Service<SceneFiles>().RegisterBuildList();
    engine.LoadScene(0);
    app::HotReload::Start(engine, m_out, m_err);
    m_host.Step();
  }
  ~HotReloadTest() override {
    game::GTXTManager::Shutdown();
    game::Lang::ResetStatusTexts();
  }

  std::string TextOf(const std::string& path) {
    SceneObject* object = app::FindByPath(m_host.engine(), path);
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? ToUtf8(text->text) : "(no text at " + path + ")";
  }
  int Reloads() { return m_host.engine().FindService<app::HotReload>()->reloads(); }

  TempDir m_folder{"tarnel-reload"};
  WatchScenes m_files{m_folder.Path() / "assets"};
  HeadlessHost m_host{{.dataFolder = m_folder.Path() / "data", .assetsFolder = m_files.assets}};
  std::ostringstream m_out, m_err;
};

// Each kind of file the watch takes restarts the scene from the files in the very next frame:
// the scene itself, a prefab it uses, and the text table of the language in use.
TEST_F(HotReloadTest, AnEditedFileRestartsTheSceneInTheNextFrame) {
  EXPECT_NE(m_out.str().find("watching 3 folders of scenes and text tables in " +
                             m_files.assets.string() + " (inotify)"),
            std::string::npos)
      << m_out.str();
  EXPECT_EQ(TextOf("Canvas/Title"), "Before");
  EXPECT_EQ(TextOf("Canvas/Greeting"), "Hello");

  struct Case {
    std::function<void()> edit;
    std::string path, text, changed;
  };
  const Case cases[] = {
      {[&] { m_files.WriteScene("After"); }, "Canvas/Title", "After", "scenes/hello.json"},
      {[&] { m_files.WriteBadge("sale"); }, "Canvas/Badge", "sale", "scenes/prefabs/badge.json"},
      {[&] { m_files.WriteTable("Hi there"); }, "Canvas/Greeting", "Hi there", "loc/loc_en.tsv"},
  };
  int reloads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed);
    c.edit();
    m_host.Step();
    EXPECT_EQ(TextOf(c.path), c.text);
    EXPECT_EQ(Reloads(), ++reloads);
    EXPECT_NE(m_out.str().find("reloaded scene 'hello' after " + c.changed + " changed, in "),
              std::string::npos)
        << m_out.str();
  }
  EXPECT_EQ(m_err.str(), "");
  // The stored settings are the session's own: a restart leaves them.
  EXPECT_EQ(StoredSettings::GetInt("kept"), 7);
  // Nothing changed: no more restarts.
  m_host.StepFrames(3);
  EXPECT_EQ(Reloads(), reloads);
}

// A file with faults is reported the way `tarnel scene check` reports it, and the running scene
// goes on untouched; the next good save reloads.
TEST_F(HotReloadTest, AFileWithFaultsKeepsTheRunningScene) {
  SceneObject* title = app::FindByPath(m_host.engine(), "Canvas/Title");
  m_files.WriteScene("Broken", R"(, {"type": "Nope"})");
  m_host.Step();
  EXPECT_EQ(app::FindByPath(m_host.engine(), "Canvas/Title"), title);  // the same object
  EXPECT_EQ(TextOf("Canvas/Title"), "Before");
  EXPECT_EQ(m_err.str(),
            (m_files.assets / "scenes" / "hello.json").string() +
                ": Canvas: components[1]: unknown component type 'Nope'\n"
                "kept the running scene 'hello': 1 fault after scenes/hello.json changed\n");

  // A table row without its text, the badge prefab that is not JSON: both named, scene kept.
  m_err.str("");
  m_files.WriteTable("Hi", "broken row\n");
  m_host.Step();
  EXPECT_EQ(TextOf("Canvas/Greeting"), "Hello");
  EXPECT_NE(m_err.str().find((m_files.assets / "loc" / "loc_en.tsv").string() +
                             ": line 3: row without a tab"),
            std::string::npos)
      << m_err.str();
  // The scene file is still broken: its fault is named again with the table's.
  EXPECT_NE(m_err.str().find("2 faults after loc/loc_en.tsv changed"), std::string::npos)
      << m_err.str();

  m_files.WriteScene("Fixed");
  m_files.WriteTable("Hi");
  m_host.Step();
  EXPECT_EQ(TextOf("Canvas/Title"), "Fixed");
  EXPECT_EQ(TextOf("Canvas/Greeting"), "Hi");
  EXPECT_EQ(Reloads(), 1);
}

// Files the watch does not take: other extensions, an editor's hidden files, the build list.
TEST_F(HotReloadTest, OtherFilesDoNotRestartTheScene) {
  m_files.Write("scenes/hello.json.swp", "x");
  m_files.Write("scenes/.hello.json", "x");
  m_files.Write("loc/notes.txt", "x");
  m_files.Write("scenes/build.json", R"({"scenes": ["hello"]})");
  m_host.Step();
  EXPECT_EQ(Reloads(), 0);
  EXPECT_EQ(m_err.str(), "");
  EXPECT_NE(m_out.str().find("the scene build list changed: start tarnel play again to use it"),
            std::string::npos);
}

}  // namespace
}  // namespace tarnel::test
