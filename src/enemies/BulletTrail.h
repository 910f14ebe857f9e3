// BulletTrail: the streak behind a flying bullet. Remembers where its object has been over the
// last few frames and offers those points to a rope renderer on the same object.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/IPointSource.h"
#include "platform/scene/Reflection.h"

namespace wf {

class BulletTrail : public Behaviour, public IPointSource {
  WF_COMPONENT(BulletTrail)
 public:
  const std::vector<glm::vec3>& RenderPoints() const override { return _points; }
  float RenderRadius() const override { return _radius; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int _pointCount = 10;
  float _length = 1.2f;
  float _radius = 0.03f;
  std::vector<glm::vec3> _points;  // newest first
};

}  // namespace wf
