/*
 * Builds value tweens, transform tweens, delayed calls and sequences as nodes in one vector, and
 * plays, kills and removes them. The makers go through Create, which appends to _nodes, and hand
 * back a handle. AfterUpdate feeds the frame's two deltas to Advance, which moves the live
 * top-level nodes; elements of a sequence are left to their root. A killed node stays in the
 * vector until Compact, which waits for the outermost Advance to end because handlers may create,
 * kill or advance from inside a pass.
 */
#include "platform/tween/TweenScheduler.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/tween/CallbackTween.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/SequenceTween.h"
#include "platform/tween/ValueTween.h"

namespace wf {

namespace {
Ref<Object> AsObject(const Ref<Transform>& t) { return Ref<Object>(t.Get()); }
}  // namespace

namespace {
// Nodes are a few hundred bytes: 64 KB arenas hold a stage's worth of one kind, up to 16 MB in all
// (then plain malloc).
constexpr size_t NODE_ARENA_BYTES = 64 * 1024;
constexpr size_t NODE_MAX_ARENAS = 256;
}  // namespace

TweenScheduler::TweenScheduler(uint32_t seed) : _pool(NODE_MAX_ARENAS, NODE_ARENA_BYTES), _ownRandom(seed) {}

TweenScheduler::~TweenScheduler() = default;

void TweenScheduler::AfterUpdate(World& world) {
  // Bound before the pass, so a node that draws random numbers while advancing gets the world's
  // generator; until the first call here random() falls back to _ownRandom.
  _random = &world.random();
  Advance(world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenScheduler::Shutdown(World& world) {
  // Nested nodes are skipped because control calls belong to their root. No handler runs, so
  // nothing can add to _nodes while this loop iterates over it.
  for (auto& n : _nodes)
    if (!n->nested()) n->KillSilently();
  _nodes.clear();
  // The world's generator may not outlive the world, so random() goes back to _ownRandom.
  _random = nullptr;
}

void TweenScheduler::Advance(float gameDt, float realDt) {
  // A depth rather than a flag: a handler may call Advance again, and the inner pass must not look
  // like the last one.
  ++_advancing;
  // Tweens made during the pass (by handlers) wait for the next frame.
  const size_t count = _nodes.size();
  // By index, since a handler that creates a tween may reallocate _nodes. The nodes themselves sit
  // in pool blocks and do not move, so the pointer taken below stays good.
  for (size_t i = 0; i < count; ++i) {
    TweenNode* node = _nodes[i].get();
    // A node killed by an earlier handler of this same pass is still in the vector and must not
    // play.
    if (node->nested() || node->killed()) continue;
    node->Advance(node->timeMode() == TimeMode::Real ? realDt : gameDt);
  }
  --_advancing;
  // An inner pass ends with the depth at 1 and removes nothing; compacting there would shift the
  // indices of the outer loop and free the node whose handler is still running.
  if (_advancing == 0) Compact();
}

// Erasing an entry runs NodeDelete, which destroys the node and gives its block back to the pool.
// The survivors keep their creation order.
void TweenScheduler::Compact() {
  std::erase_if(_nodes, [](const NodePtr& n) { return n->killed(); });
}

// ---------------------------------------------------------------- values

namespace {
// hasTarget: the setter writes through target, so the tween stops once it is gone (a transform
// that is already gone when the tween is made included).
template <class T>
TweenHandle MakeValue(TweenScheduler& s, std::function<T()> get, typename ValueTween<T>::Setter set, const T& to,
                      float duration, const Ref<Object>& target, bool hasTarget) {
  auto& node = s.Create<ValueTween<T>>(std::move(get), std::move(set), to, duration);
  if (hasTarget) node.SetTarget(target);
  return TweenHandle(&node);
}
// Looks at the slot number, not at whether the object lives: slot 0 counts as no target passed,
// any other ties the tween to its target.
bool Given(const Ref<Object>& target) { return target.Slot() != 0; }
}  // namespace

TweenHandle TweenScheduler::To(std::function<float()> get, std::function<void(float)> set, float to,
                               float duration, Ref<Object> target) {
  return MakeValue<float>(*this, std::move(get), std::move(set), to, duration, target, Given(target));
}

TweenHandle TweenScheduler::To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                               const glm::vec2& to, float duration, Ref<Object> target) {
  return MakeValue<glm::vec2>(*this, std::move(get), std::move(set), to, duration, target, Given(target));
}

TweenHandle TweenScheduler::To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                               const glm::vec3& to, float duration, Ref<Object> target) {
  return MakeValue<glm::vec3>(*this, std::move(get), std::move(set), to, duration, target, Given(target));
}

TweenHandle TweenScheduler::To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                               float duration, Ref<Object> target) {
  return MakeValue<Color>(*this, std::move(get), std::move(set), to, duration, target, Given(target));
}

// With no getter, the start has to come from From; otherwise Startup would take the end value as
// the start and nothing would move. From 0 to 10, an eased progress of 0.5 writes 5.
TweenHandle TweenScheduler::Float(float from, float to, float duration, std::function<void(float)> set,
                                  Ref<Object> target) {
  // No immediate write: the value starts moving when the tween starts.
  return To(nullptr, std::move(set), to, duration, target).From(from, false);
}

TweenHandle TweenScheduler::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                                 float duration, Ref<Object> target) {
  return To(std::move(getAlpha), std::move(setAlpha), to, duration, target);
}

TweenHandle TweenScheduler::ToColor(std::function<Color()> get, std::function<void(const Color&)> set,
                                    const Color& to, float duration, Ref<Object> target) {
  return To(std::move(get), std::move(set), to, duration, target);
}

// ---------------------------------------------------------------- transforms

TweenHandle TweenScheduler::Move(Ref<Transform> t, const glm::vec3& to, float duration) {
  // The lambdas hold the Ref and go through it at every read and write. The final true, instead of
  // Given, makes even an empty t count as a target, so such a tween stops rather than running
  // untargeted.
  return MakeValue<glm::vec3>(
      *this, [t] { return t->position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, to, duration,
      AsObject(t), true);
}

TweenHandle TweenScheduler::LocalMove(Ref<Transform> t, const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(
      *this, [t] { return t->localPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); }, to, duration,
      AsObject(t), true);
}

namespace {
// Each write reads the position afresh and replaces one component: at (1, 2, 3) with AXIS 0 and v
// = 5 it sets (5, 2, 3). A stored position would undo what tweens on the other axes wrote
// meanwhile.
template <int AXIS>
TweenHandle MoveAxis(TweenScheduler& s, Ref<Transform> t, float to, float duration) {
  return MakeValue<float>(
      s, [t] { return t->position()[AXIS]; },
      [t](const float& v) {
        glm::vec3 p = t->position();
        p[AXIS] = v;
        t->SetPosition(p);
      },
      to, duration, AsObject(t), true);
}
}  // namespace

TweenHandle TweenScheduler::MoveX(Ref<Transform> t, float to, float duration) {
  return MoveAxis<0>(*this, t, to, duration);
}
TweenHandle TweenScheduler::MoveY(Ref<Transform> t, float to, float duration) {
  return MoveAxis<1>(*this, t, to, duration);
}
TweenHandle TweenScheduler::MoveZ(Ref<Transform> t, float to, float duration) {
  return MoveAxis<2>(*this, t, to, duration);
}

TweenHandle TweenScheduler::Rotate(Ref<Transform> t, const glm::vec3& degrees, float duration, RotateMode mode) {
  // The false is what sets this apart from LocalRotate, which passes true.
  return TweenHandle(&Create<RotationTween>(t, degrees, duration, false, mode));
}

TweenHandle TweenScheduler::LocalRotate(Ref<Transform> t, const glm::vec3& degrees, float duration,
                                        RotateMode mode) {
  return TweenHandle(&Create<RotationTween>(t, degrees, duration, true, mode));
}

TweenHandle TweenScheduler::Scale(Ref<Transform> t, const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(
      *this, [t] { return t->localScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }, to, duration,
      AsObject(t), true);
}

TweenHandle TweenScheduler::Scale(Ref<Transform> t, float to, float duration) {
  return Scale(t, glm::vec3(to), duration);
}

TweenHandle TweenScheduler::ShakePosition(Ref<Transform> t, float duration, const ShakeSettings& settings) {
  return TweenHandle(&Create<ShakeTween>(t, duration, settings));
}

TweenHandle TweenScheduler::ShakePosition(Ref<Transform> t, float duration, float strength, int vibrato,
                                          float randomness, bool snapping, bool fadeOut, ShakeMode mode) {
  ShakeSettings s;
  // One strength for all three axes: 2 becomes (2, 2, 2). Different strengths per axis need the
  // overload that takes ShakeSettings.
  s.strength = glm::vec3(strength);
  s.vibrato = vibrato;
  s.randomness = randomness;
  s.snapping = snapping;
  s.fadeOut = fadeOut;
  s.mode = mode;
  return ShakePosition(t, duration, s);
}

TweenHandle TweenScheduler::PunchPosition(Ref<Transform> t, const glm::vec3& punch, float duration, int vibrato,
                                          float elasticity, bool snapping) {
  return TweenHandle(&Create<PunchTween>(t, punch, duration, vibrato, elasticity, snapping));
}

// ---------------------------------------------------------------- calls and sequences

TweenHandle TweenScheduler::DelayedCall(float seconds, std::function<void()> fn) {
  // The empty owner comes with false, so the node can tell "never had an owner" from "owner gone";
  // the overload below passes true.
  auto& node = Create<CallbackTween>(seconds, std::move(fn), Ref<Object>(), false);
  // Nodes start out on game time. Real time makes the call follow unscaledDeltaTime, whatever the
  // game's time scale.
  node.SetTimeMode(TimeMode::Real);
  return TweenHandle(&node);
}

TweenHandle TweenScheduler::DelayedCall(float seconds, Ref<Object> owner, std::function<void()> fn) {
  auto& node = Create<CallbackTween>(seconds, std::move(fn), owner, true);
  node.SetTimeMode(TimeMode::Real);
  return TweenHandle(&node);
}

SequenceHandle TweenScheduler::Sequence() { return SequenceHandle(&Create<SequenceTween>()); }

// ---------------------------------------------------------------- control

int TweenScheduler::KillTweensOf(const Ref<Object>& target, bool complete) {
  // Tweens made without a target hold an empty ref, so an empty argument would match them; it
  // kills nothing instead.
  if (!target) return 0;
  return KillWhere(complete, [&](const TweenNode& n) { return n.target() == target; });
}

void TweenScheduler::KillAll(bool complete) {
  KillWhere(complete, [](const TweenNode&) { return true; });
}

// Picks first and kills afterwards, because kill handlers may create tweens and so reallocate
// _nodes during the walk. Tweens they create are not in the picked range and survive, even under
// KillAll.
template <class F>
int TweenScheduler::KillWhere(bool complete, F&& pick) {
  // The handles go on one shared list, past whatever an outer kill (whose handler got here) put
  // there; the list keeps its room between kills.
  const size_t first = _killing.size();
  for (auto& n : _nodes)
    if (!n->nested() && !n->killed() && pick(*n)) _killing.emplace_back(n.get());
  const size_t end = _killing.size();
  // By index: a kill handler may kill more and grow the list meanwhile.
  for (size_t i = first; i < end; ++i) TweenHandle(_killing[i]).Kill(complete);
  // Drops only this call's own range. If an outer kill had listed 3 handles and this one added 2,
  // first is 3 and end is 5, and the outer 3 are left for its loop to go on with.
  _killing.resize(first);
  // Counts the tweens picked, including one that a handler killed before its turn came.
  return static_cast<int>(end - first);
}

// A sequence counts as one however many elements it holds, and paused tweens count too. Killed
// nodes still awaiting Compact do not.
size_t TweenScheduler::ActiveCount() const {
  size_t count = 0;
  for (auto& n : _nodes)
    if (!n->nested() && !n->killed()) ++count;
  return count;
}

}  // namespace wf
