/*
 * Tests the audio service on a headless engine whose output plays nowhere, so results are read
 * from the log of started sounds, the count of voices and the rendered samples. Stepping the host
 * is what moves the voices on and ends them. The sound switch and the volume live in the settings
 * store, and tests restart the host on the same data folder to see them kept. The last tests reach
 * the service through state machine actions and through clicks on UI objects.
 */
#include <tarnel/platform/audio/AudioService.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Toggle.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/audio/ClickSound.h>
#include <tarnel/platform/audio/SoundToggle.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/fsm/actions/SoundActions.h>
#include "tests/platform/audio/WavBytes.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;

// The shipped sounds, on the headless virtual clock at 60 frames a second.
class AudioServiceTest : public ::testing::Test {
 protected:
  // Every host of a test gets the same data folder, so a second one starts with the settings the
  // first one stored.
  std::unique_ptr<HeadlessHost> NewHost() {
    return std::make_unique<HeadlessHost>(EngineOptions{.dataFolder = m_temp.Path() / "data"});
  }
  // Names of the sounds in the order they started, with music marked by a prefix. Refused sounds
  // are not in the log, and sounds that have ended stay in it.
  std::vector<std::string> Started(const AudioService& audio) const {
    std::vector<std::string> names;
    for (const SoundStart& s : audio.log().entries())
      names.push_back((s.music ? "music:" : "") + s.name);
    return names;
  }

  // The order of these members matters: the host needs the folder, and the two references need the
  // host. Once a test resets m_host, m_engine and m_audio refer to destroyed objects and must not
  // be used.
  test::TempDir m_temp{"tarnel-audio"};
  std::unique_ptr<HeadlessHost> m_host = NewHost();
  Engine& m_engine = m_host->engine();
  AudioService& m_audio = m_engine.Service<AudioService>();
};

TEST_F(AudioServiceTest, AnEffectIsLoggedAndEndsOnTheVirtualClock) {
  EXPECT_EQ(m_audio.outputName(), "null");
  m_host->RunFor(0.5);
  ASSERT_TRUE(m_audio.PlaySound("tap", 0.5f));
  ASSERT_EQ(m_audio.log().entries().size(), 1u);
  const SoundStart& start = m_audio.log().entries().front();
  EXPECT_EQ(start.name, "tap");
  EXPECT_FALSE(start.music);
  EXPECT_FLOAT_EQ(start.volume, 0.5f);
  EXPECT_NEAR(start.time, 0.5, 1e-9);
  EXPECT_EQ(m_audio.voiceCount(), 1u);
  // The tap is 45 ms long: three frames play it out.
  m_host->StepFrames(2);
  // Two frames are 33.3 ms, short of the 45 ms; the third reaches 50 ms.
  EXPECT_EQ(m_audio.voiceCount(), 1u);
  m_host->StepFrames(1);
  EXPECT_EQ(m_audio.voiceCount(), 0u);
}

TEST_F(AudioServiceTest, TheMixIsTheClipAtItsVolumeTimesTheMasterGain) {
  // The gain is the square of the volume: 50 of 100 gives 0.5 x 0.5 = 0.25. With the effect's own
  // 0.8, each sample comes out at 0.2 of the clip's value.
  ASSERT_TRUE(m_audio.SetVolume(50));
  EXPECT_FLOAT_EQ(m_audio.masterGain(), 0.25f);
  ASSERT_TRUE(m_audio.PlaySound("hit", 0.8f));
  std::vector<float> out(2 * 256);
  m_audio.Render(std::span<float>(out));
  const std::shared_ptr<const SoundClip> clip = m_audio.Clip("hit");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->channels, 1);
  // The output holds left and right in turn, and a mono clip goes to both, so frame i is at 2i and
  // 2i + 1.
  for (size_t i = 0; i < 256; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], clip->samples[i] * 0.8f * 0.25f) << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], out[2 * i]) << i;
  }
}

TEST_F(AudioServiceTest, MusicLoopsAndTheSameMusicGoesOn) {
  ASSERT_TRUE(m_audio.PlayMusic("music"));
  // Two full loops end at 12.8 s, so at 15 s the music is 2.2 s into its third.
  m_host->RunFor(15);  // the loop is 6.4 s
  EXPECT_TRUE(m_audio.musicPlaying());
  EXPECT_TRUE(m_audio.PlayMusic("music", 0.5f));
  // Asking for the music that already plays succeeds but starts nothing, so the log still has one
  // entry.
  EXPECT_EQ(Started(m_audio), (std::vector<std::string>{"music:music"}));
  EXPECT_TRUE(m_audio.PlayMusic("near_miss"));
  EXPECT_EQ(m_audio.voiceCount(), 1u) << "other music replaces the loop";
  m_audio.StopMusic();
  EXPECT_FALSE(m_audio.musicPlaying());
  EXPECT_EQ(m_audio.music(), "");
  EXPECT_EQ(m_audio.voiceCount(), 0u);
}

TEST_F(AudioServiceTest, TheSwitchIsStoredAppliedAtOnceAndRemembersTheMusic) {
  ASSERT_TRUE(m_audio.PlayMusic("music"));
  ASSERT_TRUE(m_audio.PlaySound("new_best"));
  // Switching off ends the music and the effect at once instead of muting them. The name of the
  // music is kept, so that switching on can start it again.
  ASSERT_TRUE(m_audio.SetSoundOn(false));
  EXPECT_EQ(m_audio.voiceCount(), 0u);
  EXPECT_FALSE(m_audio.PlaySound("tap"));
  EXPECT_FALSE(m_audio.PlayMusic("music")) << "asked for, but off";
  EXPECT_EQ(m_audio.music(), "music");
  // The fallback of -1 tells a stored "off", which is 0, from a value that was never stored.
  EXPECT_EQ(m_engine.Service<SettingsStore>().GetInt("sound", -1), 0);
  {
    // The first host goes before the second opens the same folder. From here on only the new
    // host's services may be used.
    m_host.reset();
    std::unique_ptr<HeadlessHost> again = NewHost();
    AudioService& audio = again->engine().Service<AudioService>();
    EXPECT_FALSE(audio.soundOn()) << "the next start keeps the choice";
    EXPECT_FALSE(audio.PlayMusic("music")) << "off: remembered, not started";
    EXPECT_EQ(audio.voiceCount(), 0u);
    ASSERT_TRUE(audio.SetSoundOn(true));
    EXPECT_TRUE(audio.musicPlaying()) << "switched on, the music asked for starts";
    // One entry only: the PlayMusic call made while the sound was off was not logged as a start.
    EXPECT_EQ(Started(audio), (std::vector<std::string>{"music:music"}));
    EXPECT_EQ(again->engine().Service<SettingsStore>().GetInt("sound", -1), 1);
  }
}

TEST_F(AudioServiceTest, TheVolumeIsStoredAndClamped) {
  EXPECT_EQ(m_audio.volume(), 100);
  EXPECT_FLOAT_EQ(m_audio.masterGain(), 1.0f);
  // A volume out of range is pulled to the nearest end, 0 or 100, and the call still succeeds.
  ASSERT_TRUE(m_audio.SetVolume(150));
  EXPECT_EQ(m_audio.volume(), 100);
  ASSERT_TRUE(m_audio.SetVolume(30));
  m_host.reset();
  std::unique_ptr<HeadlessHost> again = NewHost();
  AudioService& audio = again->engine().Service<AudioService>();
  EXPECT_EQ(audio.volume(), 30);
  // 0.3 x 0.3 = 0.09, so the restored volume goes through the same square curve.
  EXPECT_FLOAT_EQ(audio.masterGain(), 0.09f);
  ASSERT_TRUE(audio.SetVolume(-5));
  EXPECT_EQ(audio.volume(), 0);
}

TEST_F(AudioServiceTest, StoppedGameTimeHoldsWhatPlaysAndLetsNewSoundsPlay) {
  ASSERT_TRUE(m_audio.PlayMusic("music"));
  ASSERT_TRUE(m_audio.PlaySound("new_best"));  // 0.72 s
  m_host->StepFrames(6);
  Time::SetTimeScale(0);
  // No frame passes between stopping the time and this tap, yet the tap must play while the two
  // earlier sounds are held.
  ASSERT_TRUE(m_audio.PlaySound("tap")) << "a tap in the pause's own frame";
  m_host->RunFor(3);
  EXPECT_TRUE(m_audio.paused());
  EXPECT_EQ(m_audio.voiceCount(), 2u) << "the music and the held effect; the tap played out";
  Time::SetTimeScale(1);
  m_host->RunFor(0.5);
  EXPECT_EQ(m_audio.voiceCount(), 2u) << "0.1 s played before the pause, 0.5 s after";
  // 0.1 + 0.5 + 0.2 = 0.8 s is past the effect's 0.72 s, so now only the music is left.
  m_host->RunFor(0.2);
  EXPECT_EQ(m_audio.voiceCount(), 1u);
  EXPECT_TRUE(m_audio.musicPlaying());
}

// Four kinds of bad sound: a file with a header but no usable content, a missing file, a valid
// file without samples, and a name that is a path. A game may ask for the same sound again and
// again, so each name is reported once only.
TEST(AudioServiceFiles, ASoundThatCannotBeReadIsLoggedOnceAndStaysSilent) {
  test::TempDir temp("tarnel-audio");
  fs::create_directories(temp.Path() / "assets/sounds");
  std::ofstream(temp.Path() / "assets/sounds/broken.wav") << "RIFF0000WAVEjunk";
  const std::vector<uint8_t> empty = test::WavBytes::Pcm16(1, 22050, {});
  std::ofstream(temp.Path() / "assets/sounds/empty.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(empty.data()),
             static_cast<std::streamsize>(empty.size()));
  HeadlessHost host(
      EngineOptions{.dataFolder = temp.Path() / "data", .assetsFolder = temp.Path() / "assets"});
  AudioService& audio = host.engine().Service<AudioService>();
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(audio.PlaySound("broken"));
    EXPECT_FALSE(audio.PlaySound("missing"));
    EXPECT_FALSE(audio.PlaySound("empty"));
    EXPECT_FALSE(audio.PlaySound("../sounds/broken"));
  }
  // The opening quote in the text keeps this count from also taking in '../sounds/broken'.
  EXPECT_EQ(log.Count("the sound 'broken' cannot be played"), 1u);
  EXPECT_EQ(log.Count("the sound 'missing' cannot be played"), 1u);
  EXPECT_EQ(log.Count("the sound 'empty' cannot be played"), 1u);
  EXPECT_EQ(log.Count("the sound '../sounds/broken' cannot be played: a sound's name"), 1u);
  EXPECT_TRUE(audio.log().entries().empty());
  host.RunFor(0.1);  // the game goes on
}

TEST_F(AudioServiceTest, MachineActionsPlayAndStop) {
  auto* machine = m_engine.CreateSceneObject("Jukebox")->AddComponent<fsm::StateMachine>();
  fsm::State& start = machine->AddState("start");
  start.Add<fsm::PlayMusic>().music = "music";
  fsm::PlaySound& pickup = start.Add<fsm::PlaySound>();
  pickup.sound = "pickup";
  pickup.volume = 0.25f;
  // The transition gives its target by name, so the state "quiet" can be added afterwards. Both
  // actions of the first state are done at once, FINISHED follows, and two frames are enough to
  // reach StopMusic.
  start.On("FINISHED", "quiet");
  machine->AddState("quiet").Add<fsm::StopMusic>();
  m_host->StepFrames(2);
  EXPECT_EQ(Started(m_audio), (std::vector<std::string>{"music:music", "pickup"}));
  EXPECT_FLOAT_EQ(m_audio.log().entries().back().volume, 0.25f);
  EXPECT_FALSE(m_audio.musicPlaying());
}

// Makes a 100 x 100 object at an offset from the middle of its parent, with y pointing up, the
// opposite of the pixels that PointerClick takes.
RectTransform* Rect(SceneObject* parent, const std::string& name, Vector2 at) {
  auto* rect = parent->CreateChild(name)->AddComponent<RectTransform>();
  rect->SetSizeDelta({100, 100});
  rect->SetAnchoredPosition(at);
  rect->sceneObject()->AddComponent<Image>();
  return rect;
}

TEST_F(AudioServiceTest, ClicksBelowAClickSoundTapAndTheSoundToggleSwitches) {
  SceneObject* canvas = m_engine.CreateSceneObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* menu = Rect(canvas, "Menu", {0, 0})->sceneObject();
  // One component on the menu serves everything below it. "Elsewhere" hangs on the canvas instead,
  // so clicks on it stay silent.
  menu->AddComponent<ClickSound>()->volume = 0.5f;
  Rect(menu, "Button", {0, 0})->sceneObject()->AddComponent<Button>();
  SceneObject* switchObject = Rect(menu, "Sound", {0, 300})->sceneObject();
  Toggle* toggle = switchObject->AddComponent<Toggle>();
  switchObject->AddComponent<SoundToggle>();
  Rect(canvas, "Elsewhere", {0, -300})->sceneObject()->AddComponent<Button>();
  m_host->StepFrames(2);
  EXPECT_TRUE(toggle->isOn());

  // Screen pixels, y down, of a 720 x 1280 screen: the centre and 300 units up or down.
  UiService& ui = m_engine.Service<UiService>();
  // The first click hits the menu's button. The second, at 640 + 300 = 940, hits "Elsewhere",
  // which adds no tap.
  ui.PointerClick(360, 640);
  ui.PointerClick(360, 940);
  EXPECT_EQ(Started(m_audio), (std::vector<std::string>{"tap"}));
  EXPECT_FLOAT_EQ(m_audio.log().entries().back().volume, 0.5f);

  // The toggle: the sound goes off before its own tap would sound.
  ui.PointerClick(360, 340);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(m_audio.soundOn());
  EXPECT_EQ(m_engine.Service<SettingsStore>().GetInt("sound", -1), 0);
  ui.PointerClick(360, 640);
  EXPECT_EQ(m_audio.log().entries().size(), 1u) << "no tap while the sound is off";
  // Back on: the toggle's own tap is the first sound.
  ui.PointerClick(360, 340);
  EXPECT_TRUE(m_audio.soundOn());
  EXPECT_EQ(Started(m_audio), (std::vector<std::string>{"tap", "tap"}));
}

}  // namespace
}  // namespace tarnel
