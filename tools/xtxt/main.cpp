#include <exception>
#include <iostream>

#include "tools/xtxt/XtxtCommand.h"

// The table tool alone, for the build: it packs the text tables without waiting for the
// whole tarnel program. `tarnel_xtxt xtxt pack ...` behaves exactly as `tarnel xtxt pack ...`.
int main(int argc, char** argv) {
  CLI::App app{"Tarnel's text table tool"};
  app.require_subcommand(1);
  int exitCode = 0;
  tarnel::xtxt::AddXtxtCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    std::cerr << "tarnel_xtxt: " << e.what() << "\n";
    return 1;
  }
  return exitCode;
}
