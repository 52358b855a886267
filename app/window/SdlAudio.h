#pragma once

#include <memory>
#include <string>

namespace tarnel {
class AudioOutput;
class AudioService;
}  // namespace tarnel

namespace tarnel::app {

// Opens the default sound device through SDL2 (its audio subsystem, a float stereo stream at
// the service's rate that SDL converts to what the device takes) with a callback that pulls
// the service's mix on SDL's audio thread. nullptr, with the reason in `why`, when there is no
// device (no sound server, no card): the caller keeps the null output. SDL_AUDIODRIVER picks
// a driver as usual ("dummy" plays into nothing at the device's pace).
std::unique_ptr<AudioOutput> OpenSdlAudio(AudioService& audio, std::string& why);

}  // namespace tarnel::app
