// MissRope: the rope a missed shot flies as: a chain of small bodies whose root is held at the
// hand while the rest shoots forward, until the rope lets go and flies off; gone after 7 s.
// Owns its two timers (killed when it is disabled).
#pragma once
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class Rigidbody;
class RopeRenderer;
class SimulatedRope;

class MissRope : public Behaviour {
  WF_COMPONENT(MissRope)

 public:
  static constexpr float TIP_SPEED = 10;
  static constexpr float LIFE_TIME = 7;

  // Launches the rope from startPos: the root rests, the tip flies; after waitTime it all leaves.
  void SetUp(Transform& startPos, float waitTime, const MaterialRef& material);

  bool away() const { return _away; }
  const std::vector<Ref<Rigidbody>>& pointList() const { return _pointList; }
  const std::vector<TweenHandle>& tweenList() const { return _tweenList; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Root to tip; when the template lists none, the simulated rope's own bodies.
  std::vector<Ref<Rigidbody>> _pointList;
  // The length cursor is configured but never driven.
  Ref<Component> _ropeCursor;
  Ref<SimulatedRope> _rope;
  Ref<RopeRenderer> _material;
  std::vector<TweenHandle> _tweenList;
  Ref<Transform> _startPos;
  bool _away = false;
};

}  // namespace wf
