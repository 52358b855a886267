#include "app/commands/Usage.h"

#include <fmt/format.h>

#include <vector>

namespace tarnel::app {

namespace {

// The deepest command the line selected, and its name as typed ("tarnel xtxt").
const CLI::App* Selected(const CLI::App* app, std::string& path) {
  path = "tarnel";  // the program, whatever it was started as
  for (;;) {
    const std::vector<const CLI::App*> chosen = app->get_subcommands({});
    const CLI::App* next = nullptr;
    for (const CLI::App* sub : chosen)
      if (sub->parsed() && !sub->get_name().empty()) next = sub;
    if (!next) return app;
    app = next;
    path += " " + app->get_name();
  }
}

std::string CommandNames(const CLI::App* app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : app->get_subcommands({}))
    if (!sub->get_name().empty()) names.push_back(sub->get_name());
  return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

std::string UsageFailure(const CLI::App* app, const CLI::Error& error) {
  std::string path;
  const CLI::App* selected = Selected(app, path);
  const bool hasCommands = !selected->get_subcommands({}).empty();
  if (hasCommands) {
    // The first word that is not an option and was not understood is the command asked for.
    for (const std::string& word : selected->remaining())
      if (!word.starts_with("-"))
        return fmt::format("{}: unknown command \"{}\"; the commands are: {}\n", path, word,
                           CommandNames(selected));
    if (dynamic_cast<const CLI::RequiredError*>(&error))
      return fmt::format("{}: a command is needed: {}\nRun with --help for more information.\n",
                         path, CommandNames(selected));
  }
  return CLI::FailureMessage::simple(app, error);
}

}  // namespace tarnel::app
