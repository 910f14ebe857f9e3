// SpringJoint: pulls the two anchors together with a spring and damper whenever their distance
// leaves [minDistance, maxDistance]. Acts by forces before each step (no Bullet constraint), so
// a kinematic own body (the web's finger point) drags the connected body after it.
#pragma once
#include "platform/physics/Joint.h"

namespace wf {

class SpringJoint final : public Joint {
  WF_COMPONENT(SpringJoint)
 public:
  SpringJoint() { _autoConfigureConnectedAnchor = false; }
  float spring() const { return _spring; }
  void SetSpring(float s) { _spring = s; }
  float damper() const { return _damper; }
  void SetDamper(float d) { _damper = d; }
  float minDistance() const { return _minDistance; }
  void SetMinDistance(float d) { _minDistance = d; }
  float maxDistance() const { return _maxDistance; }
  void SetMaxDistance(float d) { _maxDistance = d; }

 protected:
  float ApplyForces(float dt) override;

 private:
  float _spring = 10;
  float _damper = 0.2f;
  float _minDistance = 0;
  float _maxDistance = 0;
};

}  // namespace wf
