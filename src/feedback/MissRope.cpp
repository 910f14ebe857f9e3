/*
 * A launch gives each body a forward speed by its place in the chain, then leaves the rest to two
 * delayed calls: one throws the whole chain at full speed and ends the hold on the start
 * transform, the other destroys the object. Until the first fires, each frame puts the object and
 * its root body back at that transform.
 */
#include "feedback/MissRope.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/SimulatedRope.h"
#include "platform/render/RopeRenderer.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace wf {

void MissRope::Describe(ComponentFields<MissRope>& f) {
  f.Field("_pointList", &MissRope::_pointList)
      .Field("_ropeCursor", &MissRope::_ropeCursor)
      .Field("_rope", &MissRope::_rope)
      .Field("_material", &MissRope::_material);
}
WF_REGISTER_COMPONENT(MissRope)

void MissRope::SetUp(Transform& startPos, float waitTime, const MaterialRef& material) {
  for (auto it = _tweenList.rbegin(); it != _tweenList.rend(); ++it) it->Kill();
  _tweenList.clear();
  _startPos = &startPos;
  if (_pointList.empty())
    if (SimulatedRope* rope = _rope.Get()) _pointList.assign(rope->bodies().begin(), rope->bodies().end());

  const glm::vec3 forward = transform().forward();
  const size_t n = _pointList.size();
  for (size_t i = 0; i < n; ++i) {
    if (Rigidbody* point = _pointList[i].Get()) {
      // Five points get shares 0, 0.25, 0.5, 0.75 and 1, so speeds from 0 to 10. A lone point
      // counts as the tip, which also avoids dividing by zero.
      const float share = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
      point->SetVelocity(forward * (share * TIP_SPEED));
    }
  }

  _tweenList.push_back(Tween::DelayedCall(waitTime, this, [this] {
    const glm::vec3 away = transform().forward() * TIP_SPEED;
    for (auto& point : _pointList)
      if (point) point->SetVelocity(away);
    // Ends the following in Update, which would otherwise pull the root back to the hand on the
    // next frame.
    _away = true;
  }));
  _tweenList.push_back(Tween::DelayedCall(LIFE_TIME, this, [this] { world().Destroy(&gameObject()); }));

  if (RopeRenderer* renderer = _material.Get()) renderer->SetSharedMaterial(material);
}

void MissRope::Update() {
  if (_away) return;
  Transform* start = _startPos.Get();
  if (!start) return;
  const glm::vec3 at = start->position();
  // The rope object first: its points may hang below it and move with it.
  transform().SetPosition(at);
  if (!_pointList.empty())
    if (Rigidbody* root = _pointList.front().Get()) root->transform().SetPosition(at);
}

void MissRope::OnDisable() {
  while (!_tweenList.empty()) {
    _tweenList.back().Kill();
    _tweenList.pop_back();
  }
}

}  // namespace wf
