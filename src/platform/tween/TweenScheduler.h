// TweenScheduler: the world's tween service. It owns every tween node (value tweens, shakes,
// punches, delayed calls, sequences and their elements), advances game-time ones by the frame's
// game time and real-time ones (delayed calls) by real time, once per frame after Update, and
// removes killed ones after the pass. Components reach it with world().GetSystem<TweenScheduler>().
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "platform/scene/BlockPool.h"
#include "platform/scene/Color.h"
#include "platform/scene/Transform.h"
#include "platform/scene/WorldSystem.h"
#include "platform/tween/RotationTween.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class TweenScheduler final : public WorldSystem {
 public:
  explicit TweenScheduler(uint32_t seed = 12345);
  ~TweenScheduler() override;

  // Step 6 of the frame: game time for tweens, real time for delayed calls.
  void AfterUpdate(World& world) override;
  // Everything left goes without handlers.
  void Shutdown(World& world) override;
  // One frame by hand (tests, tools): each top-level node by its own clock.
  void Advance(float gameDt, float realDt);

  // ---- values through a getter and a setter; target (optional) is what the setter writes to:
  // once it is gone the tween stops silently.
  TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                 Ref<Object> target = {});
  TweenHandle To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set, const glm::vec2& to,
                 float duration, Ref<Object> target = {});
  TweenHandle To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& to,
                 float duration, Ref<Object> target = {});
  TweenHandle To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                 float duration, Ref<Object> target = {});
  // From a given start to an end, written through a setter.
  TweenHandle Float(float from, float to, float duration, std::function<void(float)> set, Ref<Object> target = {});
  TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration,
                   Ref<Object> target = {});
  TweenHandle ToColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                      float duration, Ref<Object> target = {});

  // ---- transforms
  TweenHandle Move(Ref<Transform> t, const glm::vec3& to, float duration);
  TweenHandle LocalMove(Ref<Transform> t, const glm::vec3& to, float duration);
  // World position along one axis; the other two stay free for other tweens.
  TweenHandle MoveX(Ref<Transform> t, float to, float duration);
  TweenHandle MoveY(Ref<Transform> t, float to, float duration);
  TweenHandle MoveZ(Ref<Transform> t, float to, float duration);
  TweenHandle Rotate(Ref<Transform> t, const glm::vec3& degrees, float duration,
                     RotateMode mode = RotateMode::Shortest);
  TweenHandle LocalRotate(Ref<Transform> t, const glm::vec3& degrees, float duration,
                          RotateMode mode = RotateMode::Shortest);
  TweenHandle Scale(Ref<Transform> t, const glm::vec3& to, float duration);
  TweenHandle Scale(Ref<Transform> t, float to, float duration);
  TweenHandle ShakePosition(Ref<Transform> t, float duration, const ShakeSettings& settings);
  TweenHandle ShakePosition(Ref<Transform> t, float duration, float strength, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true,
                            ShakeMode mode = ShakeMode::Full);
  TweenHandle PunchPosition(Ref<Transform> t, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1, bool snapping = false);

  // ---- calls and sequences
  // Runs fn after the given real seconds (SetLoops repeats it every period).
  TweenHandle DelayedCall(float seconds, std::function<void()> fn);
  TweenHandle DelayedCall(float seconds, Ref<Object> owner, std::function<void()> fn);
  SequenceHandle Sequence();

  // ---- control
  // Kills the top-level tweens whose target is t; returns how many.
  int KillTweensOf(const Ref<Object>& target, bool complete = false);
  void KillAll(bool complete = false);
  // Live top-level tweens, calls and sequences.
  size_t ActiveCount() const;

  // Makes a node of any kind (every maker above goes through here), in room from the scheduler's
  // pool: a node made in play reuses the room of one removed before.
  template <class N, class... A>
  N& Create(A&&... args) {
    static_assert(alignof(N) <= 16, "pool blocks are 16-byte aligned");
    void* room = _pool.Take(sizeof(N));
    if (!room) throw std::bad_alloc();
    N* node = nullptr;
    try {
      node = new (room) N(*this, std::forward<A>(args)...);
    } catch (...) {
      _pool.Give(room);
      throw;
    }
    NodePtr owned(node, NodeDelete{&_pool});
    _nodes.push_back(std::move(owned));
    return *node;
  }
  // Where nodes and their lists (a sequence's elements) take their room.
  BlockPool& pool() { return _pool; }

  // Shakes draw from the world's seeded generator once attached, else from the scheduler's own.
  std::mt19937& random() { return _random ? *_random : _ownRandom; }

 private:
  void Compact();
  template <class F>
  int KillWhere(bool complete, F&& pick);

  struct NodeDelete {
    BlockPool* pool;
    void operator()(TweenNode* node) const {
      node->~TweenNode();
      pool->Give(node);
    }
  };
  using NodePtr = std::unique_ptr<TweenNode, NodeDelete>;

  BlockPool _pool;                    // declared first: it goes after the nodes
  std::vector<NodePtr> _nodes;        // in creation order
  std::vector<TweenHandle> _killing;  // the handles of kills in progress
  std::mt19937 _ownRandom;
  std::mt19937* _random = nullptr;
  int _advancing = 0;
};

}  // namespace wf
