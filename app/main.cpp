// The tarnel program's front door. It understands only the global options and the command's
// name, then opens that command's module and hands it the whole command line: `tarnel --help`
// loads no library of the game, and each command loads only the layers it uses.
#include <iostream>
#include <string>

#include "app/CommandTable.h"
#include "app/cli/GlobalOptions.h"
#include "app/cli/Usage.h"
#include "app/module/Entry.h"
#include "app/module/Module.h"

int main(int argc, char** argv) {
  using namespace tarnel::app;
  CLI::App app{"Tarnel: the game, its reference server and its tools", "tarnel"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("tarnel ") + TARNEL_VERSION);
  GlobalOptions globals;
  AddGlobalOptions(app, globals);
  for (const CommandEntry& command : kCommands) {
    CLI::App* stub = app.add_subcommand(command.name, command.summary);
    // Everything after the name, --help included, is the module's to understand.
    stub->prefix_command();
    stub->set_help_flag();
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return AnswerParseError(app, e);
  }
  const std::string name = app.get_subcommands().front()->get_name();
  tarnel::Result<Module> module = Module::Open(TARNEL_COMMAND_MODULE_PREFIX + name);
  if (!module) {
    std::cerr << "tarnel: cannot load the " << name << " command: " << module.error().message
              << "\n";
    return 1;
  }
  tarnel::Result<TarnelCommandMain*> run = module->Function<TarnelCommandMain>(kCommandMainSymbol);
  if (!run) {
    std::cerr << "tarnel: cannot load the " << name << " command: " << run.error().message << "\n";
    return 1;
  }
  return (*run)(argc, argv);
}

// SDL's video start-up (in the window module) opens the D-Bus session library, which keeps
// allocations to the end of the process on purpose; the leak checker of sanitized builds is
// told so, as it asks the program for this hook at exit. Other builds never call it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
