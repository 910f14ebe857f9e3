/*
 * Builds a chain of jointed bodies once, in Awake, and leaves their motion to the physics world.
 * The bodies are held by handle in chain order, so the index of a point stays valid when another
 * is destroyed; lookups then give null, and layout and rendering skip it.
 */
#include "platform/physics/SimulatedRope.h"

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace wf {

void SimulatedRope::Describe(ComponentFields<SimulatedRope>& f) {
  f.Field("pointCount", &SimulatedRope::_pointCount)
      .Field("segmentLength", &SimulatedRope::_segmentLength)
      .Field("pointRadius", &SimulatedRope::_pointRadius)
      .Field("pointMass", &SimulatedRope::_pointMass)
      .Field("drag", &SimulatedRope::_drag)
      .Field("renderRadius", &SimulatedRope::_renderRadius);
}
WF_REGISTER_COMPONENT(SimulatedRope)

void SimulatedRope::Awake() {
  // A second call must not build a second chain.
  if (!_bodies.empty()) return;
  const glm::vec3 origin = transform().position();
  const glm::vec3 dir = transform().forward();
  Rigidbody* previous = nullptr;
  for (int i = 0; i < _pointCount; ++i) {
    GameObject* o = world().CreateObject("ropePoint" + std::to_string(i), &transform());
    o->SetLayer(gameObject().layer());
    o->transform().SetPosition(origin + dir * (_segmentLength * static_cast<float>(i)));
    auto* col = o->AddComponent<SphereCollider>();
    col->SetRadius(_pointRadius);
    auto* body = o->AddComponent<Rigidbody>();
    // With the default values the inertia set below is 0.05 * 0.25 * 0.25 / 3, about 0.00104,
    // against 0.00005 for a solid sphere of this mass and radius.
    body->SetMass(_pointMass);
    body->SetDrag(_drag);
    // A link's inertia, not a bead's: with the joint pivots half a link away, a tiny sphere's
    // inertia leaves the chain stretching.
    body->SetInertiaTensor(glm::vec3(_pointMass * _segmentLength * _segmentLength / 3.0f));
    if (previous) {
      // A ball joint half-way to the previous point.
      auto* j = o->AddComponent<CharacterJoint>();
      j->SetSwingLimits(180, 180);
      // The anchor lies behind the point on its local z axis, so it meets the half-way spot when
      // that axis runs along the chain.
      j->SetAnchor(glm::vec3(0, 0, -_segmentLength * 0.5f));
      j->SetConnectedBody(previous);
    }
    _bodies.emplace_back(body);
    previous = body;
  }
}

Rigidbody* SimulatedRope::GetPoint(size_t i) const { return i < _bodies.size() ? _bodies[i].Get() : nullptr; }

void SimulatedRope::LayOut(const glm::vec3& start, const glm::vec3& direction) {
  // A direction too short to normalise falls back to +z.
  const glm::vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
  for (size_t i = 0; i < _bodies.size(); ++i)
    if (Rigidbody* b = _bodies[i].Get()) {
      // Spacing goes by index, so a destroyed point leaves a gap. Rotations are not touched.
      b->transform().SetPosition(start + dir * (_segmentLength * static_cast<float>(i)));
      b->SetVelocity(glm::vec3(0.0f));
      b->SetAngularVelocity(glm::vec3(0.0f));
    }
}

const std::vector<glm::vec3>& SimulatedRope::RenderPoints() const {
  // The returned reference is to this shared buffer, which the next call overwrites; it can hold
  // fewer entries than pointCount().
  _renderPoints.clear();
  for (auto& r : _bodies)
    if (Rigidbody* b = r.Get()) _renderPoints.push_back(b->transform().position());
  return _renderPoints;
}

void SimulatedRope::LateUpdate() { RenderPoints(); }

}  // namespace wf
