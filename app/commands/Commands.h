#pragma once

#include <CLI/CLI.hpp>

// Each subcommand of the tarnel program lives in its own file and registers itself here.
// A command stores its exit status in `exitCode`; its module (CommandModule.cpp) returns it.
namespace tarnel::app {

void AddRecordCommand(CLI::App& app, int& exitCode);
void AddSettingsCommand(CLI::App& app, int& exitCode);
void AddServerCommand(CLI::App& app, int& exitCode);
void AddPlayCommand(CLI::App& app, int& exitCode);
void AddSceneCommand(CLI::App& app, int& exitCode);

}  // namespace tarnel::app
