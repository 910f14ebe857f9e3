/*
 * Trigger contacts go to TryPlaySmoke, which kills an enemy and spends one smoke effect on it.
 * _humanList holds the enemies already taken, so their other parts cost no further effects.
 * _showSmokeNum is both the number of kills and the index of the next effect.
 */
#include "stages/gimmicks/GimmickMagma.h"

#include <algorithm>

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(GimmickMagma)

void GimmickMagma::Describe(ComponentFields<GimmickMagma>& f) {
  f.Field("_iInitializer", &GimmickMagma::_iInitializer)
      .RequiredField("_childTrigger", &GimmickMagma::_childTrigger)
      .RequiredField("_effectSmokeList", &GimmickMagma::_effectSmokeList)
      .Field("_soundSmoke", &GimmickMagma::_soundSmoke);
}

std::string GimmickMagma::GimmickStateName() const {
  // An empty effect list reads as "spent" from the start, and such a pool kills nobody.
  return _showSmokeNum >= static_cast<int>(_effectSmokeList.size()) ? "spent" : "armed";
}

Transform* GimmickMagma::GimmickTransform() {
  ChildTrigger* t = _childTrigger.Get();
  return t ? &t->transform() : &transform();
}

void GimmickMagma::Awake() {
  _humanList.clear();
  if (IInitializer* initializer = _iInitializer.Value())
    initializer->AddOnInitialize(this, [this] { Initialize(); });
}

// A pool placed without an initialiser sets itself up before its first frame.
void GimmickMagma::Start() {
  if (!_iInitializer.Value()) Initialize();
}

void GimmickMagma::Initialize() {
  // Without this guard a second call would subscribe to the trigger again.
  if (_isInitialize) return;
  _isInitialize = true;
  ChildTrigger* t = _childTrigger.Get();
  if (!t) {
    gimmick::LogMissing("GimmickMagma", gameObject(), "_childTrigger");
    return;
  }
  t->AddCallbackOnTriggerEnter(this, [this](Collider& other) { TryPlaySmoke(other); });
}

void GimmickMagma::TryPlaySmoke(Collider& other) {
  CatchableObj* c = GameDataManager::GetCatchableObj(&other.gameObject());
  Human* enemy = c ? c->TryGetParentHuman() : nullptr;
  if (!enemy) return;
  auto known = [enemy](const Ref<Human>& h) { return h.Get() == enemy; };
  if (std::any_of(_humanList.begin(), _humanList.end(), known)) return;
  // With three effects, indexes 0 to 2 serve the first three enemies, and a fourth passes through
  // unharmed.
  if (_showSmokeNum >= static_cast<int>(_effectSmokeList.size())) return;
  enemy->OnRelease();
  enemy->OnBreak();
  _humanList.emplace_back(enemy);
  // An empty slot shows no smoke, but the kill still counts and the index still moves on.
  if (ParticleEffect* smoke = _effectSmokeList[_showSmokeNum].Get()) {
    glm::vec3 p = other.transform().position();
    // Only x and z follow the body part; the effect keeps its own height.
    smoke->transform().SetPosition({p.x, smoke->transform().position().y, p.z});
    smoke->Play();
  }
  gimmick::PlayClipOnce(_soundSmoke.Get());
  ++_showSmokeNum;
}

}  // namespace wf
