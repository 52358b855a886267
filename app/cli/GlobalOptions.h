#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tarnel::app {

// The options every command of the program takes, before or after the command's name.
struct GlobalOptions {
  std::string logLevel;  // "info", "warning" or "error": the least severe log line shown
  bool quiet = false;    // only errors on standard error
};

// Adds them to `app` and to every command already added below it.
void AddGlobalOptions(CLI::App& app, GlobalOptions& options);

}  // namespace tarnel::app
