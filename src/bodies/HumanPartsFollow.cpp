/*
 * Pulls a ragdoll's parts toward the pose of a second follower, the ghost, with a strength that
 * ramps up to 1. Each physics step while following is on, StepRamp advances the ramp and raises
 * the stand callbacks as it crosses OnStandLine; then, once the start delay is over, Pull drives
 * each part toward its counterpart at the same index. SetFollowBasePos supplies the point on the
 * ragdoll's side from which part offsets are measured, and SetIsFollow resets the ramp when
 * following stops.
 */
#include "bodies/HumanPartsFollow.h"

#include <algorithm>

#include "bodies/Human.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanPartsFollow)

void HumanPartsFollow::Describe(ComponentFields<HumanPartsFollow>& f) {
  f.Field("_human", &HumanPartsFollow::_human)
      .Field("_base", &HumanPartsFollow::_base)
      .Field("_waist", &HumanPartsFollow::_waist)
      .Field("_head", &HumanPartsFollow::_head)
      .Field("_neck", &HumanPartsFollow::_neck)
      .Field("_parts", &HumanPartsFollow::_parts)
      .Field("_followTarget", &HumanPartsFollow::_followTarget)
      .Field("_followForceCoefficient", &HumanPartsFollow::_followForceCoefficient)
      .Field("_followForceCoefficient2", &HumanPartsFollow::_followForceCoefficient2)
      .Field("_debugPos", &HumanPartsFollow::_debugPos);
}

namespace {
bool Endless() { return GameDataManager::GetGameMode() == GameMode::endlessBattle; }
}  // namespace

void HumanPartsFollow::Start() {
  if (Transform* base = _base.Get()) _basePos = base->position();
  // Faults are only logged; following still runs, and Pull skips pairs that lack a body or a
  // target.
  for (const std::string& fault : ConfigurationFaults())
    Log::Error("HumanPartsFollow " + gameObject().name() + ": " + fault);
}

void HumanPartsFollow::SetIsFollow(bool isFollow) {
  SettingsStore* store = SettingsStore::Current();
  // Without a store, or with is_Recovery at 0, requests to switch off are ignored as well as
  // requests to switch on.
  if (!store || store->GetInt("is_Recovery", 0) == 0) return;
  if (isFollow == _isFollow) return;
  // The reset happens on switching off, so the next start finds it ready: endless battle begins at
  // strength 0.4 with no delay, other modes at 0 after 0.1 s.
  if (!isFollow) {
    const bool endless = Endless();
    _realTime = 0;
    _followStartTime = endless ? 0.0f : 0.1f;
    _followTime = endless ? 0.4f : 0.0f;
    _isFollowBaseLock = false;
  }
  _isFollow = isFollow;
}

void HumanPartsFollow::SetFollowBasePos(const glm::vec3& pos, bool isMove) {
  Human* human = _human.Get();
  const bool animated = human && human->IsEnableAnimation();
  // Unless a move is forced, once following has lasted BASE_MOVE_TIME or the animation is running,
  // only the height is updated and the base locks, so the body no longer drifts sideways with pos.
  if (!isMove && (_realTime >= BASE_MOVE_TIME || animated)) {
    _basePos.y = pos.y;
    _isFollowBaseLock = true;
    return;
  }
  _basePos = pos;
  if (Transform* marker = _debugPos.Get()) marker->SetPosition(pos);
}

Transform* HumanPartsFollow::GetPartTransform(size_t index) const {
  return index < _parts.size() ? _parts[index].Get() : nullptr;
}

Rigidbody* HumanPartsFollow::GetParts(size_t index) const {
  Transform* t = GetPartTransform(index);
  return t ? t->gameObject().GetComponent<Rigidbody>() : nullptr;
}

void HumanPartsFollow::AddOnStand(Object* owner, std::function<void()> callback) {
  if (!_onStand) _onStand = std::make_unique<CallbackList<>>();
  if (owner)
    _onStand->Add(Ref<Object>(owner), std::move(callback));
  else
    _onStand->Add(std::move(callback));
}

void HumanPartsFollow::FixedUpdate() {
  if (!_isFollow) return;
  const bool endless = Endless();
  StepRamp(world().time().fixedDeltaTime, endless);
  // A stand-up listener may have switched following off.
  if (!_isFollow || _followStartTime > 0 || _parts.empty() || !_followTarget) return;
  Pull(endless);
}

void HumanPartsFollow::StepRamp(float dt, bool endless) {
  // The delay holds back only the pull; the ramp below already grows while it runs down.
  _followStartTime = std::max(0.0f, _followStartTime - dt);
  _realTime += dt;
  const float k1 = endless ? 0.12f : 0.05f;
  const float k2 = endless ? 0.05f : 0.02f;
  // The second term is per step, not scaled by dt, so changing the physics step changes the ramp's
  // speed. Outside endless battle, 0.5 with a 0.02 s step grows by 0.001 + 0.01 to 0.511.
  _followTime += dt * k1 + _followTime * k2;
  bool clamped = false;
  if (_followTime >= 1) {
    _followTime = 1;
    clamped = true;
  }
  // True only on the step that passes the line from below, so the callbacks do not repeat while
  // the value stays above it. The clamped case covers a line at 1, which the capped value could
  // never exceed.
  const bool crossed = _beforeFollowTime < OnStandLine && (_followTime > OnStandLine || clamped);
  _beforeFollowTime = _followTime;
  if (crossed && _onStand) _onStand->Raise();
}

void HumanPartsFollow::Pull(bool endless) {
  HumanPartsFollow& target = *_followTarget;
  Transform* targetBase = target._base.Get();
  if (!targetBase) return;
  const glm::vec3 goalBase = targetBase->position();
  const glm::vec3 scale = _human ? _human->transform().localScale() : glm::vec3(1.0f);
  const float b = endless ? 0.5f : 0.2f;
  for (size_t i = 0; i < _parts.size(); ++i) {
    Rigidbody* p = GetParts(i);
    Transform* g = target.GetPartTransform(i);
    if (!p || !g) continue;
    Transform& pt = p->transform();
    if (&pt == _neck.Get()) return;  // the neck ends the driven list
    // Both positions are taken relative to their own base, so the ghost may stand elsewhere. A
    // ghost part 1.5 above its base against a part 1.0 above _basePos gives 0.5 upward, before
    // scaling.
    const glm::vec3 offset = ((g->position() - goalBase) - (pt.position() - _basePos)) * scale;
    const bool strong = &pt == _head.Get() || &pt == _waist.Get();
    const float c = (strong ? _followForceCoefficient2 : _followForceCoefficient) * _followTime;
    glm::vec3 force = offset * c;
    // Moves the part directly in addition to the force, by a share of the offset per step: 0.2 at
    // strength 0.5 closes a tenth of it.
    glm::vec3 move = b * offset * _followTime;
    // A body on its way up is never pushed back down.
    if (p->velocity().y > 0) {
      force.y = std::max(0.0f, force.y);
      move.y = std::max(0.0f, move.y);
    }
    // Acceleration mode ignores mass, so changes to the parts' masses do not alter this pull.
    p->AddForce(force, ForceMode::Acceleration);
    pt.SetPosition(pt.position() + move);
  }
}

std::vector<std::string> HumanPartsFollow::ConfigurationFaults() const {
  std::vector<std::string> faults;
  if (!_base) faults.push_back("_base: not set");
  HumanPartsFollow* target = _followTarget.Get();
  if (!target) return faults;  // the ghost's own follower: it only shows the pose
  // Pull pairs parts by index, so lists of different length leave some parts without a
  // counterpart.
  if (target->_parts.size() != _parts.size())
    faults.push_back("_parts: " + std::to_string(_parts.size()) + " parts, the ghost's _followTarget lists " +
                     std::to_string(target->_parts.size()));
  for (size_t i = 0; i < _parts.size(); ++i)
    if (!GetParts(i)) faults.push_back("_parts: entry " + std::to_string(i) + " has no rigid body");
  if (!target->_base) faults.emplace_back("_followTarget: the ghost's follower has no _base");
  return faults;
}

}  // namespace wf
