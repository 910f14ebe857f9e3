// Audio sources in a world with a silent audio system: what plays, for how long, what stops it.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// One frame step in seconds, used both to size the clips and to advance the world, so a clip of n
// frames lasts about n calls of world.Frame.
constexpr float DT = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : audio(world.AddSystem<AudioSystem>(true)) {}
  // A clip lasting the given number of frames of the test loop.
  static AssetRef<AudioClip> ClipOfFrames(const std::string& name, int loopFrames) {
    // The cast drops a fraction of a sample, so a clip's end can fall slightly off its nominal
    // frame. Tests therefore check a frame before and a frame after it.
    size_t samples = size_t(loopFrames * DT * AudioClip::SAMPLE_RATE);
    return AssetRef<AudioClip>(AudioClip::FromMono(name, std::vector<float>(samples, 0.1f)), name);
  }
  // The default argument leaves the source without a clip, which is enough for tests that pass
  // their own clip to PlayOneShot.
  AudioSource* MakeSource(AssetRef<AudioClip> clip = {}) {
    auto* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(DT);
  }

  // Must stay declared before audio: members are initialised in this order, and audio is bound to
  // a system that world creates.
  World world;
  AudioSystem& audio;
};

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthAndIsCounted) {
  EXPECT_TRUE(audio.silent());
  AudioSource* s = MakeSource();
  auto shot = ClipOfFrames("shot", 10);
  s->PlayOneShot(shot, 0.8f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio.PlayCount("shot"), 1);
  Frames(9);
  EXPECT_TRUE(s->isPlaying());
  // Eleven frames in total, one past the nominal ten, so rounding cannot decide the result.
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.playCount(), 1);
}

TEST_F(AudioSourceTest, PlayCutsItsOwnClipOneShotsOverlapStopEndsAll) {
  AudioSource* s = MakeSource(ClipOfFrames("drive", 30));
  s->Play();
  s->Play();
  EXPECT_EQ(audio.voiceCount(), 1u);
  s->PlayOneShot(ClipOfFrames("switch", 30));
  s->PlayOneShot(ClipOfFrames("switch", 30));
  EXPECT_EQ(audio.voiceCount(), 3u);
  // Both Play calls count although the second replaced the first one's voice: the count is of
  // starts, not of voices sounding.
  EXPECT_EQ(audio.PlayCount("drive"), 2);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, LoopingClipRunsUntilStopped) {
  AudioSource* s = MakeSource(ClipOfFrames("wind", 5));
  s->SetLoop(true);
  s->Play();
  // Fifty frames are ten lengths of this five-frame clip.
  Frames(50);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
  GameObject* o = world.CreateObject("barrel");
  // Deactivated before the component is added, so that the clip and the flag are already set when
  // activation comes.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(ClipOfFrames("explosion", 30));
  s->SetPlayOnAwake(true);
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // An inactive source does not start anything.
  s->PlayOneShot(ClipOfFrames("explosion", 30));
  EXPECT_FALSE(s->isPlaying());
  // The single count comes from the activation; the refused one-shot adds none.
  EXPECT_EQ(audio.PlayCount("explosion"), 1);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsSounds) {
  AudioSource* s = MakeSource(ClipOfFrames("voice", 30));
  s->Play();
  world.Destroy(&s->gameObject());
  // The clip has 29 frames left after this one, so only the destruction can explain the missing
  // voice.
  Frames(1);
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsVoicesMuteLetsThemRun) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(ClipOfFrames("impact", 5));
  audio.SetPaused(true);
  // Four times the clip's length: a voice that kept running would have ended.
  Frames(20);
  EXPECT_TRUE(s->isPlaying());
  audio.SetPaused(false);
  audio.SetMuted(true);
  // The whole clip is still to come after the pause, and six frames cover its five. Muted time
  // therefore has to count.
  Frames(6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StateDumpCountsWhatWouldHavePlayed) {
  AudioSource* s = MakeSource(ClipOfFrames("catch", 3));
  // The same clip goes through both ways of playing, so "catch" must reach 2, and "release" brings
  // the total to 3.
  s->PlayOneShot(s->clip());
  s->Play();
  s->PlayOneShot(ClipOfFrames("release", 3));
  StateDump dump;
  audio.Dump(dump);
  const std::string text = dump.ToString();
  EXPECT_NE(text.find("\"plays\":3"), std::string::npos) << text;
  EXPECT_NE(text.find("\"catch\":2"), std::string::npos) << text;
  EXPECT_NE(text.find("\"release\":1"), std::string::npos) << text;
}

TEST(AudioSystemTest, DummyDriverRunsSilentOnFrameTime) {
  // The test entry point selects the dummy driver: no device clock may drive the voices.
  AudioSystem audio(false);
  EXPECT_TRUE(audio.silent());
}

TEST(AudioSourceNoSystemTest, WorldWithoutAudioIgnoresPlays) {
  // No AudioSystem is added here, so every call below, including the final Stop, has to cope
  // without one.
  World world;
  auto* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
  s->SetClip(AssetRef<AudioClip>(AudioClip::FromMono("x", std::vector<float>(100, 0.1f)), "x"));
  s->Play();
  s->PlayOneShot(s->clip());
  EXPECT_FALSE(s->isPlaying());
  s->Stop();
}

}  // namespace
}  // namespace wf
