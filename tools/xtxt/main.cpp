#include "app/commands/CommandLine.h"
#include "tools/xtxt/XtxtCommand.h"

// The table tool alone, for the build: it packs the text tables without waiting for the
// whole tarnel program. `tarnel_xtxt xtxt pack ...` behaves exactly as `tarnel xtxt pack ...`,
// and it keeps the program's command-line rules (usage errors, --version, the log options).
int main(int argc, char** argv) {
  return tarnel::app::RunCommandLine({.program = "tarnel_xtxt",
                                      .description = "Tarnel's text table tool",
                                      .add = tarnel::xtxt::AddXtxtCommand,
                                      .loadsSettings = false},
                                     argc, argv);
}
