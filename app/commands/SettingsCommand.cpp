/*
 * Reads and changes the stored settings from the command line, one action per run. The actions
 * fall into two groups: get and list open the settings file directly and read-only, while set and
 * delete start an engine and work through its SettingsStore. All of them take their input from one
 * shared SettingsArgs and return an exit code, with failures going through Fail.
 */
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include <tarnel/base/DataFolder.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>
#include "app/commands/Commands.h"

namespace tarnel::app {

namespace {

// Shared by all actions; a field that the chosen action has no option for stays empty. Since
// exactly one action runs, the three KEY options can fill the same field.
struct SettingsArgs {
  std::string dataFolder;
  std::string key;
  std::string value;
  std::string type;
};

// Text is returned as it is, without quotes. For numbers, "{}" gives the shortest form that reads
// back as the same value, so a float 0.1 prints as "0.1".
std::string FormatValue(const SettingValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

// The whole text must be the number; "12abc" or an integer beyond 32 bits is refused.
std::optional<SettingValue> ParseValue(const std::string& text, const std::string& type,
                                       std::string& error) {
  const char* end = text.data() + text.size();
  if (type == "int") {
    int32_t number = 0;
    // std::from_chars skips no spaces and takes no leading '+'. For "12abc" it reads 12 and stops
    // at 'a', short of end; for "2147483648" it sets ec to an out-of-range error.
    auto [stop, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || stop != end || text.empty()) {
      error = "\"" + text + "\" is not a 32-bit integer";
      return std::nullopt;
    }
    // The alternative is chosen by position, 0 for int, 1 for float and 2 for text, so no
    // conversion can pick another one. The numbers must follow the order of types in SettingValue.
    return SettingValue(std::in_place_index<0>, number);
  }
  if (type == "float") {
    float number = 0;
    auto [stop, ec] = std::from_chars(text.data(), end, number);
    // std::from_chars also accepts "inf" and "nan", hence the test for a finite number.
    if (ec != std::errc() || stop != end || text.empty() || !std::isfinite(number)) {
      error = "\"" + text + "\" is not a finite number";
      return std::nullopt;
    }
    return SettingValue(std::in_place_index<1>, number);
  }
  // Text counts as valid when it survives the way to UTF-16 and back unchanged.
  if (ToUtf8(ToUtf16(text)) != text) {
    error = "the value is not valid UTF-8";
    return std::nullopt;
  }
  // Reached for any type other than "int" and "float"; the check on --type lets only "text"
  // through to here.
  return SettingValue(std::in_place_index<2>, text);
}

// Returns the exit code, so that a caller can print and leave in one statement.
int Fail(std::string_view command, const std::string& message) {
  std::cerr << "tarnel settings " << command << ": " << message << "\n";
  return 1;
}

// Callers keep the engine in a local variable declared before this reference, so that it outlives
// their use of the store.
SettingsStore& Open(Engine& engine) {
  return engine.Service<SettingsStore>();
}

// An empty data folder is passed on as it is, leaving the choice to the engine; OpenToRead makes
// that choice itself.
EngineOptions Options(const SettingsArgs& args) {
  EngineOptions options;
  options.dataFolder = args.dataFolder;
  return options;
}

// For the commands that only look: no folder is made, nothing is written or moved aside.
SettingsStore OpenToRead(const SettingsArgs& args) {
  const std::filesystem::path folder =
      args.dataFolder.empty() ? DefaultDataFolder() : std::filesystem::path(args.dataFolder);
  return SettingsStore(folder / "settings.db", SettingsAccess::ReadOnly);
}

int RunGet(const SettingsArgs& args) {
  std::optional<SettingValue> value = OpenToRead(args).Get(args.key);
  if (!value) return Fail("get", "no setting \"" + args.key + "\"");
  std::cout << FormatValue(*value) << "\n";
  return 0;
}

// The key and the value are checked before the engine is made, so bad input is refused without
// starting one.
int RunSet(const SettingsArgs& args) {
  if (args.key.empty()) return Fail("set", "the key is empty");
  std::string error;
  std::optional<SettingValue> value = ParseValue(args.value, args.type, error);
  if (!value) return Fail("set", error);
  Engine engine(Options(args));
  SettingsStore& settings = Open(engine);
  // Asked before Set, so that a file that cannot be written gets a message with its path.
  if (!settings.persistent())
    return Fail("set", "the settings file " + settings.path().string() + " cannot be written");
  if (tarnel::Result<void> stored = settings.Set(args.key, *value); !stored)
    return Fail("set", stored.error().message);
  return 0;
}

int RunList(const SettingsArgs& args) {
  for (const SettingEntry& entry : OpenToRead(args).List())
    std::cout << entry.key << "\t" << SettingTypeName(entry.type()) << "\t"
              << FormatValue(entry.value) << "\n";
  return 0;
}

int RunDelete(const SettingsArgs& args) {
  Engine engine(Options(args));
  SettingsStore& settings = Open(engine);
  // Asked first, so that a missing key gets its own message and a false from DeleteKey below can
  // be reported as a failed removal.
  if (!settings.HasKey(args.key)) return Fail("delete", "no setting \"" + args.key + "\"");
  if (!settings.persistent())
    return Fail("delete", "the settings file " + settings.path().string() + " cannot be written");
  if (!settings.DeleteKey(args.key))
    return Fail("delete", "could not delete \"" + args.key + "\" (see the log line above)");
  return 0;
}

}  // namespace

// Each callback holds a copy of the shared pointer, which keeps the option targets alive after
// this function returns; exitCode is a reference and must outlive the parsing.
void AddSettingsCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<SettingsArgs>();
  CLI::App* settings = app.add_subcommand("settings", "Read and change the stored settings");
  settings->add_option("--data", args->dataFolder, "Data folder (overrides TARNEL_HOME)");
  settings->require_subcommand(1);

  CLI::App* get = settings->add_subcommand("get", "Print the value of a key");
  get->add_option("KEY", args->key, "Setting key")->required();
  get->callback([args, &exitCode] { exitCode = RunGet(*args); });

  CLI::App* set = settings->add_subcommand("set", "Store a value under a key");
  set->add_option("KEY", args->key, "Setting key")->required();
  set->add_option("VALUE", args->value, "Value")->required();
  set->add_option("--type", args->type, "Type of the value")
      ->required()
      ->check(CLI::IsMember({"int", "float", "text"}));
  set->callback([args, &exitCode] { exitCode = RunSet(*args); });

  CLI::App* list = settings->add_subcommand("list", "Print every key, its type and its value");
  list->callback([args, &exitCode] { exitCode = RunList(*args); });

  CLI::App* remove = settings->add_subcommand("delete", "Remove a key");
  remove->add_option("KEY", args->key, "Setting key")->required();
  remove->callback([args, &exitCode] { exitCode = RunDelete(*args); });

  // --data may also follow the action (`tarnel settings list --data DIR`); each action's help
  // shows it.
  for (CLI::App* action : {get, set, list, remove})
    action->add_option("--data", args->dataFolder, "Data folder (overrides TARNEL_HOME)");
}

}  // namespace tarnel::app
