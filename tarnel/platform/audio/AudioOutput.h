#pragma once

#include <string_view>

namespace tarnel {

// Where the audio service's mix goes: a sound device, or nothing. An output pulls the mix
// with AudioService::Render, on whatever thread its device calls back on; the service owns it
// (AudioService::UseOutput) and destroys it before itself, and an output stops calling Render
// before its destructor returns.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // For log lines and tests: "null", "SDL (pulseaudio)".
  virtual std::string_view name() const = 0;

  // Once per engine frame on the main thread, with the frame's real seconds. An output whose
  // device calls back by itself does nothing here.
  virtual void Advance(double realSeconds) { (void)realSeconds; }
};

}  // namespace tarnel
