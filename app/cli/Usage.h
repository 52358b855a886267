#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tarnel::app {

// Exit status of a command line that was not understood.
inline constexpr int kUsageExitCode = 2;

// The message for a command line that was not understood, starting with the program's name
// and naming the command that did not understand it: "tarnel: xtxt: unknown command "foo"; the
// commands are: pack, unpack, check" instead of a bare "A subcommand is required".
std::string UsageFailure(const CLI::App* app, const CLI::Error& error);

// What a parse that stopped answers: help or the version on standard output with status 0,
// any other failure as UsageFailure on standard error with kUsageExitCode.
int AnswerParseError(const CLI::App& app, const CLI::ParseError& error);

}  // namespace tarnel::app
