#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/platform/audio/AudioOutput.h>
#include <tarnel/platform/audio/Mixer.h>
#include <tarnel/platform/audio/SoundLog.h>

namespace tarnel {

class Engine;
class SettingsBacklog;

// The game's sound: effects and one music loop, played by name, mixed (Mixer) and handed to an
// output. An engine service (`engine.Service<AudioService>()`).
//
// Sounds are WAV files under the assets' sounds/ folder, named without the extension
// ("tap" is sounds/tap.wav); each is read once, when first played. A sound that cannot be read
// is logged once and stays silent; the game goes on.
//
// The player's choices are stored settings, read when the service is made and written (and
// applied) at once by SetSoundOn and SetVolume, through the settings backlog, so a write a
// full disk refuses is not lost: "sound" (1 on, 0 off; on when not stored) and
// "volume" (0..100, 100 when not stored). The master gain is (volume / 100)², so equal steps of
// the volume sound like equal steps. With the sound off nothing is started and the music
// stops; the music asked for is remembered and starts again when the sound is switched on.
//
// Game time stopping (a time scale of 0, as the run's pause sets it) holds every voice
// playing at that moment: they neither sound nor advance until game time runs again. Sounds
// started while it is stopped play (a tap on the pause screen is heard).
//
// Every sound started is written to the sound log (log()). Until a host gives it a device
// (UseOutput), the mix goes to the null output, which pulls as many frames as the engine's
// real clock advanced each frame and drops them: on the headless virtual clock sounds take
// exactly as long as they would on a device.
class AudioService {
 public:
  static constexpr std::string_view kSoundKey = "sound";
  static constexpr std::string_view kVolumeKey = "volume";
  static constexpr int kSampleRate = 44100;
  static constexpr int kMaxVolume = 100;

  explicit AudioService(Engine& engine);
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // Plays the effect once at `volume` (0..1). False when nothing started: the sound is off
  // or the sound cannot be read.
  bool PlaySound(std::string_view name, float volume = 1);
  // Loops `name` as the music, replacing other music; the same music already playing goes on
  // at the new volume. False when nothing started (off: remembered; or unreadable).
  bool PlayMusic(std::string_view name, float volume = 1);
  void StopMusic();
  // The music asked for ("" for none), and whether it sounds now.
  const std::string& music() const { return m_music; }
  bool musicPlaying() const;

  bool soundOn() const { return m_soundOn; }
  // Stores and applies the switch. A store that refuses the write (a full disk) is returned
  // as a failure; the switch applies anyway and the write is tried again (SettingsBacklog).
  Result<void> SetSoundOn(bool on);
  int volume() const { return m_volume; }
  // 0..100 (clamped); stored and applied as SetSoundOn is.
  Result<void> SetVolume(int volume);
  float masterGain() const;

  bool paused() const { return m_paused; }
  size_t voiceCount() const;
  const SoundLog& log() const { return m_log; }

  // Gives the mix to `output` (nullptr: the null output again); the previous output is
  // destroyed first, so it has stopped pulling before the new one starts.
  void UseOutput(std::unique_ptr<AudioOutput> output);
  std::string_view outputName() const;

  // The next frames of the mix, for the output (any thread).
  void Render(std::span<float> stereo);
  void Render(std::span<int16_t> stereo);

  // Whether `name` can name a sound: letters, digits, '_' and '-' (a file name under sounds/).
  static bool ValidName(std::string_view name);

  // The sound `name`, read on first use; nullptr when it cannot be read (logged once).
  std::shared_ptr<const SoundClip> Clip(std::string_view name);

 private:
  void OnFrame();
  // Holds or releases the voices when game time stopped or started again.
  void FollowTimeScale();
  void StartMusic();

  Engine& m_engine;
  SettingsBacklog& m_settings;
  bool m_soundOn = true;
  int m_volume = kMaxVolume;
  bool m_paused = false;
  std::string m_music;
  float m_musicVolume = 1;
  Mixer::VoiceId m_musicVoice = 0;
  SoundLog m_log;
  std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> m_clips;
  std::set<std::string, std::less<>> m_unreadable;
  mutable std::mutex m_mixLock;  // the mixer is touched by the output's thread too
  Mixer m_mixer{kSampleRate};
  // Last: destroyed first, so it stops pulling before the mixer goes.
  std::unique_ptr<AudioOutput> m_output;
};

}  // namespace tarnel
