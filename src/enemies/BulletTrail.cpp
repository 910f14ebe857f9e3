/*
 * Keeps a newest-first list of world positions, adding one per LateUpdate and trimming it by
 * count, then by length.
 */
#include "enemies/BulletTrail.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace wf {

WF_REGISTER_COMPONENT(BulletTrail)

void BulletTrail::Describe(ComponentFields<BulletTrail>& f) {
  f.Field("_pointCount", &BulletTrail::_pointCount)
      .Field("_length", &BulletTrail::_length)
      .Field("_radius", &BulletTrail::_radius);
}

// Without this, a re-enabled object would draw a streak from where it was last active.
void BulletTrail::OnEnable() { _points.clear(); }

void BulletTrail::LateUpdate() {
  const glm::vec3 here = transform().position();
  _points.insert(_points.begin(), here);
  if (int(_points.size()) > std::max(2, _pointCount)) _points.resize(size_t(std::max(2, _pointCount)));
  // Never longer than _length behind the bullet: the streak keeps its size at any speed.
  float total = 0;
  for (size_t i = 1; i < _points.size(); ++i) {
    const float step = glm::distance(_points[i - 1], _points[i]);
    // With _length 1.2 and steps of 0.5, two steps use 1.0; the third has 0.2 left, so keep is
    // 0.4. That point moves to 40% of its step and older ones go.
    if (total + step > _length) {
      const float keep = (_length - total) / std::max(step, 1e-6f);
      _points[i] = _points[i - 1] + (_points[i] - _points[i - 1]) * keep;
      _points.resize(i + 1);
      break;
    }
    total += step;
  }
}

}  // namespace wf
