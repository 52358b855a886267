#pragma once

#include <filesystem>
#include <optional>

namespace tarnel {

// The per-user data folder: $TARNEL_HOME when set, else $XDG_DATA_HOME/tarnel, else
// ~/.local/share/tarnel. Not created here; the engine creates it when it starts.
std::filesystem::path DefaultDataFolder();

// The folder of the resources loaded by path: $TARNEL_ASSETS when set, else the assets of an
// installed program (ProgramDataFolder), else the source tree's assets/ for programs run from
// the build tree, else the configured install folder's share/tarnel/assets.
std::filesystem::path DefaultAssetsFolder();

// The data an installed program carries: PREFIX/share/tarnel for a program in PREFIX/bin,
// when that folder holds assets/. Found from the program's own location, so an installed tree
// works under whatever prefix it was installed to and without the source tree. None for a
// program that is not installed (run from a build tree).
std::optional<std::filesystem::path> ProgramDataFolder();

}  // namespace tarnel
