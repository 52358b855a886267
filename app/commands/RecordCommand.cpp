#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <tarnel/base/DataFolder.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/game/Common/Sys.h>
#include "app/commands/Commands.h"

namespace tarnel::app {

namespace {

// The record a game start would load now, read without changing anything: the settings file
// is opened read-only, so the load is not counted as a launch, a record that fails its check
// is shown as the reset it would get rather than reset, and a missing file or folder stays
// missing.
int RunRecord(const std::string& dataFolder) {
  const std::filesystem::path folder =
      dataFolder.empty() ? DefaultDataFolder() : std::filesystem::path(dataFolder);
  const SettingsStore settings(folder / "settings.db", SettingsAccess::ReadOnly);
  const game::Sys::StoredRecord record = game::Sys::Peek(settings);
  std::cout << "playerName: " << ToUtf8(record.playerName) << "\n"
            << "bestScore: " << record.bestScore << "\n"
            << "lastSendedScore: " << record.lastSendedScore << "\n"
            << "nameChanged: " << record.nameChanged << "\n"
            << "ch: " << record.ch << "\n";
  return 0;
}

}  // namespace

void AddRecordCommand(CLI::App& app, int& exitCode) {
  CLI::App* record = app.add_subcommand(
      "record", "Print the player record a game start would load (nothing is counted or stored)");
  auto dataFolder = std::make_shared<std::string>();
  record->add_option("--data", *dataFolder, "Data folder (overrides TARNEL_HOME)");
  record->callback([dataFolder, &exitCode] { exitCode = RunRecord(*dataFolder); });
}

}  // namespace tarnel::app
