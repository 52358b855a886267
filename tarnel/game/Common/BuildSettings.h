#pragma once

// The build settings live in the engine; the game's code names them without the namespace.
#include <tarnel/base/BuildSettings.h>

namespace tarnel::game {

using tarnel::BuildSettings;
using tarnel::BuildSettingsError;

}  // namespace tarnel::game
