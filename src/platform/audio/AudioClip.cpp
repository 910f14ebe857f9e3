/*
 * Loads WAV files into clips and puts them in the asset database. AddAll walks the search folders
 * in order and calls LoadWav on the files it finds; SDL decodes and converts the samples, and a
 * file that fails becomes a message while the others still load. A static initializer at the end
 * registers AddAll with AssetDatabase, which ties the loading to the asset kind.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/scene/Assets.h"

#ifndef WEBFLING_GENERATED_AUDIO
#define WEBFLING_GENERATED_AUDIO ""
#endif

namespace wf {

AudioClip::AudioClip(std::string name, std::vector<float> interleaved)
    : _name(std::move(name)), _samples(std::move(interleaved)) {
  // Drops a trailing partial frame, so 7 floats become 6 and frames() stays exact.
  _samples.resize(_samples.size() - _samples.size() % CHANNELS);
}

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, const std::vector<float>& mono) {
  std::vector<float> s;
  s.reserve(mono.size() * CHANNELS);
  for (float v : mono)
    for (int c = 0; c < CHANNELS; ++c) s.push_back(v);
  return std::make_shared<AudioClip>(std::move(name), std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
    error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, CHANNELS, SAMPLE_RATE) < 0) {
    error = path + ": cannot convert its sample format (" + SDL_GetError() + ")";
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, up to
  // len_mult times the input; 8-bit samples, for one, grow fourfold as floats.
  std::vector<Uint8> work(size_t(bytes) * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), buffer, bytes);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = int(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = path + ": conversion failed (" + SDL_GetError() + ")";
    return nullptr;
  }
  // len_cvt is filled in by the conversion; without one the data is already in the mixer's format
  // and its size is unchanged.
  const size_t outBytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(bytes);
  std::vector<float> samples(outBytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples));
}

std::string AudioClip::GeneratedFolder() {
  // Made once; g++ 12 misreads an inline copy of this long literal (a false -Warray-bounds).
  static const std::string folder(WEBFLING_GENERATED_AUDIO);
  return folder;
}

std::vector<std::string> AudioClip::SearchFolders(const std::string& assetsRoot) {
  std::vector<std::string> out;
  if (!assetsRoot.empty()) out.push_back((std::filesystem::path(assetsRoot) / "audio").string());
  if (!GeneratedFolder().empty()) out.push_back(GeneratedFolder());
  return out;
}

std::vector<std::string> AudioClip::AddAll(AssetDatabase& db) {
  std::vector<std::string> errors;
  std::set<std::string> seen;
  for (const std::string& folder : SearchFolders(db.root())) {
    std::error_code ec;
    // The error_code overload turns a missing folder into a skip instead of an exception.
    if (!std::filesystem::is_directory(folder, ec)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".wav") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes the order of loading and of the messages.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::string name = f.stem().string();
      if (seen.count(name)) continue;
      std::string error;
      if (auto clip = LoadWav(f.string(), error)) {
        db.Add(kAssetKind, name, clip);
        // Marked only after a successful load, so an unreadable file in the first folder still
        // lets a same-named clip from the next one in.
        seen.insert(name);
      } else {
        errors.push_back(error);
      }
    }
  }
  return errors;
}

}  // namespace wf

namespace wf {
namespace {
// Every asset load (the game's and --validate-assets) reads the clips before the data that
// names them.
const bool kClipsRegistered = [] {
  AssetDatabase::RegisterFileKind(AudioClip::kAssetKind, &AudioClip::AddAll);
  return true;
}();
}  // namespace
}  // namespace wf
