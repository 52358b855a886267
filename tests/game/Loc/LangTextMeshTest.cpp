/*
 * Checks that the component writes the localised text into the mesh it is given, and that one
 * without a mesh starts without failing.
 */
#include <tarnel/game/Loc/LangTextMesh.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/ui/TextMesh.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Lang.h>
#include "tests/engine/services/ScopedLocale.h"
#include "tests/game/Loc/LocTestSupport.h"

namespace {

using namespace tarnel::game;

TEST(LangTextMeshTest, MeshShowsTheLocalisedTextOrKeepsItsOwn) {
  // The manager is static, so a language left by an earlier test has to go before the Korean
  // locale can count.
  GTXTManager::Shutdown();
  loc_test::TempFolder folder;
  tarnel::testing::ScopedLocale locale("ko_KR.UTF-8");
  tarnel::EngineOptions options;
  options.dataFolder = folder.path();
  tarnel::Engine engine(options);
  GTXTManager::GetInstance().Init();

  tarnel::TextMesh* shown = nullptr;
  tarnel::TextMesh* unset = nullptr;
  engine.Build([&](tarnel::Scene& scene) {
    tarnel::SceneObject* title = scene.CreateSceneObject("Title");
    shown = title->AddComponent<tarnel::TextMesh>();
    auto* lang = scene.CreateSceneObject("Loc")->AddComponent<LangTextMesh>();
    lang->locID = u"game_over";
    // The mesh sits on another object and is reached through this field.
    lang->textMesh = shown;

    unset = scene.CreateSceneObject("Other")->AddComponent<tarnel::TextMesh>();
    unset->text = u"own";
    // textMesh stays unset here; the component must not go looking for a mesh and overwrite the
    // one on Other.
    scene.CreateSceneObject("NoMesh")->AddComponent<LangTextMesh>()->locID = u"game_over";
  });
  EXPECT_EQ(shown->text, u"게임 오버");
  EXPECT_EQ(unset->text, u"own");
  GTXTManager::Shutdown();
  Lang::ResetStatusTexts();
}

}  // namespace
