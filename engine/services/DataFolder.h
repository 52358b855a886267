#pragma once

#include <filesystem>

namespace tarnel {

// The per-user data folder: $TARNEL_HOME when set, else $XDG_DATA_HOME/tarnel, else
// ~/.local/share/tarnel. Not created here; the engine creates it when it starts.
std::filesystem::path DefaultDataFolder();

// The folder of the resources loaded by path: $TARNEL_ASSETS when set, else the source tree's
// assets/ for programs run from the build tree, else the installed share/tarnel/assets.
std::filesystem::path DefaultAssetsFolder();

}  // namespace tarnel
