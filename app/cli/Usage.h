#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tarnel::app {

// CLI11's failure message, made to say which command was not understood: "tarnel xtxt: unknown
// command "foo"; the commands are: pack, unpack, check" instead of a bare "A subcommand is
// required".
std::string UsageFailure(const CLI::App* app, const CLI::Error& error);

}  // namespace tarnel::app
