/*
 * Moves a chain of particles by Verlet steps and then pulls neighbours toward a rest length, with
 * the attachments as fixed points. Layout places the particles in straight spans whenever the
 * number of attachments or segments changes; Simulate calls it on demand, then runs substeps that
 * each move the particles, correct the links and put the pins back. A particle's velocity is not
 * stored: it is the difference between _points and _previous, so those two must be changed
 * together.
 */
#include "platform/physics/Rope.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace wf {

namespace {
constexpr float SUBSTEP = 1.0f / 60.0f;
constexpr float GRAVITY = -9.81f;
}  // namespace

void Rope::Attachment::Describe(StructFields<Attachment>& f) { f.Field("target", &Attachment::target); }

void Rope::Describe(ComponentFields<Rope>& f) {
  f.Field("attachments", &Rope::_attachments)
      .Field("segmentsPerSpan", &Rope::_segmentsPerSpan)
      .Field("slack", &Rope::_slack)
      .Field("radius", &Rope::_radius)
      .Field("gravityScale", &Rope::_gravityScale)
      .Field("damping", &Rope::_damping)
      .Field("iterations", &Rope::_iterations);
}
WF_REGISTER_COMPONENT(Rope)

Transform* Rope::GetAttachmentTarget(size_t i) const {
  return i < _attachments.size() ? _attachments[i].target.Get() : nullptr;
}

// Leaves _laidOut alone, so the rope keeps its shape and the pin moves to the new target in the
// next Simulate.
void Rope::SetAttachmentTarget(size_t i, Transform* target) {
  if (i < _attachments.size()) _attachments[i].target = target;
}

void Rope::AddAttachment(Transform* target) {
  _attachments.push_back({Ref<Transform>(target)});
  _laidOut = false;
}

void Rope::ClearAttachments() {
  _attachments.clear();
  _laidOut = false;
}

void Rope::SetSegmentsPerSpan(int n) {
  _segmentsPerSpan = std::max(n, 0);
  _laidOut = false;
}

void Rope::OnEnable() { _laidOut = false; }

void Rope::Layout() {
  const size_t spans = _attachments.size() > 1 ? _attachments.size() - 1 : 0;
  // Each span holds its first pin and its free particles, and the last pin is added once: 3
  // attachments with 6 segments give 2 * 7 + 1 = 15 particles, pinned at 0, 7 and 14.
  const size_t count = _attachments.empty() ? 0 : spans * static_cast<size_t>(_segmentsPerSpan + 1) + 1;
  // New entries start at the rope's own position, which stands for an attachment without a target.
  _lastTargets.resize(_attachments.size(), transform().position());
  for (size_t a = 0; a < _attachments.size(); ++a)
    if (Transform* t = _attachments[a].target.Get()) _lastTargets[a] = t->position();
  _points.assign(count, glm::vec3(0.0f));
  for (size_t a = 0; a + 1 < _attachments.size(); ++a)
    for (int k = 0; k <= _segmentsPerSpan; ++k) {
      const float f = static_cast<float>(k) / static_cast<float>(_segmentsPerSpan + 1);
      _points[PinnedIndex(a) + static_cast<size_t>(k)] = glm::mix(_lastTargets[a], _lastTargets[a + 1], f);
    }
  if (count) _points.back() = _lastTargets.back();
  // Equal positions mean the rope starts at rest.
  _previous = _points;
  _laidOut = true;
}

void Rope::Simulate(float dt) {
  if (!_laidOut || _lastTargets.size() != _attachments.size()) Layout();
  if (_points.empty()) return;
  // Rest length per link from where the attachments are now, so the rope never sags between
  // pins more than the slack allows.
  const size_t links = static_cast<size_t>(_segmentsPerSpan + 1);
  for (size_t a = 0; a < _attachments.size(); ++a)
    if (Transform* t = _attachments[a].target.Get()) _lastTargets[a] = t->position();
  // The small offset keeps rounding from adding a substep when dt is an exact multiple. Past 8
  // substeps, h grows instead of the count.
  const int steps = std::clamp(static_cast<int>(std::ceil(dt / SUBSTEP - 1e-4f)), 1, 8);
  const float h = dt / static_cast<float>(steps);
  const glm::vec3 g(0, GRAVITY * _gravityScale, 0);
  // Fixed for the whole step: the rest length of each span and which attachments pin.
  _rest.resize(_attachments.size());
  _pinned.resize(_attachments.size());
  for (size_t a = 0; a < _attachments.size(); ++a) {
    // A lost target frees its particle, but its last position still sets the rest lengths of the
    // spans beside it.
    _pinned[a] = static_cast<bool>(_attachments[a].target);
    if (a + 1 < _attachments.size())
      _rest[a] = glm::distance(_lastTargets[a], _lastTargets[a + 1]) * (1 + _slack) / static_cast<float>(links);
  }
  for (int s = 0; s < steps; ++s) {
    for (size_t i = 0; i < _points.size(); ++i) {
      const glm::vec3 p = _points[i];
      _points[i] += (p - _previous[i]) * _damping + g * (h * h);
      _previous[i] = p;
    }
    for (int it = 0; it < _iterations; ++it) {
      for (size_t a = 0; a + 1 < _attachments.size(); ++a) {
        const float rest = _rest[a];
        const size_t first = PinnedIndex(a);
        for (size_t k = first; k < first + links; ++k) {
          glm::vec3 d = _points[k + 1] - _points[k];
          const float len = glm::length(d);
          if (len < 1e-7f) continue;
          // Each end takes half the error: a link of 1.2 with rest 1.0 moves both ends 0.1 inward,
          // and one that is too short is pushed apart.
          const glm::vec3 corr = d * (0.5f * (len - rest) / len);
          _points[k] += corr;
          _points[k + 1] -= corr;
        }
      }
      // Repeated after each pass, so the next one corrects the neighbours from the true pin
      // positions.
      for (size_t a = 0; a < _attachments.size(); ++a)
        if (_pinned[a]) _points[PinnedIndex(a)] = _lastTargets[a];
    }
  }
  // Clears the pins' implied velocity, so one freed later doesn't fly off with its target's last
  // jump.
  for (size_t a = 0; a < _attachments.size(); ++a)
    if (_pinned[a]) _previous[PinnedIndex(a)] = _points[PinnedIndex(a)];
}

void Rope::LateUpdate() { Simulate(world().time().deltaTime); }

}  // namespace wf
