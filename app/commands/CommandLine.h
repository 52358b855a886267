#pragma once

#include <CLI/CLI.hpp>

namespace tarnel::app {

// One command's whole command line, as a command module (or a tool of its own) runs it.
struct CommandLine {
  const char* program = "tarnel";
  const char* description = "";
  // Registers the command on the program (Commands.h); it stores its exit status.
  void (*add)(CLI::App& app, int& exitCode) = nullptr;
  // The build settings load once the line is understood, before the command runs: a broken
  // settings file stops the program there, naming the file and the field, never inside a frame.
  bool loadsSettings = true;
  // A long-running service (server, play): what it logs is its peers' failures, answered and
  // logged; its status says whether it ran and stopped cleanly. Any other command that logged
  // an error did not succeed, whatever it returned.
  bool service = false;
};

// Parses and runs: status 0 for help and --version, 2 for a line not understood (the message
// starting with the program's name), 3 for broken build settings, else the command's status.
// The global options (GlobalOptions.h) set what the log shows first.
int RunCommandLine(const CommandLine& line, int argc, char** argv);

}  // namespace tarnel::app

// The entry point of a command module (module/Entry.h).
#define TARNEL_COMMAND_MODULE(...)                                                             \
  extern "C" __attribute__((visibility("default"))) int tarnel_command_main(int argc,          \
                                                                            char** argv) {     \
    return ::tarnel::app::RunCommandLine(::tarnel::app::CommandLine{__VA_ARGS__}, argc, argv); \
  }
