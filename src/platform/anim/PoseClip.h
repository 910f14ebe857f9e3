// PoseClip: keyframes of bone local rotations (and, optionally, positions) over time, one track
// per bone. Tracks name their bone by an index into the controller's bone list; sampling writes
// the clip's channels into a pose and leaves the bones it does not animate alone. Rotations take
// the shorter way between keys, so a full turn needs keys less than 180 degrees apart.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wf {

// One bone's local pose as a clip or the bind pose sets it.
struct BonePose {
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 position{0.0f};
};

class PoseClip {
 public:
  struct RotationKey {
    float time = 0;
    glm::quat rotation{1, 0, 0, 0};
  };
  struct PositionKey {
    float time = 0;
    glm::vec3 position{0.0f};
  };
  struct Track {
    int bone = 0;                        // index into the controller's bone paths
    std::vector<RotationKey> rotations;  // sorted by time; empty = rotation not animated
    std::vector<PositionKey> positions;  // sorted by time; empty = position not animated
  };

  PoseClip() = default;
  PoseClip(std::string name, float length, std::vector<Track> tracks);

  const std::string& name() const { return _name; }
  // Seconds; zero for a single-pose clip.
  float length() const { return _length; }
  const std::vector<Track>& tracks() const { return _tracks; }

  // Writes the clip's channels at `time` seconds into pose (indexed by bone). Looping clips wrap
  // the time into [0, length); others hold their last key.
  void Sample(float time, bool loop, std::vector<BonePose>& pose) const;

 private:
  std::string _name;
  float _length = 0;
  std::vector<Track> _tracks;
};

}  // namespace wf
