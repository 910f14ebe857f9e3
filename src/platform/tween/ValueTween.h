// ValueTween<T>: a tween of one value (float, vec2, vec3 or Color) read through a getter and
// written through a setter, so it can drive transforms, UI colours and alphas, gauges: anything
// with a get and a set. The start value is read when it starts playing unless given by From.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <type_traits>
#include <utility>

#include "platform/scene/Color.h"
#include "platform/tween/TweenNode.h"

namespace wf {

namespace tween_detail {
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 Mix(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
inline glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
inline Color Mix(const Color& a, const Color& b, float t) {
  return Color(Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t));
}
}  // namespace tween_detail

template <class T>
class ValueTween final : public TweenNode {
 public:
  using Getter = std::function<T()>;
  // A float goes by value: a setter of floats is stored as given, with no adapter around it.
  using Setter = std::function<void(std::conditional_t<std::is_same_v<T, float>, float, const T&>)>;

  // Without a getter the start value must come from From (it is the end value otherwise).
  ValueTween(TweenScheduler& scheduler, Getter get, Setter set, const T& to, float duration)
      : TweenNode(scheduler, duration), _get(std::move(get)), _set(std::move(set)), _to(to) {}

  bool SetFrom(const TweenValue& v, bool setNow) override {
    if (const T* p = std::get_if<T>(&v)) {
      _from = *p;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
      // A uniform start for scales: From(0) on a vec3 tween.
      const float* f = std::get_if<float>(&v);
      if (!f) return false;
      _from = glm::vec3(*f);
    } else {
      return false;
    }
    _hasFrom = true;
    if (setNow && !TargetGone()) _set(_from);
    return true;
  }

 protected:
  void Startup() override {
    if (!_hasFrom) _from = _get ? _get() : _to;
  }
  bool Apply(double t, bool backwards, const Pass* pass, bool finishing) override {
    _set(tween_detail::Mix(_from, _to, Eased(t)));
    return pass ? Fire(TweenEvent::Update, *pass) : true;
  }

 private:
  Getter _get;
  Setter _set;
  T _from{};
  T _to;
  bool _hasFrom = false;
};

}  // namespace wf
