#include <iostream>
#include <memory>
#include <string>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/Common/VelGlobals.h>
#include "app/commands/Commands.h"

namespace tarnel::app {

namespace {

// The same load a game start runs: the menu's VelGlobals is created in a scene, and its
// creation loads (and if need be resets) the stored record.
int RunRecord(const std::string& dataFolder) {
  EngineOptions options;
  options.dataFolder = dataFolder;
  Engine engine(options);
  engine.Build([](Scene& scene) {
    scene.CreateSceneObject("VelGlobals")->AddComponent<tarnel::game::VelGlobals>();
  });
  std::cout << "playerName: " << ToUtf8(tarnel::game::VelGlobals::playerName) << "\n"
            << "bestScore: " << tarnel::game::VelGlobals::bestScore << "\n"
            << "lastSendedScore: " << tarnel::game::VelGlobals::lastSendedScore << "\n"
            << "nameChanged: " << tarnel::game::VelGlobals::nameChanged << "\n"
            << "ch: " << tarnel::game::VelGlobals::ch << "\n";
  return 0;
}

}  // namespace

void AddRecordCommand(CLI::App& app, int& exitCode) {
  CLI::App* record = app.add_subcommand(
      "record", "Load the player record as a game start does (counting the load) and print it");
  auto dataFolder = std::make_shared<std::string>();
  record->add_option("--data", *dataFolder, "Data folder (overrides TARNEL_HOME)");
  record->callback([dataFolder, &exitCode] { exitCode = RunRecord(*dataFolder); });
}

}  // namespace tarnel::app
