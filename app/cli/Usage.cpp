#include "app/cli/Usage.h"

#include <iostream>
#include <vector>

namespace tarnel::app {

namespace {

// The deepest command the line selected, and the words that chose it below the program
// ("xtxt pack").
const CLI::App* Selected(const CLI::App* app, std::string& path) {
  for (;;) {
    const CLI::App* next = nullptr;
    for (const CLI::App* sub : app->get_subcommands({}))
      if (sub->parsed() && !sub->get_name().empty()) next = sub;
    if (!next) return app;
    app = next;
    path += (path.empty() ? "" : " ") + app->get_name();
  }
}

std::string CommandNames(const CLI::App* app) {
  std::string names;
  for (const CLI::App* sub : app->get_subcommands({}))
    if (!sub->get_name().empty()) names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

}  // namespace

std::string UsageFailure(const CLI::App* app, const CLI::Error& error) {
  std::string path;
  const CLI::App* selected = Selected(app, path);
  // The program, whatever it was started as.
  const std::string program = app->get_name().empty() ? "tarnel" : app->get_name();
  const std::string where = program + ": " + (path.empty() ? "" : path + ": ");
  const std::string help =
      "Run '" + program + (path.empty() ? "" : " " + path) + " --help' for more information.\n";
  if (!selected->get_subcommands({}).empty()) {
    // The first word that is not an option and was not understood is the command asked for.
    for (const std::string& word : selected->remaining())
      if (!word.starts_with("-"))
        return where + "unknown command \"" + word +
               "\"; the commands are: " + CommandNames(selected) + "\n";
    if (dynamic_cast<const CLI::RequiredError*>(&error))
      return where + "a command is needed: " + CommandNames(selected) + "\n" + help;
  }
  return where + error.what() + "\n" + help;
}

int AnswerParseError(const CLI::App& app, const CLI::ParseError& error) {
  if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
    return app.exit(error, std::cout, std::cerr);
  std::cerr << UsageFailure(&app, error);
  return kUsageExitCode;
}

}  // namespace tarnel::app
