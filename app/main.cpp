#include <exception>
#include <iostream>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include "app/commands/Commands.h"
#include "app/commands/Usage.h"
#include "tools/xtxt/XtxtCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Tarnel: the game, its reference server and its tools"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("tarnel ") + TARNEL_VERSION);
  app.failure_message(tarnel::app::UsageFailure);
  int exitCode = 0;
  tarnel::app::AddRecordCommand(app, exitCode);
  tarnel::app::AddSettingsCommand(app, exitCode);
  tarnel::xtxt::AddXtxtCommand(app, exitCode);
  tarnel::app::AddServerCommand(app, exitCode);
  tarnel::app::AddPlayCommand(app, exitCode);
  tarnel::app::AddSceneCommand(app, exitCode);
  // Once the command line is understood and before any command runs: a broken settings file
  // stops the program here, naming the file and the field, never inside a frame.
  app.parse_complete_callback([] { tarnel::BuildSettings::LoadAtStartUp(); });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const tarnel::BuildSettingsError& e) {
    std::cerr << "tarnel: cannot start: " << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << "tarnel: " << e.what() << "\n";
    return 1;
  }
  // A command that logged an error did not succeed, whatever it returned. The long-running
  // services are the exception: what they log is their peers' failures, answered and logged;
  // their status says whether they themselves ran and stopped cleanly.
  bool service = false;
  for (const CLI::App* command : app.get_subcommands())
    service = service || command->get_name() == "server" || command->get_name() == "play";
  if (exitCode == 0 && !service && tarnel::Log::ErrorCount() > 0) return 1;
  return exitCode;
}
