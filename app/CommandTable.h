#pragma once

namespace tarnel::app {

// The program's commands, in the order its help lists them. Each lives in a module of its own
// (module/Entry.h), which the program opens only once the command is asked for.
struct CommandEntry {
  const char* name;
  const char* summary;
};

inline constexpr CommandEntry kCommands[] = {
    {"record", "Load the player record as a game start would and print it (nothing is stored)"},
    {"settings", "Read and change the stored settings"},
    {"xtxt", "Pack, unpack and check the text tables"},
    {"server", "Run the reference server: score board, ad configuration and static files"},
    {"play", "Play the game: in a window, or headless on the virtual clock with a script"},
    {"scene", "Check scene files or print their object tree"},
};

}  // namespace tarnel::app
