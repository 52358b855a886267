/*
 * Checks, for a row of device locales, whether the language counts as Chinese and which of two
 * materials a renderer gets because of it. Each round starts the engine and the text manager
 * afresh under one locale, then builds an object with a renderer and the component that sets its
 * material.
 */
#include <tarnel/game/Loc/MaterialLoc.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/ui/MeshRenderer.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include "tests/engine/services/ScopedLocale.h"
#include "tests/game/Loc/LocTestSupport.h"

namespace {

using namespace tarnel::game;

TEST(MaterialLocTest, OnlySimplifiedOrUnspecifiedChineseGetsTheChineseMaterial) {
  // The Taiwan and Hong Kong rows would fail if the code merely looked for a leading zh.
  const std::pair<const char*, bool> cases[] = {{"zh_TW.UTF-8", false}, {"zh_HK", false},
                                                {"zh", true},           {"zh_CN.UTF-8", true},
                                                {"ja_JP.UTF-8", false}, {"en_US.UTF-8", false}};
  auto en = tarnel::Material::Create("mat_en");
  auto cn = tarnel::Material::Create("mat_cn");
  for (const auto& [lang, chinese] : cases) {
    SCOPED_TRACE(lang);
    // IsChinese is static and would otherwise answer from the round before.
    GTXTManager::Shutdown();
    loc_test::TempFolder folder;
    tarnel::testing::ScopedLocale locale(lang);
    tarnel::EngineOptions options;
    options.dataFolder = folder.path();
    tarnel::Engine engine(options);
    GTXTManager::GetInstance().Init();
    EXPECT_EQ(GTXTStorageLoc::IsChinese(), chinese);

    tarnel::MeshRenderer* renderer = nullptr;
    engine.Build([&](tarnel::Scene& scene) {
      tarnel::SceneObject* object = scene.CreateSceneObject("Title");
      renderer = object->AddComponent<tarnel::MeshRenderer>();
      auto* switcher = object->AddComponent<MaterialLoc>();
      switcher->m_MeshRenderer = renderer;
      switcher->mat_en = en;
      switcher->mat_cn = cn;
    });
    EXPECT_EQ(renderer->material, chinese ? cn : en);
  }
  GTXTManager::Shutdown();
}

}  // namespace
