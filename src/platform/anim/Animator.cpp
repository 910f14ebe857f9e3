/*
 * Plays a controller's states over time and writes the resulting poses to the transforms below the
 * object. An update first matches the run-time state to the current controller, binds the bones if
 * needed, advances the clocks, may take a transition and then applies the pose; SetBool and Play
 * only change state that the next update shows. Poses are addressed by bone index, so _bones, the
 * scratch poses and the controller's bone list must keep the same order and length.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace wf {

void Animator::Describe(ComponentFields<Animator>& f) { f.Field("controller", &Animator::_controller); }

void Animator::SetController(AssetRef<AnimatorController> controller) {
  _controller = std::move(controller);
  _bindDirty = true;
  ResetState();
}

void Animator::EnsureRunning() {
  // The loader sets the field directly; the state catches up on first use.
  if (_running != _controller.get()) {
    _bindDirty = true;
    ResetState();
  }
}

void Animator::ResetState() {
  _running = _controller.get();
  _params.clear();
  _state = -1;
  _stateTime = 0;
  _fromState = -1;
  _fromTime = _fadeTime = _fadeDuration = 0;
  if (!_running) return;
  // Values are stored in the controller's parameter order, because FindParameter's result is used
  // directly as an index into _params.
  for (auto& p : _running->parameters()) _params.push_back(p.defaultValue ? 1 : 0);
  _state = _running->defaultState();
}

void Animator::SetBool(std::string_view name, bool value) {
  EnsureRunning();
  if (!_running) return;
  int i = _running->FindParameter(name);
  if (i >= 0) _params[size_t(i)] = value ? 1 : 0;
}

// Being const, this cannot reset the state. Until the run-time state has caught up with a newly
// set controller, it answers with the default that the parameter will start from.
bool Animator::GetBool(std::string_view name) const {
  if (!_running || _running != _controller.get()) {
    if (!_controller) return false;
    int i = _controller->FindParameter(name);
    return i >= 0 && _controller->parameters()[size_t(i)].defaultValue;
  }
  int i = _running->FindParameter(name);
  return i >= 0 && _params[size_t(i)] != 0;
}

void Animator::Play(std::string_view stateName) {
  EnsureRunning();
  if (!_running) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": Play(\"" + std::string(stateName) +
                 "\") with no controller");
    return;
  }
  int s = _running->FindState(stateName);
  if (s < 0) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": controller \"" + _controller.name() +
                 "\" has no state \"" + std::string(stateName) + "\"");
    return;
  }
  _state = s;
  _stateTime = 0;
  _fromState = -1;
  _fadeTime = _fadeDuration = 0;
}

void Animator::Rebind() {
  _bindDirty = true;
  ResetState();
  Bind();
}

void Animator::Bind() {
  _bindDirty = false;
  _bones.clear();
  if (!_running) return;
  for (const auto& bone : _running->bones()) {
    Transform* t = bone.path.empty() ? &transform() : transform().Find(bone.path);
    BoundBone b;
    if (!t) {
      Log::Warning("Animator on \"" + gameObject().name() + "\": controller \"" + _controller.name() +
                   "\" animates \"" + bone.path + "\", which is not below it");
      // The empty entry keeps _bones in step with the controller's bone list; ApplyPose skips it.
      _bones.push_back(b);
      continue;
    }
    b.transform = t;
    // A transform's bind pose is taken the first time it is seen and reused on later binds.
    // Reading it again after a clip has run would take the animated pose for the rest pose.
    auto it = std::find_if(_bindPoses.begin(), _bindPoses.end(),
                           [t](const RememberedBind& r) { return r.transform.Get() == t; });
    if (it == _bindPoses.end()) {
      _bindPoses.erase(std::remove_if(_bindPoses.begin(), _bindPoses.end(),
                                      [](const RememberedBind& r) { return r.transform.IsNone(); }),
                       _bindPoses.end());
      _bindPoses.push_back({t, {t->localRotation(), t->localPosition()}});
      // The iterator is set anew because the erase and the push_back above may have invalidated
      // it.
      it = _bindPoses.end() - 1;
    }
    b.bind = it->pose;
    _bones.push_back(b);
  }
}

// Exit times count passes of the current clip: 0.5 is met halfway through, and 2 needs two passes,
// since the state's time is not wrapped when it loops. A state without a clip counts as 1 from the
// start, so an exit time above 1 is never met there.
bool Animator::Holds(const AnimatorController::Transition& t) const {
  for (const auto& c : t.conditions)
    if ((_params[size_t(c.parameter)] != 0) != c.value) return false;
  if (t.exitTime >= 0 && _running->NormalizedTime(_state, _stateTime) < t.exitTime) return false;
  return true;
}

// The first transition in file order that holds wins within each group. Without the test against
// _state, an any-state transition whose condition stays true would restart its target again and
// again.
void Animator::TakeTransition() {
  const auto& all = _running->transitions();
  const AnimatorController::Transition* chosen = nullptr;
  // Transitions from any state come first; they never re-enter the state already playing.
  for (const auto& t : all)
    if (t.from == AnimatorController::ANY_STATE && t.to != _state && Holds(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const auto& t : all)
      if (t.from == _state && Holds(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return;
  if (chosen->duration > 0) {
    // The old state keeps its own clock, so it goes on moving while it fades out and the new one
    // starts from 0.
    _fromState = _state;
    _fromTime = _stateTime;
    _fadeTime = 0;
    _fadeDuration = chosen->duration;
  } else {
    _fromState = -1;
  }
  _state = chosen->to;
  _stateTime = 0;
}

void Animator::Update() { Update(world().time().deltaTime); }

void Animator::Update(float dt) {
  EnsureRunning();
  if (!_running || _state < 0) return;
  if (_bindDirty) Bind();
  _stateTime += dt;
  if (_fromState >= 0) {
    _fromTime += dt;
    _fadeTime += dt;
    if (_fadeTime >= _fadeDuration) _fromState = -1;
  }
  // Nothing is taken during a cross-fade, so a pose never blends more than two states. A fade that
  // ended just above already allows the next transition in this same update.
  if (_fromState < 0) TakeTransition();
  ApplyPose();
}

void Animator::SampleState(int state, float time, std::vector<BonePose>& pose) const {
  pose.resize(_bones.size());
  // Each pose starts from the bind pose and not from the previous frame; a state without a clip
  // therefore shows the bind pose.
  for (size_t i = 0; i < _bones.size(); ++i) pose[i] = _bones[i].bind;
  const auto& s = _running->states()[size_t(state)];
  if (s.clip >= 0) _running->clips()[size_t(s.clip)].Sample(time * s.speed, s.loop, pose);
}

void Animator::ApplyPose() {
  SampleState(_state, _stateTime, _pose);
  if (_fromState >= 0) {
    SampleState(_fromState, _fromTime, _fromPose);
    // The weight belongs to the new state: 0.1 s into a fade of 0.4 s gives 0.25, a quarter of the
    // way from the old pose to the new one.
    float w = _fadeDuration > 0 ? std::clamp(_fadeTime / _fadeDuration, 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < _pose.size(); ++i) {
      _pose[i].rotation = glm::slerp(_fromPose[i].rotation, _pose[i].rotation, w);
      _pose[i].position = glm::mix(_fromPose[i].position, _pose[i].position, w);
    }
  }
  const auto& bones = _running->bones();
  for (size_t i = 0; i < _bones.size(); ++i) {
    Transform* t = _bones[i].transform.Get();
    if (!t) continue;
    // Only channels that some clip of this controller keys are written, so a bone that is merely
    // rotated keeps a position set by other code.
    if (bones[i].rotation) t->SetLocalRotation(_pose[i].rotation);
    if (bones[i].position) t->SetLocalPosition(_pose[i].position);
  }
}

std::string Animator::GetCurrentStateName() const {
  if (!_controller) return {};
  if (_running != _controller.get()) return _controller->states()[size_t(_controller->defaultState())].name;
  return _state >= 0 ? _running->states()[size_t(_state)].name : std::string();
}

bool Animator::IsInState(std::string_view name) const {
  if (!_controller) return false;
  int s = _controller->FindState(name);
  // Compared by name and not with _state, which may still belong to the previous controller.
  return s >= 0 && _controller->states()[size_t(s)].name == GetCurrentStateName();
}

float Animator::normalizedTime() const {
  if (!_running || _running != _controller.get()) return 0;
  return _running->NormalizedTime(_state, _stateTime);
}

WF_REGISTER_COMPONENT(Animator)

}  // namespace wf
