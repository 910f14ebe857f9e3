// HumanHub: the placeholder of one enemy in a stage or segment. When its owner initialises it,
// it creates the enemy from a list of variants (chosen by stored flags), hands it its settings,
// scale and collision layer (20 + index), and wires its shield; in endless battle it keeps the
// enemy hidden until the camera has a clear line of sight to it. Owns its initialise relay.
// As an enemy group it holds one enemy (index 0), living under the hub.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "bodies/IHumanGetter.h"
#include "foundation/IInitializer.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Human;
class Shield;
class ChildTrigger;

class HumanHub : public Behaviour, public IInitializer, public IHumanGetter {
  WF_COMPONENT(HumanHub)
 public:
  static constexpr int FIRST_HUMAN_LAYER = 20;

  // layer: the hub's index in its stage's or segment's list.
  void Initialize(int layer);
  Human* GetActiveHuman() const { return _activeHuman.Get(); }
  Human* GetHuman(int index) override { return index == 0 ? _activeHuman.Get() : nullptr; }
  Transform* GetHumanParent() override { return &transform(); }
  void AddOnInitialize(Object* owner, std::function<void()> onInitialize) {
    Initializer().AddOnInitialize(owner, std::move(onInitialize));
  }
  bool Catchable() const { return _catchable; }
  void SetCatchable(bool on) { _catchable = on; }
  InitializerBase& Initializer() override { return _initializer; }
  int GetChildLayer() const { return _childLayer; }
  bool IsVisibleCheck() const { return _isVisibleCheck; }
  // The variant the stored flags choose: 0 normal, 1-4 the flag variants.
  static int ChooseVariantIndex();

  void Awake() override;
  void Update() override;

 private:
  // The enemy of the variant the stored flags choose, cloned under the hub; none on a broken list.
  Human* CreateHuman();
  // Endless battle: the enemy stays hidden until the camera has a clear line of sight to it.
  void HideUntilSeen(GameObject& enemy);
  void StartVisibleCheck();
  void StopVisibleCheck();
  void VisibleCheck();

  std::vector<AssetRef<Prefab>> _ListHuman;
  int _childLayer = 20;
  AssetRef<AnimatorController> _animeController;
  AssetRef<AnimatorController> _animFlinch;
  Ref<Shield> _shield;
  bool _isFallable = true;
  bool _initIsFloorDead = true;
  Ref<ChildTrigger> _showHumanCheckar;
  bool _isLog = false;
  bool _catchable = true;
  bool _isLook = true;
  Ref<Human> _activeHuman;
  bool _isInitialize = false;
  glm::vec3 _scale{1.0f};
  bool _isVisibleCheck = false;
  Ref<Transform> _cameraTransform;
  Ref<Transform> _showHumanCheckarTransform;
  InitializerBase _initializer;
};

}  // namespace wf
