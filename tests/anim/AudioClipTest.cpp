// Clips on disk: the generated set, WAV conversion, broken files, and lookup by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "AnimTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Assets.h"

namespace wf {
namespace {

// A minimal PCM WAV: 8-bit unsigned samples (interleaved when stereo).
std::string Wav8(int rate, int channels, const std::vector<uint8_t>& samples) {
  // WAV numbers are stored lowest byte first, so the bytes are written by shifting, whatever the
  // byte order of the machine.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(samples.begin(), samples.end());
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples. With one byte per sample, a frame takes as many
  // bytes as there are channels.
  return "RIFF" + u32(uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(uint16_t(channels)) +
         u32(uint32_t(rate)) + u32(uint32_t(rate * channels)) + u16(uint16_t(channels)) + u16(8) + "data" +
         u32(uint32_t(data.size())) + data;
}

// Goes through the samples of both channels, as they are interleaved. A clip without frames gives
// 0.
float Peak(const AudioClip& c) {
  float p = 0;
  for (size_t i = 0; i < c.frames() * AudioClip::CHANNELS; ++i) p = std::max(p, std::fabs(c.data()[i]));
  return p;
}

TEST(AudioClipTest, GeneratedClipsAreAllThereAndAudible) {
  const char* names[] = {"shot",      "catch",  "release", "wind",   "impact", "impactSmall",
                         "explosion", "voice1", "voice2",  "voice3", "button"};
  for (const char* n : names) {
    std::string error;
    auto clip = AudioClip::LoadWav(AudioClip::GeneratedFolder() + "/" + n + ".wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), n);
    EXPECT_GT(clip->length(), 0.03f) << n;
    EXPECT_LT(clip->length(), 2.0f) << n;
    EXPECT_GT(Peak(*clip), 0.5f) << n;
    EXPECT_LE(Peak(*clip), 1.0f) << n;
  }
}

TEST(AudioClipTest, OtherWavFormatsAreConvertedToTheMixerFormat) {
  test::TempAssets dir("wav");
  // Half a second of stereo at half the mixer's rate: a loud left, a silent right.
  std::vector<uint8_t> s;
  // A quarter of SAMPLE_RATE in frames, played at half that rate, lasts 0.5 s. Unsigned 8-bit
  // samples are centred on 128, so 255 is nearly full scale and 128 is silence.
  for (int i = 0; i < AudioClip::SAMPLE_RATE / 4; ++i) {
    s.push_back(255);
    s.push_back(128);
  }
  dir.Write("half.wav", Wav8(AudioClip::SAMPLE_RATE / 2, 2, s));
  std::string error;
  auto clip = AudioClip::LoadWav(dir.path("half.wav").string(), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  // Sampling in the middle keeps clear of whatever resampling does at the ends. Index mid * 2 is
  // the left channel and the next one the right.
  size_t mid = clip->frames() / 2;
  EXPECT_GT(clip->data()[mid * 2], 0.9f);
  EXPECT_NEAR(clip->data()[mid * 2 + 1], 0.0f, 0.01f);
}

TEST(AudioClipTest, BrokenOrMissingFileIsAnErrorNamingIt) {
  test::TempAssets dir("wav");
  dir.Write("broken.wav", "RIFF....WAVEjunk");
  for (const char* f : {"broken.wav", "absent.wav"}) {
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(dir.path(f).string(), error));
    EXPECT_NE(error.find(f), std::string::npos) << error;
  }
}

TEST(AudioClipTest, AssetFolderClipsComeBeforeGeneratedOnesAndBadFilesAreReported) {
  test::TempAssets dir("assets");
  // At the mixer's rate 441 samples last 0.01 s, shorter than the 0.03 s each generated clip must
  // exceed, so the length tells which "shot" was found.
  dir.Write("audio/shot.wav", Wav8(AudioClip::SAMPLE_RATE, 1, std::vector<uint8_t>(441, 200)));
  dir.Write("audio/bad.wav", "not a wav");
  AssetDatabase db(dir.root());
  auto errors = AudioClip::AddAll(db);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad.wav"), std::string::npos);

  auto shot = db.Find<AudioClip>("shot");
  ASSERT_TRUE(shot);
  EXPECT_NEAR(shot->length(), 0.01f, 1e-4);  // ours, not the generated one
  EXPECT_TRUE(db.Find<AudioClip>("explosion"));

  AudioSystem audio(true);
  // Comparing the pointers shows that the database's own clip is returned, not a second copy
  // loaded from disk.
  EXPECT_EQ(audio.FindClip("shot", &db), shot);
  EXPECT_TRUE(audio.FindClip("voice2"));
}

TEST(AudioClipTest, ClipNamesNeverReachOutsideTheClipFolders) {
  test::TempAssets dir("assets");
  dir.Write("secret.wav", Wav8(AudioClip::SAMPLE_RATE, 1, std::vector<uint8_t>(441, 200)));
  // Makes the audio folder exist, so that "../secret" would lead from it to a real, readable WAV.
  // The lookup must then fail because of the name, not for want of a file.
  dir.Write("audio/.keep", "");
  AssetDatabase db(dir.root());
  AudioSystem audio(true);
  EXPECT_FALSE(audio.FindClip("../secret", &db));
  EXPECT_FALSE(audio.FindClip("/tmp/secret", &db));
  EXPECT_FALSE(audio.FindClip("", &db));
}

}  // namespace
}  // namespace wf
