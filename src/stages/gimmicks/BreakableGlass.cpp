/*
 * Swaps an intact pane for its shards on the first contact. Initialize, reached from the
 * initialiser's list or from Start, collects the shard bodies, listens to the pane's collisions
 * and hides the shards. Break then makes the swap once and passes the collision's relative
 * velocity to SetPartsVelocity, before the optional spray and sound.
 */
#include "stages/gimmicks/BreakableGlass.h"

#include <random>

#include "bodies/ChildTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/World.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(BreakableGlass)

void BreakableGlass::Describe(ComponentFields<BreakableGlass>& f) {
  f.Field("_iInitializer", &BreakableGlass::_iInitializer)
      .RequiredField("_preBreakGrass", &BreakableGlass::_preBreakGrass)
      .RequiredField("_breakParts", &BreakableGlass::_breakParts)
      .Field("_soundBreak", &BreakableGlass::_soundBreak)
      .Field("_effectBreak", &BreakableGlass::_effectBreak);
}

Transform* BreakableGlass::GimmickTransform() {
  ChildTrigger* pane = _preBreakGrass.Get();
  return pane ? &pane->transform() : &transform();
}

void BreakableGlass::Awake() {
  if (IInitializer* initializer = _iInitializer.Value())
    initializer->AddOnInitialize(this, [this] { Initialize(); });
}

// A pane placed without an initialiser sets itself up before its first frame.
void BreakableGlass::Start() {
  if (!_iInitializer.Value()) Initialize();
}

void BreakableGlass::Initialize() {
  // Initialize is public, so a repeated call must not register a second collision callback.
  if (_isInitialize) return;
  _isInitialize = true;
  ChildTrigger* pane = _preBreakGrass.Get();
  GameObject* parts = _breakParts.Get();
  if (!pane || !parts) {
    gimmick::LogMissing("BreakableGlass", gameObject(), !pane ? "_preBreakGrass" : "_breakParts");
    return;
  }
  std::vector<Rigidbody*> bodies;
  // The shards must still be active here, so they are collected before their parent is switched
  // off below.
  parts->GetComponentsInChildren(bodies);  // active shards only
  _rigidBodies.clear();
  for (Rigidbody* rb : bodies) _rigidBodies.emplace_back(rb);
  pane->AddCallbackOnCollisionEnter(this, [this](const Collision& c) { Break(c); });
  pane->gameObject().SetActive(true);
  parts->SetActive(false);
}

void BreakableGlass::Break(const Collision& collision) {
  // One hit can report several contacts; the first one decides the shards' velocity.
  if (_isBroken) return;
  _isBroken = true;
  if (ChildTrigger* pane = _preBreakGrass.Get()) pane->gameObject().SetActive(false);
  if (GameObject* parts = _breakParts.Get()) parts->SetActive(true);
  SetPartsVelocity(collision.relativeVelocity);
  if (ParticleEffect* spray = _effectBreak.Get()) spray->Play();
  gimmick::PlayClipOnce(_soundBreak.Get());
}

// The random steps add up from shard to shard. From an impact of (0, 0, 5), steps of (1, 0, 0) and
// (0, 1, 0) give the first shard (1, 0, 5) and the second (1, 1, 5).
void BreakableGlass::SetPartsVelocity(glm::vec3 velocity) {
  std::normal_distribution<float> gauss(0.0f, 1.0f);
  auto& random = world().random();
  for (Ref<Rigidbody>& shard : _rigidBodies) {
    glm::vec3 r(gauss(random), gauss(random), gauss(random));
    // Three normal samples, normalised, give a direction with no favoured side; a sample too short
    // to normalise becomes straight up.
    velocity += glm::length(r) > 1e-6f ? glm::normalize(r) : glm::vec3(0, 1, 0);
    if (Rigidbody* rb = shard.Get()) rb->SetVelocity(velocity);
  }
}

}  // namespace wf
