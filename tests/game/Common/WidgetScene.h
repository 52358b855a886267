#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/RectTransform.h>
#include "tests/support/TempDir.h"

namespace widgets_test {

// A headless engine on a binary-exact virtual clock (1/64 s a frame, so 0.25 s is exactly 16
// frames) with its own empty data folder. URLs are never handed to the desktop.
struct WidgetScene : ::testing::Test {
  static constexpr double kStep = 1.0 / 64.0;

  explicit WidgetScene(double step = kStep, int width = 720, int height = 1280)
      : host(Options(temp.Path(), width, height), step) {
    host.engine().Service<tarnel::Application>().SetDesktopOpening(false);
  }

  static tarnel::EngineOptions Options(const std::filesystem::path& folder, int width, int height) {
    return tarnel::EngineOptions{
        .dataFolder = folder, .screenWidth = width, .screenHeight = height};
  }

  // A UI object under `parent` (a root when null) at an anchored position.
  tarnel::RectTransform* Rect(const std::string& name, tarnel::Vector2 anchored,
                              tarnel::SceneObject* parent = nullptr) {
    tarnel::SceneObject* object =
        parent ? parent->CreateChild(name) : host.engine().CreateSceneObject(name);
    auto* rect = object->AddComponent<tarnel::RectTransform>();
    rect->SetAnchoredPosition(anchored);
    return rect;
  }

  float Now() const { return tarnel::Time::realTimeSinceStartUp(); }

  tarnel::test::TempDir temp{"tarnel-widgets"};  // declared first: it outlives the engine
  tarnel::HeadlessHost host;
  tarnel::Engine& engine = host.engine();
};

}  // namespace widgets_test
