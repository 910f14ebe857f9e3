/*
 * Moves whatever hits the entrance collider to a destination point. Start connects the entrance to
 * TryWarp once both references are present, and TryWarp treats an enemy's body part, another
 * catchable and a plain object differently.
 */
#include "stages/gimmicks/WarpPipe.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(WarpPipe)

void WarpPipe::Describe(ComponentFields<WarpPipe>& f) {
  f.RequiredField("_childCollider", &WarpPipe::_childCollider).RequiredField("_warpToPos", &WarpPipe::_warpToPos);
}

Transform* WarpPipe::GimmickTransform() {
  ChildTrigger* t = _childCollider.Get();
  return t ? &t->transform() : &transform();
}

void WarpPipe::Start() {
  ChildTrigger* entrance = _childCollider.Get();
  if (!entrance || !_warpToPos) {
    gimmick::LogMissing("WarpPipe", gameObject(), !entrance ? "_childCollider" : "_warpToPos");
    return;
  }
  entrance->AddCallbackOnCollisionEnter(this, [this](const Collision& c) { TryWarp(c); });
}

void WarpPipe::TryWarp(const Collision& collision) {
  Transform* to = _warpToPos.Get();
  if (!to) return;
  // Counts contacts that had a destination, not distinct objects, and so includes things that
  // cannot be caught.
  ++_warps;
  const glm::vec3 target = to->position();
  CatchableObj* c = GameDataManager::GetCatchableObj(&collision.gameObject());
  HumanChild* part = c ? c->TryGetHumanChild() : nullptr;
  // A hit on one body part moves the whole enemy. Velocities are cleared after the release, so
  // speed left over from either step is dropped.
  if (Human* enemy = part ? part->Gethuman() : nullptr) {
    enemy->SetPos(target);
    enemy->OnRelease();
    enemy->PartsActiion([](HumanChild& p) {
      if (Rigidbody* rb = p.GetRigidbody()) rb->SetVelocity(glm::vec3(0.0f));
    });
  } else if (c) {
    c->transform().SetPosition(target);
    c->OnRelease();
    if (Rigidbody* rb = c->GetRigidbody()) rb->SetVelocity(glm::vec3(0.0f));
  } else {
    // Position only: the velocity of an unregistered object is left as it is.
    collision.transform().SetPosition(target);
  }
}

}  // namespace wf
