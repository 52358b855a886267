#include <exception>
#include <iostream>

#include "app/commands/Commands.h"
#include "engine/services/BuildSettings.h"
#include "tools/xtxt/XtxtCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Tarnel: the game, its reference server and its tools"};
  app.require_subcommand(1);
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
  return exitCode;
}
