// ParticleEffect: emits particles from its object (a burst on play, a rate while playing) and
// draws them as camera-facing billboards. Particles live in world space; colour and size blend
// from start to end over each particle's life. Deactivating the object stops and clears it.
#pragma once
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Drawable.h"

namespace wf {

class ParticleEffect : public Drawable {
  WF_COMPONENT(ParticleEffect)

 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
  };

  // Starts (again, from nothing, if already playing): emits the burst, then the rate.
  void Play();
  // Stops emitting; with clear, the live particles go too.
  void Stop(bool clear = false);
  // Emits n particles now.
  void Emit(int count);
  bool isPlaying() const { return _playing; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  size_t particleCount() const { return _particles.size(); }
  const std::vector<Particle>& particles() const { return _particles; }
  // Steps the simulation by dt seconds (the renderer calls it once per frame).
  void Simulate(float dt);

  void Advance(float dt) override { Simulate(dt); }
  Bounds worldBounds() override;
  void Collect(RenderQueue& queue, const glm::vec3& eye) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _duration = 1;
  bool _loop = false;
  bool _playOnAwake = false;
  float _startLifetime = 1;
  glm::vec2 _startSpeed{1, 3};
  glm::vec2 _startSize{0.1f, 0.2f};
  float _endSize = 0;  // size at the end of life, as a fraction of the start size
  Color _startColor = kWhite;
  Color _endColor = Color(1, 1, 1, 0);
  glm::vec3 _velocity{0.0f};  // added to every particle, world space
  float _spread = 180;        // half-angle of the emission cone around forward, degrees
  float _gravity = 0;         // multiplier of standard gravity
  float _drag = 0;            // fraction of speed lost per second
  float _rateOverTime = 0;
  int _burstCount = 10;
  int _maxParticles = 500;

  std::vector<Particle> _particles;
  bool _playing = false;
  float _time = 0;
  float _emitDebt = 0;
  std::mt19937 _random{0x5eedu};
};

}  // namespace wf
