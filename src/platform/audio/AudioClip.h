// AudioClip: the "audioClip" asset, one sound held in the mixer's format (interleaved stereo
// float at 44.1 kHz). Clips are WAV files found by name in <assets>/audio/, then in the folder
// the build's clip generator writes; any WAV that SDL reads is converted on load.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace wf {

class AssetDatabase;

class AudioClip {
 public:
  static constexpr const char* kAssetKind = "audioClip";
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr int CHANNELS = 2;

  // interleaved: CHANNELS floats per frame, at SAMPLE_RATE.
  AudioClip(std::string name, std::vector<float> interleaved);
  // A clip from mono samples at SAMPLE_RATE (generated sounds, tests).
  static std::shared_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& mono);
  // Reads a WAV file; on failure returns null and says why (naming the file) in error.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

  // Where clips are looked up, in order: <assetsRoot>/audio, then the generated clips.
  static std::vector<std::string> SearchFolders(const std::string& assetsRoot);
  static std::string GeneratedFolder();
  // Adds every WAV in the search folders to the database under its file stem (the first
  // folder wins a name clash). Returns one message per file that could not be read.
  static std::vector<std::string> AddAll(AssetDatabase& db);

  const std::string& name() const { return _name; }
  size_t frames() const { return _samples.size() / CHANNELS; }
  float length() const { return float(frames()) / SAMPLE_RATE; }
  const float* data() const { return _samples.data(); }

 private:
  std::string _name;
  std::vector<float> _samples;
};

}  // namespace wf
