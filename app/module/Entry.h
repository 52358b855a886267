#pragma once

// What the program's modules export, each under one extern "C" name.

// A command module: runs `tarnel COMMAND ...` from the whole command line (the program's
// global options included) and returns the exit status.
using TarnelCommandMain = int(int argc, char** argv);
inline constexpr const char* kCommandMainSymbol = "tarnel_command_main";

// The name of the module that carries `tarnel COMMAND`.
#define TARNEL_COMMAND_MODULE_PREFIX "command-"
