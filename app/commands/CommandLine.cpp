/*
 * Takes one command from its raw arguments to the process's exit status. The command's own work
 * happens inside CLI11's parse, so whatever it throws surfaces in the handlers below and its
 * status comes back through a reference.
 */
#include "app/commands/CommandLine.h"

#include <exception>
#include <iostream>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include "app/cli/GlobalOptions.h"
#include "app/cli/Usage.h"

namespace tarnel::app {

namespace {

// Quiet is tested first and wins. With neither option given the level is empty, and the log keeps
// the level it already had.
void ShowLog(const GlobalOptions& options) {
  if (options.quiet || options.logLevel == "error")
    Log::SetConsoleLevel(LogLevel::Error);
  else if (options.logLevel == "warning")
    Log::SetConsoleLevel(LogLevel::Warning);
  else if (options.logLevel == "info")
    Log::SetConsoleLevel(LogLevel::Info);
}

}  // namespace

int RunCommandLine(const CommandLine& line, int argc, char** argv) {
  CLI::App app{line.description, line.program};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string(line.program) + " " + TARNEL_VERSION);
  int exitCode = 0;
  line.add(app, exitCode);
  GlobalOptions globals;
  // Must follow the command's registration, since it reaches only subcommands that already exist.
  AddGlobalOptions(app, globals);
  app.parse_complete_callback([&] {
    ShowLog(globals);
    if (line.loadsSettings) BuildSettings::LoadAtStartUp();
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return AnswerParseError(app, e);
  } catch (const BuildSettingsError& e) {
    std::cerr << line.program << ": cannot start: " << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << line.program << ": " << e.what() << "\n";
    return 1;
  }
  if (exitCode == 0 && !line.service && Log::ErrorCount() > 0) return 1;
  return exitCode;
}

}  // namespace tarnel::app
