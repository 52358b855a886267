#pragma once

#include <gtest/gtest.h>

#include <string>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/RectTransform.h>
#include "tests/support/TempDir.h"

namespace tarnel::test {

// A headless engine with one overlay canvas, and helpers that place UI rectangles on it.
struct UiScene : ::testing::Test {
  explicit UiScene(int width = 720, int height = 1280)
      : host(EngineOptions{
            .dataFolder = temp.Path(), .screenWidth = width, .screenHeight = height}) {
    canvasObject = engine.CreateSceneObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // A child rectangle with centred anchors and pivot.
  static RectTransform* AddRect(SceneObject* parent, std::string name, Vector2 anchored,
                                Vector2 size) {
    SceneObject* go = parent->CreateChild(std::move(name));
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchored);
    return rt;
  }

  TempDir temp{"tarnel-ui"};  // declared first: it outlives the engine
  HeadlessHost host;
  Engine& engine = host.engine();
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace tarnel::test
