/*
 * Turns sound names into voices of a Mixer that the main thread and the output's thread share. A
 * play looks up or decodes the clip, brings the pause state up to date, starts the voice and
 * writes the log. Once the output exists, the mixer is touched only under m_mixLock; the other
 * state has no lock and belongs to the main thread. Each frame the time scale is followed first,
 * then the output is advanced. An output may call Render from there, which takes the lock, so the
 * lock must not be held around that call.
 */
#include <tarnel/platform/audio/AudioService.h>

#include <algorithm>
#include <cmath>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Resources.h>
#include <tarnel/engine/services/SettingsBacklog.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/platform/audio/NullAudioOutput.h>
#include <tarnel/platform/audio/WavReader.h>

namespace tarnel {

namespace {

constexpr const char* kModule = "Audio";

float CleanVolume(float volume) {
  // std::clamp would let NaN through, so it is caught first. Infinity gives 0 as well, not full
  // volume.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// A stored integer; `fallback` when the key is missing or holds another type.
int32_t StoredInt(const SettingsBacklog& settings, std::string_view key, int32_t fallback) {
  const std::optional<SettingValue> value = settings.Get(key);
  const int32_t* number = value ? std::get_if<int32_t>(&*value) : nullptr;
  return number ? *number : fallback;
}

}  // namespace

bool AudioService::ValidName(std::string_view name) {
  // With no dot or slash allowed, a name cannot carry an extension or lead out of the sounds/
  // folder. 64 characters pass, 65 do not.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

AudioService::AudioService(Engine& engine)
    : m_engine(engine), m_settings(engine.Service<SettingsBacklog>()) {
  m_soundOn = StoredInt(m_settings, kSoundKey, 1) != 0;
  // A stored value out of range is pulled in: 250 is read as 100, -5 as 0.
  m_volume = std::clamp(StoredInt(m_settings, kVolumeKey, kMaxVolume), 0, kMaxVolume);
  // No lock is needed yet: the output that could mix on another thread is made only after this.
  m_mixer.SetMasterGain(masterGain());
  m_output = std::make_unique<NullAudioOutput>(*this, kSampleRate);
  engine.AddFrameHook(FramePhase::BeginFrame, [this] { OnFrame(); });
}

AudioService::~AudioService() {
  m_output.reset();
}

float AudioService::masterGain() const {
  // A volume of 50 gives 0.5 * 0.5 = 0.25. The cast keeps the division from being done in whole
  // numbers.
  const float share = static_cast<float>(m_volume) / kMaxVolume;
  return share * share;
}

void AudioService::OnFrame() {
  // Comes before Advance so that a pause holds the voices before this frame's samples are pulled.
  FollowTimeScale();
  if (m_output) m_output->Advance(m_engine.time().realDeltaTime);
}

void AudioService::FollowTimeScale() {
  const bool stopped = m_engine.time().timeScale <= 0;
  // Acts only on a change. Calling Hold on every paused frame would also silence sounds started
  // during the pause.
  if (stopped == m_paused) return;
  m_paused = stopped;
  std::lock_guard lock(m_mixLock);
  if (stopped)
    m_mixer.Hold();
  else
    m_mixer.Release();
}

std::shared_ptr<const SoundClip> AudioService::Clip(std::string_view name) {
  if (auto found = m_clips.find(name); found != m_clips.end()) return found->second;
  // A name that failed once is not read or logged again, even if its file appears later.
  if (m_unreadable.contains(name)) return nullptr;
  auto unreadable = [&](const std::string& why) {
    Log::Error(kModule, "the sound '{}' cannot be played: {}", name, why);
    m_unreadable.emplace(name);
    return nullptr;
  };
  if (!ValidName(name)) return unreadable("a sound's name is letters, digits, '_' and '-'");
  Result<ResourceBytes> bytes =
      m_engine.Service<Resources>().LoadBytes("sounds/" + std::string(name));
  if (!bytes) return unreadable(bytes.error().message);
  Result<WavSound> wav = DecodeWav(bytes->bytes);
  if (!wav) return unreadable(bytes->file.string() + ": " + wav.error().message);
  // The mixer adds frames one for one without converting rates, so the clip is made for the
  // mixer's rate.
  auto clip = std::make_shared<const SoundClip>(MakeClip(std::string(name), *wav, kSampleRate));
  // Mixer::Play starts nothing for an empty clip. Refusing it here lets PlaySound return true
  // without checking the voice.
  if (clip->frames() == 0) return unreadable(bytes->file.string() + " holds no samples");
  m_clips.emplace(std::string(name), clip);
  return clip;
}

bool AudioService::PlaySound(std::string_view name, float volume) {
  if (!m_soundOn) return false;
  // Done before the lock is taken, so that reading and decoding a file does not keep the output's
  // thread waiting.
  std::shared_ptr<const SoundClip> clip = Clip(name);
  if (!clip) return false;
  // A sound that a pause's own frame starts must not be held with the voices before it.
  FollowTimeScale();
  volume = CleanVolume(volume);
  {
    std::lock_guard lock(m_mixLock);
    m_mixer.Play(std::move(clip), volume, false);
  }
  m_log.Add(m_engine.time().realTimeSinceStartUp, name, false, volume);
  return true;
}

bool AudioService::PlayMusic(std::string_view name, float volume) {
  volume = CleanVolume(volume);
  if (name == m_music && musicPlaying()) {
    m_musicVolume = volume;
    std::lock_guard lock(m_mixLock);
    m_mixer.SetGain(m_musicVoice, volume);
    return true;
  }
  StopMusic();
  // Set before StartMusic, which reads both members, and kept even if the sound is off, so that
  // SetSoundOn can start the music later.
  m_music = std::string(name);
  m_musicVolume = volume;
  StartMusic();
  return musicPlaying();
}

void AudioService::StartMusic() {
  if (!m_soundOn || m_music.empty()) return;
  std::shared_ptr<const SoundClip> clip = Clip(m_music);
  if (!clip) return;
  FollowTimeScale();
  {
    std::lock_guard lock(m_mixLock);
    m_musicVoice = m_mixer.Play(std::move(clip), m_musicVolume, true);
  }
  m_log.Add(m_engine.time().realTimeSinceStartUp, m_music, true, m_musicVolume);
}

void AudioService::StopMusic() {
  m_music.clear();
  // Voice ids start at 1, so 0 stands for no music voice.
  if (m_musicVoice == 0) return;
  std::lock_guard lock(m_mixLock);
  m_mixer.Stop(m_musicVoice);
  m_musicVoice = 0;
}

bool AudioService::musicPlaying() const {
  if (m_musicVoice == 0) return false;
  std::lock_guard lock(m_mixLock);
  return m_mixer.playing(m_musicVoice);
}

Result<void> AudioService::SetSoundOn(bool on) {
  if (on != m_soundOn) {
    // Must change before StartMusic, which returns at once while the sound is off. Switching off
    // keeps m_music but drops its voice, so switching on plays the music from its beginning.
    m_soundOn = on;
    if (on) {
      StartMusic();
    } else {
      std::lock_guard lock(m_mixLock);
      m_mixer.StopAll();
      m_musicVoice = 0;
    }
  }
  return m_settings.Write({{std::string(kSoundKey), int32_t{on ? 1 : 0}}});
}

Result<void> AudioService::SetVolume(int volume) {
  m_volume = std::clamp(volume, 0, kMaxVolume);
  {
    std::lock_guard lock(m_mixLock);
    m_mixer.SetMasterGain(masterGain());
  }
  return m_settings.Write({{std::string(kVolumeKey), int32_t{m_volume}}});
}

size_t AudioService::voiceCount() const {
  std::lock_guard lock(m_mixLock);
  return m_mixer.voiceCount();
}

void AudioService::UseOutput(std::unique_ptr<AudioOutput> output) {
  // Runs without m_mixLock: the old output's destructor may have to wait for a Render call to
  // finish, and that call needs the lock.
  m_output.reset();
  m_output = output ? std::move(output) : std::make_unique<NullAudioOutput>(*this, kSampleRate);
  Log::Info(kModule, "sound goes to the {} output", m_output->name());
}

std::string_view AudioService::outputName() const {
  return m_output ? m_output->name() : std::string_view("none");
}

void AudioService::Render(std::span<float> stereo) {
  // Held for the whole buffer, so a call on the main thread that needs the mixer may wait until
  // this mix is done.
  std::lock_guard lock(m_mixLock);
  m_mixer.Mix(stereo);
}

void AudioService::Render(std::span<int16_t> stereo) {
  std::lock_guard lock(m_mixLock);
  m_mixer.Mix(stereo);
}

}  // namespace tarnel
