#pragma once

#include <iosfwd>

#include "app/play/PlaySession.h"

namespace tarnel::app {

// Frames a headless session without a script and without a frame count runs: 10 s of game.
inline constexpr int kDefaultHeadlessSeconds = 10;

// `tarnel play --headless`: the game on the virtual clock, as fast as it can run, driven by
// the script when one is given. Reports on `out` (where captures went) and `err` (each script
// error or failure as "FILE:LINE: ..."). Exit status 0 when the script passed (or there was
// none and the frames ran or the game quit), 1 otherwise.
int RunHeadless(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tarnel::app
