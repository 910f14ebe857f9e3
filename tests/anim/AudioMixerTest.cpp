// The mixer alone: summing, ends of clips, loops, replacing the main voice, gain and stealing.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace wf {
namespace {

std::shared_ptr<const AudioClip> Constant(float v, size_t frames) {
  return AudioClip::FromMono("c", std::vector<float>(frames, v));
}

// Left channel of `frames` mixed frames.
std::vector<float> MixLeft(AudioMixer& m, size_t frames) {
  std::vector<float> out(frames * AudioClip::CHANNELS, 99.0f);
  m.Mix(out.data(), frames);
  std::vector<float> left;
  for (size_t i = 0; i < frames; ++i) {
    EXPECT_EQ(out[i * 2], out[i * 2 + 1]);  // mono clips land on both channels
    left.push_back(out[i * 2]);
  }
  return left;
}

// The audio thread never frees a clip: one whose voice ends (or is stopped) there is released on
// the game thread, once no mix can still be reading it.
TEST(AudioMixerTest, ClipsAreReleasedOnTheGameThreadOnly) {
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "ended");
    AudioMixer m;
    std::thread::id freedOn;
    auto* raw = new AudioClip("c", std::vector<float>(8, 0.25f));
    m.Play(1,
           std::shared_ptr<const AudioClip>(raw,
                                            [&](const AudioClip* c) {
                                              freedOn = std::this_thread::get_id();
                                              delete c;
                                            }),
           1, false, false);  // the mixer holds the only reference
    if (stopped) m.Stop(1);
    std::thread audio([&] {
      std::vector<float> out(16 * AudioClip::CHANNELS);
      m.Mix(out.data(), 16);  // the voice ends in here
    });
    audio.join();
    m.Collect();
    EXPECT_EQ(freedOn, std::this_thread::get_id());
    EXPECT_EQ(m.voiceCount(), 0u);
  }
}

TEST(AudioMixerTest, VoicesSumAtTheirVolumeAndEndWithTheirClip) {
  AudioMixer m;
  m.Play(1, Constant(0.5f, 3), 0.5f, false, false);
  m.Play(1, Constant(0.5f, 5), 1.0f, false, false);
  EXPECT_EQ(m.voiceCount(), 2u);
  EXPECT_EQ(MixLeft(m, 6), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.5f, 0.5f, 0}));
  EXPECT_EQ(m.voiceCount(), 0u);
  EXPECT_FALSE(m.IsPlaying(1));
}

TEST(AudioMixerTest, LoopingVoiceWrapsUntilStopped) {
  AudioMixer m;
  m.Play(7, AudioClip::FromMono("ramp", {0.1f, 0.2f, 0.3f}), 1, true, true);
  std::vector<float> got = MixLeft(m, 7);
  std::vector<float> want{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
  m.Advance(1000);
  EXPECT_TRUE(m.IsPlaying(7));
  m.Stop(7);
  EXPECT_FALSE(m.IsPlaying(7));
}

TEST(AudioMixerTest, MainVoiceIsReplacedOneShotsOverlap) {
  AudioMixer m;
  m.Play(1, Constant(0.1f, 10), 1, false, true);
  m.Play(1, Constant(0.1f, 10), 1, false, false);
  m.Play(1, Constant(0.2f, 10), 1, false, true);  // cuts the first main voice only
  m.Play(2, Constant(0.4f, 10), 1, false, true);  // another owner's main voice stays
  EXPECT_EQ(m.voiceCount(), 3u);
  EXPECT_NEAR(MixLeft(m, 1)[0], 0.7f, 1e-6);
  m.SetMainVolume(1, 0.5f);
  EXPECT_NEAR(MixLeft(m, 1)[0], 0.1f + 0.1f + 0.4f, 1e-6);
  m.Stop(1);
  EXPECT_NEAR(MixLeft(m, 1)[0], 0.4f, 1e-6);
}

TEST(AudioMixerTest, ZeroGainIsSilentButTimeRunsAndLoudSumsClamp) {
  AudioMixer m;
  m.Play(1, Constant(0.9f, 4), 1, false, false);
  m.Play(1, Constant(0.9f, 4), 1, false, false);
  EXPECT_FLOAT_EQ(MixLeft(m, 1)[0], 1.0f);
  m.SetMasterGain(0);
  EXPECT_EQ(MixLeft(m, 2), (std::vector<float>{0, 0}));
  m.SetMasterGain(1);
  EXPECT_EQ(m.voiceCount(), 2u);
  m.Advance(1);
  EXPECT_EQ(m.voiceCount(), 0u);  // muted frames counted: the clips ended on time
}

TEST(AudioMixerTest, FullMixerStealsTheOldestOneShotNotAMainVoice) {
  AudioMixer m;
  m.Play(100, Constant(0.01f, 50), 1, true, true);
  for (AudioMixer::Owner o = 1; o < AudioMixer::MAX_VOICES; ++o) m.Play(o, Constant(0.01f, 50), 1, false, false);
  ASSERT_EQ(m.voiceCount(), AudioMixer::MAX_VOICES);
  m.Play(999, Constant(0.01f, 50), 1, false, false);
  EXPECT_EQ(m.voiceCount(), AudioMixer::MAX_VOICES);
  EXPECT_TRUE(m.IsPlaying(100));
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_TRUE(m.IsPlaying(2));
  EXPECT_TRUE(m.IsPlaying(999));
}

}  // namespace
}  // namespace wf
