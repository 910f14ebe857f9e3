/*
 * Swaps a body part's skinned renderer for a static copy and later lets that copy come loose.
 * Start prepares the copy, keeps physics off and listens to the parent piece. Break frees the
 * piece with a body of its own, while ParentBreak only hangs it on the parent piece. Both end in
 * CommonBreak, which raises this piece's listeners, so one break runs down the chain of pieces
 * hanging from it. _isBreak lets each piece break once, whichever way comes first.
 */
#include "bodies/BreakableHumanoidParts.h"

#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wf {

WF_REGISTER_COMPONENT(BreakableHumanoidParts)

void BreakableHumanoidParts::Describe(ComponentFields<BreakableHumanoidParts>& f) {
  f.Field("_parentParts", &BreakableHumanoidParts::_parentParts)
      .Field("_skinnedRenderer", &BreakableHumanoidParts::_skinnedRenderer)
      .Field("_staticMesh", &BreakableHumanoidParts::_staticMesh)
      .Field("_staticRenderer", &BreakableHumanoidParts::_staticRenderer)
      .Field("_collider", &BreakableHumanoidParts::_collider)
      .Field("_rigidbody", &BreakableHumanoidParts::_rigidbody);
}

namespace {
template <class T>
T* TakeOrAdd(GameObject& o) {
  // Prefers the component already on the object, so a configured one is not doubled.
  if (T* t = o.GetComponent<T>()) return t;
  return o.AddComponent<T>();
}
}  // namespace

void BreakableHumanoidParts::Start() {
  GameObject& self = gameObject();
  if (!_skinnedRenderer) _skinnedRenderer = Ref<MeshRenderer>(self.GetComponent<MeshRenderer>());
  MeshRenderer* skinned = _skinnedRenderer.Get();
  // Stopping here leaves the piece without a copy, a listener on its parent or a remembered stage.
  if (!skinned) {
    Log::Error("エラー：MeshRendererがアタッチされていません！:" + self.name());
    return;
  }
  if (!_staticMesh) _staticMesh = Ref<MeshFilter>(TakeOrAdd<MeshFilter>(self));
  if (!_staticRenderer) {
    // The skinned renderer may sit on this very object: the copy then needs its own renderer.
    MeshRenderer* own = self.GetComponent<MeshRenderer>();
    _staticRenderer = Ref<MeshRenderer>(own && own != skinned ? own : self.AddComponent<MeshRenderer>());
  }
  const MeshFilter* source = skinned->gameObject().GetComponent<MeshFilter>();
  // Physics nested under a ragdoll part, even switched off, changes how the ragdoll settles:
  // while attached the piece only draws and rides its part; its collider and body are taken or
  // added when it breaks off.
  self.ReserveComponents(2);  // the body and collider a break may add
  if (!_rigidbody) _rigidbody = Ref<Rigidbody>(self.GetComponent<Rigidbody>());
  if (Rigidbody* rb = _rigidbody.Get()) {
    // A body that came with the object is kept but held still and switched off until Break turns
    // it on.
    rb->SetIsKinematic(true);
    rb->SetEnabled(false);
  }
  if (!_collider) _collider = Ref<MeshCollider>(self.GetComponent<MeshCollider>());
  if (MeshCollider* collider = _collider.Get()) collider->SetEnabled(false);

  // A mesh already set on the copy is kept; only an empty copy takes the skinned part's mesh.
  if (MeshFilter* copy = _staticMesh.Get(); copy && !copy->mesh() && source) copy->SetMesh(source->mesh());
  _staticRenderer->SetSharedMaterials(skinned->sharedMaterials());
  skinned->SetEnabled(false);
  _staticRenderer->SetEnabled(true);
  // A piece named as its own parent is skipped, as it would only listen to itself.
  if (BreakableHumanoidParts* parent = _parentParts.Get(); parent && parent != this)
    parent->AddOnBreakCallback(this, [this] { ParentBreak(); });
  // Remembered so that Break can tell whether the stage has changed since.
  _currentStage = Ref<Transform>(GameDataManager::GetStageTransform());
}

void BreakableHumanoidParts::Break(const glm::vec3& velocity, Transform* parent) {
  // Also covers a piece that already went along with its parent: it stays attached and gets no
  // body of its own.
  if (_isBreak) return;
  Transform* stage = GameDataManager::GetStageTransform();
  // A given parent wins. Otherwise the piece moves under the stage only if that is still the one
  // it started in; after a stage change it stays where it hangs.
  if (parent)
    transform().SetParent(parent, true);
  else if (stage && stage == _currentStage.Get())
    transform().SetParent(stage, true);
  CommonBreak();
  if (!_rigidbody) _rigidbody = Ref<Rigidbody>(TakeOrAdd<Rigidbody>(gameObject()));
  if (!_collider) _collider = Ref<MeshCollider>(TakeOrAdd<MeshCollider>(gameObject()));
  if (MeshCollider* collider = _collider.Get()) {
    // Vertices the collider already has are kept; one just added has none and takes those of the
    // drawn mesh.
    if (MeshFilter* copy = _staticMesh.Get(); copy && copy->mesh() && collider->vertices().empty())
      collider->SetVertices(copy->mesh()->vertices());
    collider->SetEnabled(true);
  }
  if (Rigidbody* rb = _rigidbody.Get()) {
    rb->SetEnabled(true);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    // Set last, once the body is enabled and no longer kinematic, so the throw acts on a moving
    // body.
    rb->SetVelocity(velocity);
  }
}

void BreakableHumanoidParts::ParentBreak() {
  if (_isBreak) return;
  // Hung directly on the parent piece, it follows that piece's fall; no body or collider is
  // switched on here.
  if (BreakableHumanoidParts* parent = _parentParts.Get()) transform().SetParent(&parent->transform(), true);
  CommonBreak();
}

void BreakableHumanoidParts::CommonBreak() {
  // Set before the listeners run, so one that calls Break or ParentBreak on this piece again
  // returns at once instead of looping.
  _isBreak = true;
  if (_onBreakCallback) _onBreakCallback->Raise();
  // Repeated from Start, in case something switched the renderers back in between.
  if (MeshRenderer* skinned = _skinnedRenderer.Get()) skinned->SetEnabled(false);
  if (MeshRenderer* copy = _staticRenderer.Get()) copy->SetEnabled(true);
  gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast"));
}

void BreakableHumanoidParts::SetMaterial(const MaterialRef& material) {
  // Changes only the static copy and does nothing while there is none. Start overwrites the copy's
  // materials with the skinned ones, so a material set before it is lost.
  if (MeshRenderer* copy = _staticRenderer.Get()) copy->SetSharedMaterial(material);
}

void BreakableHumanoidParts::AddOnBreakCallback(Object* owner, std::function<void()> callback) {
  // The list is made by the first listener; CommonBreak therefore checks for it before raising.
  if (!_onBreakCallback) _onBreakCallback = std::make_unique<CallbackList<>>();
  if (owner)
    _onBreakCallback->Add(Ref<Object>(owner), std::move(callback));
  else
    _onBreakCallback->Add(std::move(callback));
}

}  // namespace wf
