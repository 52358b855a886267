/*
 * Checks the sample arithmetic of the mixer by comparing its output with values worked out by
 * hand. Clips are handed over as voices, and each Mix call fills one stereo buffer from all voices
 * that sound, moves them on and drops those that have ended. Consecutive calls therefore continue
 * the same sounds. The clips are a few samples long, so one buffer can run past their end.
 */
#include <tarnel/platform/audio/Mixer.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <tarnel/platform/audio/WavReader.h>

namespace tarnel {
namespace {

// Samples of a two-channel clip are left and right in turn, so four values make two frames.
std::shared_ptr<const SoundClip> Clip(int channels, std::vector<float> samples) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = "test";
  clip->channels = channels;
  clip->samples = std::move(samples);
  return clip;
}

// The buffer starts out full of 99, so a place the mixer leaves unwritten, or adds to instead of
// overwriting, shows up in the result.
std::vector<float> Mix(Mixer& mixer, size_t frames) {
  std::vector<float> out(2 * frames, 99.0f);
  mixer.Mix(std::span<float>(out));
  return out;
}

TEST(Mixer, SumsVoicesWithTheirGainsAndAMonoClipOnBothChannels) {
  Mixer mixer(44100);
  mixer.Play(Clip(1, {0.1f, 0.2f}), 1.0f, false);
  mixer.Play(Clip(2, {0.25f, -0.25f, 0.5f, -0.5f}), 0.5f, false);
  const std::vector<float> out = Mix(mixer, 3);
  // In the first frame the mono 0.1 goes to both sides and the stereo clip adds 0.25 x 0.5 = 0.125
  // on the left and takes as much off on the right. The third frame is past both clips and must be
  // silent.
  const std::vector<float> expected = {0.1f + 0.125f, 0.1f - 0.125f, 0.2f + 0.25f,
                                       0.2f - 0.25f,  0.0f,          0.0f};
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(mixer.voiceCount(), 0u) << "both clips ended";
}

TEST(Mixer, MasterGainScalesTheSum) {
  Mixer mixer(44100);
  mixer.SetMasterGain(0.5f);
  mixer.Play(Clip(1, {0.4f}), 0.5f, false);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.1f);
}

TEST(Mixer, ClipsTheSumInsteadOfWrapping) {
  Mixer mixer(44100);
  // Three voices sum to 1.5 and 2.7, both limited to 1. The limits are even on both sides, so the
  // lowest value is -32767 and not -32768.
  for (int i = 0; i < 3; ++i) mixer.Play(Clip(2, {0.5f, -0.5f, 0.9f, -0.9f}), 1.0f, false);
  std::vector<int16_t> ints(4);
  mixer.Mix(std::span<int16_t>(ints));
  EXPECT_EQ(ints, (std::vector<int16_t>{32767, -32767, 32767, -32767}));

  mixer.Play(Clip(1, {0.7f}), 1.0f, false);
  mixer.Play(Clip(1, {0.7f}), 1.0f, false);
  EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{1.0f, 1.0f}));
}

TEST(Mixer, Int16OutputRoundsTheFloatMix) {
  Mixer mixer(44100);
  mixer.Play(Clip(2, {0.5f, -0.25f}), 1.0f, false);
  std::vector<int16_t> ints(2);
  mixer.Mix(std::span<int16_t>(ints));
  // 0.5 x 32767 = 16383.5 rounds to 16384, and -0.25 x 32767 = -8191.75 rounds to -8192.
  EXPECT_EQ(ints, (std::vector<int16_t>{16384, -8192}));
}

TEST(Mixer, ALoopGoesOnFromItsStartInsideOneBuffer) {
  Mixer mixer(44100);
  const Mixer::VoiceId music = mixer.Play(Clip(1, {0.1f, 0.2f, 0.3f}), 1.0f, true);
  // Seven frames are two rounds of the three samples and one more, so the next buffer has to begin
  // with 0.2.
  const std::vector<float> out = Mix(mixer, 7);
  const std::vector<float> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12]};
  EXPECT_EQ(left, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
  EXPECT_TRUE(mixer.playing(music));
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.2f) << "the next buffer takes up where this one ended";
  mixer.Stop(music);
  EXPECT_FALSE(mixer.playing(music));
  EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{0, 0}));
}

TEST(Mixer, HeldVoicesNeitherSoundNorAdvanceAndLaterOnesPlay) {
  Mixer mixer(44100);
  mixer.Play(Clip(1, {0.1f, 0.2f}), 1.0f, false);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.1f);
  // Hold takes in only the voices that exist now, so a menu can still make sounds while the game's
  // own are held.
  mixer.Hold();
  mixer.Play(Clip(1, {0.5f}), 1.0f, false);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f) << "a sound started while held plays";
  EXPECT_EQ(Mix(mixer, 2), (std::vector<float>(4, 0.0f)));
  mixer.Release();
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.2f) << "the held voice goes on where it stopped";
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(Mixer, GainsAreNeverNegativeOrNotANumber) {
  Mixer mixer(44100);
  // The clip has three frames, one for each Mix below. Negative and NaN gains count as 0, but a
  // gain above 1 is allowed: 0.5 x 2 = 1.
  const Mixer::VoiceId voice = mixer.Play(Clip(1, {0.5f, 0.5f, 0.5f}), -1.0f, false);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f);
  mixer.SetGain(voice, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f);
  mixer.SetGain(voice, 2.0f);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 1.0f);
}

TEST(Mixer, TooManyVoicesDropTheOldestEffectNotTheMusic) {
  Mixer mixer(44100);
  const Mixer::VoiceId music = mixer.Play(Clip(1, {0.0f, 0.0f}), 1.0f, true);
  const Mixer::VoiceId first = mixer.Play(Clip(1, {0.0f, 0.0f}), 1.0f, false);
  // The loop starts at 2 because the music and the first effect already take two places, so the
  // mixer is exactly full afterwards.
  for (size_t i = 2; i < Mixer::kMaxVoices; ++i) mixer.Play(Clip(1, {0.0f}), 1.0f, false);
  EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
  const Mixer::VoiceId last = mixer.Play(Clip(1, {0.0f}), 1.0f, false);
  EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
  // The music is older than the effect that was dropped, but a looping voice is passed over.
  EXPECT_TRUE(mixer.playing(music));
  EXPECT_FALSE(mixer.playing(first));
  EXPECT_TRUE(mixer.playing(last));
  EXPECT_EQ(mixer.Play(Clip(1, {}), 1.0f, false), 0u) << "an empty clip starts nothing";
}

TEST(SoundClip, ResamplesTo44100ByInterpolating) {
  WavSound wav;
  wav.sampleRate = 22050;
  wav.channels = 1;
  wav.samples = {0, 16384, -16384};
  const SoundClip clip = MakeClip("x", wav, 44100);
  // Doubling the rate puts one new sample between each pair and none after the last: 2 x 3 - 1 =
  // 5. 16384 becomes 0.5, and the new samples are the midpoints 0.25 and 0.
  ASSERT_EQ(clip.frames(), 5u);
  EXPECT_EQ(clip.samples, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.0f, -0.5f}));
}

}  // namespace
}  // namespace tarnel
