#pragma once

#include <CLI/CLI.hpp>

namespace tarnel::xtxt {

// Adds `xtxt pack|unpack|check`, the text tables' tool, to a command line: the tarnel program
// and the build's own tarnel_xtxt share it. The command stores its exit status in `exitCode`.
void AddXtxtCommand(CLI::App& app, int& exitCode);

}  // namespace tarnel::xtxt
