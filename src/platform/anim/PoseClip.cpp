/*
 * Turns a playback time into bone poses. Sample settles the time once, then uses Bracket to find
 * the two keys around it in each channel and blends them into the caller's pose. Channels without
 * keys are left as they were, so the caller's earlier values show through.
 */
#include "platform/anim/PoseClip.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// The pair of keys around t and the blend factor between them (keys sorted, non-empty).
template <class Key>
void Bracket(const std::vector<Key>& keys, float t, size_t& a, size_t& b, float& f) {
  if (t <= keys.front().time) {
    a = b = 0;
    f = 0;
    return;
  }
  if (t >= keys.back().time) {
    a = b = keys.size() - 1;
    f = 0;
    return;
  }
  // The early returns leave only times between the first and last key, so b is at least 1. Keys at
  // 0, 1 and 3 with t = 1.5 give a = 1, b = 2, f = 0.25.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  b = size_t(it - keys.begin());
  a = b - 1;
  float span = keys[b].time - keys[a].time;
  f = span > 0 ? (t - keys[a].time) / span : 1.0f;
}

}  // namespace

PoseClip::PoseClip(std::string name, float length, std::vector<Track> tracks)
    : _name(std::move(name)), _length(std::max(0.0f, length)), _tracks(std::move(tracks)) {}

void PoseClip::Sample(float time, bool loop, std::vector<BonePose>& pose) const {
  float t = time;
  if (loop && _length > 0) {
    t = std::fmod(t, _length);
    // fmod keeps the sign: -0.5 s in a 2 s clip becomes 1.5 s.
    if (t < 0) t += _length;
  } else {
    t = std::clamp(t, 0.0f, _length);
  }
  for (const Track& track : _tracks) {
    if (track.bone < 0 || size_t(track.bone) >= pose.size()) continue;
    BonePose& out = pose[size_t(track.bone)];
    size_t a, b;
    float f;
    if (!track.rotations.empty()) {
      Bracket(track.rotations, t, a, b, f);
      out.rotation = glm::slerp(track.rotations[a].rotation, track.rotations[b].rotation, f);
    }
    if (!track.positions.empty()) {
      Bracket(track.positions, t, a, b, f);
      out.position = glm::mix(track.positions[a].position, track.positions[b].position, f);
    }
  }
}

}  // namespace wf
