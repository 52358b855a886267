// One command's module: the build compiles this file once per command, naming the command's
// registration in TARNEL_COMMAND_ADD (and TARNEL_COMMAND_SERVICE for the long-running ones).
#include "app/commands/CommandLine.h"
#include "app/commands/Commands.h"
#include "tools/xtxt/XtxtCommand.h"

TARNEL_COMMAND_MODULE(.description = "Tarnel: the game, its reference server and its tools",
                      .add = TARNEL_COMMAND_ADD, .service = TARNEL_COMMAND_SERVICE)
