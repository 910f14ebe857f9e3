/*
 * Keeps a pool of world-space particles that Emit fills, Simulate moves and retires, and Collect
 * turns into billboards. Play resets the clock and the pool and fires the burst; after that, each
 * Simulate step ages the old particles first and then emits what the rate owes. Stopping ends
 * emission only, so particles already alive go on until their lifetime runs out unless they are
 * cleared.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/GameObject.h"

namespace wf {

void ParticleEffect::Describe(ComponentFields<ParticleEffect>& f) {
  f.Inherit<Drawable>()
      .Field("duration", &ParticleEffect::_duration)
      .Field("loop", &ParticleEffect::_loop)
      .Field("playOnAwake", &ParticleEffect::_playOnAwake)
      .Field("startLifetime", &ParticleEffect::_startLifetime)
      .Field("startSpeed", &ParticleEffect::_startSpeed)
      .Field("startSize", &ParticleEffect::_startSize)
      .Field("endSize", &ParticleEffect::_endSize)
      .Field("startColor", &ParticleEffect::_startColor)
      .Field("endColor", &ParticleEffect::_endColor)
      .Field("velocity", &ParticleEffect::_velocity)
      .Field("spread", &ParticleEffect::_spread)
      .Field("gravity", &ParticleEffect::_gravity)
      .Field("drag", &ParticleEffect::_drag)
      .Field("rateOverTime", &ParticleEffect::_rateOverTime)
      .Field("burstCount", &ParticleEffect::_burstCount)
      .Field("maxParticles", &ParticleEffect::_maxParticles);
}
WF_REGISTER_COMPONENT(ParticleEffect)

void ParticleEffect::OnEnable() {
  // Room for what one play keeps alive (its burst, then a lifetime of its rate), taken as the
  // effect is made, not at its first play.
  const double alive = std::max(0, _burstCount) + std::ceil(std::max(0.0f, _rateOverTime * _startLifetime)) + 1;
  // A burst of 10 with a rate of 20 and a lifetime of 1.5 needs 10 + 30 + 1 = 41 places, if
  // _maxParticles allows. Clamping comes before the cast, as a negative or huge double has no
  // valid size_t value.
  const auto room = static_cast<size_t>(std::clamp(alive, 0.0, static_cast<double>(std::max(0, _maxParticles))));
  if (_particles.capacity() < room) _particles.reserve(room);
  if (_playOnAwake) Play();
}

void ParticleEffect::OnDisable() { Stop(true); }

void ParticleEffect::Play() {
  _particles.clear();
  _playing = true;
  _time = 0;
  _emitDebt = 0;
  Emit(_burstCount);
}

void ParticleEffect::Stop(bool clear) {
  _playing = false;
  if (clear) _particles.clear();
}

// A count of zero or less emits nothing, and a full pool drops the rest. Each particle takes four
// random draws in a fixed order, so adding or moving one changes all that follow.
void ParticleEffect::Emit(int count) {
  const Transform& t = transform();
  glm::vec3 origin = t.position();
  glm::quat rot = t.rotation();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Equal steps in z cover equal areas of a sphere, so z is drawn evenly between this cosine and
  // 1. A spread of 180 gives -1..1, the whole sphere; 60 gives 0.5..1; 0 gives straight forward.
  float cosSpread = std::cos(glm::radians(std::clamp(_spread, 0.0f, 180.0f)));
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
    // Uniform direction inside the cone around local forward.
    float z = 1.0f - unit(_random) * (1.0f - cosSpread);
    float phi = glm::two_pi<float>() * unit(_random);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir = rot * glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    float speed = glm::mix(_startSpeed.x, _startSpeed.y, unit(_random));
    float size = glm::mix(_startSize.x, _startSize.y, unit(_random));
    // The lifetime floor keeps the age / lifetime division in Collect away from zero.
    _particles.push_back({origin, dir * speed + _velocity, 0.0f, std::max(1e-3f, _startLifetime), size});
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  glm::vec3 gravity(0, -9.81f * _gravity, 0);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 makes a long step stop the
  // particle instead of reversing it.
  float keep = std::max(0.0f, 1.0f - _drag * dt);
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under _maxParticles for this step's new
  // particles.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!_playing) return;
  _time += dt;
  if (_rateOverTime > 0) {
    // Carries the fraction of a particle between steps: rate 25 at 0.1 s owes 2.5, emits 2 and
    // keeps 0.5, so the next step emits 3.
    _emitDebt += _rateOverTime * dt;
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= n;
    Emit(n);
  }
  if (_time >= _duration) {
    if (_loop) {
      // Keeps the overshoot so loops do not drift: 1.05 s into a 1 s duration restarts at 0.05.
      // The floor avoids fmod by zero, and a step spanning several durations still fires one
      // burst.
      _time = std::fmod(_time, std::max(1e-3f, _duration));
      Emit(_burstCount);
    } else {
      _playing = false;
    }
  }
}

Bounds ParticleEffect::worldBounds() {
  Bounds b;
  float maxSize = 0;
  for (const Particle& p : _particles) {
    b.Encapsulate(p.position);
    maxSize = std::max(maxSize, p.size);
  }
  if (!b.empty) b.Expand(maxSize);
  return b;
}

void ParticleEffect::Collect(RenderQueue& queue, const glm::vec3&) {
  for (const Particle& p : _particles) {
    // Halfway through life k is 0.5; with the default end values a white particle of size 0.2 is
    // drawn at size 0.1 and alpha 0.5, before the material's tint multiplies in.
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c(glm::mix(_startColor.r, _endColor.r, k), glm::mix(_startColor.g, _endColor.g, k),
            glm::mix(_startColor.b, _endColor.b, k), glm::mix(_startColor.a, _endColor.a, k));
    Color tint = drawColor();
    c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    queue.billboards.push_back({p.position, p.size * glm::mix(1.0f, _endSize, k), c});
  }
}

}  // namespace wf
