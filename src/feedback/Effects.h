// Effects: one pool of copies of a particle effect, each with an optional sound, used in turn so
// that a new effect restarts the oldest copy once all are in use.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class AudioSource;
class ParticleEffect;

class Effects : public Behaviour {
  WF_COMPONENT(Effects)

 public:
  // Moves the next copy to position and plays it (and its sound when "Effect_ON" is 1).
  void PlayEffect(const glm::vec3& position);
  void StopAllEffect();

  int index() const { return _index; }
  const std::vector<Ref<ParticleEffect>>& listEffect() const { return _listEffect; }

 private:
  std::vector<Ref<ParticleEffect>> _listEffect;
  std::vector<Ref<AudioSource>> _listSound;
  int _index = 0;
};

}  // namespace wf
