#include "app/window/SdlAudio.h"

#include <SDL.h>

#include <span>
#include <string_view>

#include <tarnel/platform/audio/AudioOutput.h>
#include <tarnel/platform/audio/AudioService.h>

namespace tarnel::app {

namespace {

// About 23 ms a callback at 44.1 kHz: short enough that a tap is heard with its touch.
constexpr Uint16 kBufferFrames = 1024;

// The audio subsystem (counted by SDL: the window's own SDL_Quit comes after this goes).
struct SdlAudioSubsystem {
  SdlAudioSubsystem() : ok(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
  ~SdlAudioSubsystem() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioSubsystem(const SdlAudioSubsystem&) = delete;
  SdlAudioSubsystem& operator=(const SdlAudioSubsystem&) = delete;
  bool ok;
};

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput(AudioService& audio, std::string& why) : m_audio(audio) {
    if (!m_subsystem.ok) {
      why = SDL_GetError();
      return;
    }
    SDL_AudioSpec want{};
    want.freq = AudioService::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our stream to whatever the device takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
      why = SDL_GetError();
      return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_name = std::string("SDL (") + (driver ? driver : "?") + ")";
    SDL_PauseAudioDevice(m_device, 0);
  }
  ~SdlAudioOutput() override {
    // Waits for a callback in progress: nothing pulls once this returns.
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
  }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool opened() const { return m_device != 0; }
  std::string_view name() const override { return m_name; }

 private:
  static void SDLCALL Pull(void* self, Uint8* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    output->m_audio.Render(std::span<float>(reinterpret_cast<float*>(stream),
                                            static_cast<size_t>(length) / sizeof(float)));
  }

  AudioService& m_audio;
  SdlAudioSubsystem m_subsystem;
  SDL_AudioDeviceID m_device = 0;
  std::string m_name;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudio(AudioService& audio, std::string& why) {
  auto output = std::make_unique<SdlAudioOutput>(audio, why);
  if (!output->opened()) return nullptr;
  return output;
}

}  // namespace tarnel::app
