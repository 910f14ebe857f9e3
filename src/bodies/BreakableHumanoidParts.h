// BreakableHumanoidParts: a piece of an enemy's mesh that can come off its dead body. While
// attached it draws a static copy of the part's mesh, kinematic and without collision; broken, it
// is a free falling body of its own (or rides the piece it hangs from). Owns its break listeners.
#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class MeshFilter;
class MeshRenderer;
class MeshCollider;
class Rigidbody;

class BreakableHumanoidParts : public Behaviour {
  WF_COMPONENT(BreakableHumanoidParts)
 public:
  // Comes off with the given velocity, under parent (none: under the stage it started in).
  void Break(const glm::vec3& velocity, Transform* parent);
  // The piece it hangs from broke: it goes along, still attached to it.
  void ParentBreak();
  void SetMaterial(const MaterialRef& material);
  void AddOnBreakCallback(Object* owner, std::function<void()> callback);
  bool IsBreak() const { return _isBreak; }
  Rigidbody* GetRigidbody() const { return _rigidbody.Get(); }

 protected:
  void Start() override;

 private:
  void CommonBreak();

  Ref<BreakableHumanoidParts> _parentParts;
  Ref<MeshRenderer> _skinnedRenderer;
  Ref<MeshFilter> _staticMesh;
  Ref<MeshRenderer> _staticRenderer;
  Ref<MeshCollider> _collider;
  Ref<Rigidbody> _rigidbody;
  std::unique_ptr<CallbackList<>> _onBreakCallback;
  bool _isBreak = false;
  Ref<Transform> _currentStage;
};

}  // namespace wf
