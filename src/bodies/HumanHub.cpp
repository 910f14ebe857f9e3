/*
 * Spawns one enemy under the hub, configures it and, outside the main game mode, keeps it hidden
 * until the camera sees its checker object. Initialize runs once: it picks a template, passes on
 * the settings, raises the initialise relay and disables the hub. HideUntilSeen then deactivates
 * the enemy and lets the checker's render callbacks switch the hub's Update on and off. While it
 * is on, VisibleCheck casts a ray from the main camera, and a first hit on the checker activates
 * the enemy and retires the checker.
 */
#include "bodies/HumanHub.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/Shield.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanHub)

void HumanHub::Describe(ComponentFields<HumanHub>& f) {
  f.Field("_ListHuman", &HumanHub::_ListHuman)
      .Field("_childLayer", &HumanHub::_childLayer)
      .Field("_animeController", &HumanHub::_animeController)
      .Field("_animFlinch", &HumanHub::_animFlinch)
      .Field("_shield", &HumanHub::_shield)
      .Field("_isFallable", &HumanHub::_isFallable)
      .Field("_initIsFloorDead", &HumanHub::_initIsFloorDead)
      .Field("_showHumanCheckar", &HumanHub::_showHumanCheckar)
      .Field("_isLog", &HumanHub::_isLog)
      .Field("_catchable", &HumanHub::_catchable)
      .Field("_isLook", &HumanHub::_isLook);
}

void HumanHub::Awake() { _initializer.Init(this, this); }

int HumanHub::ChooseVariantIndex() {
  SettingsStore* store = SettingsStore::Current();
  // The two Change flags count only while is_BananaMan is 1. With it set, both give 4, background
  // alone 2, character alone 3 and neither 1.
  if (!store || store->GetInt("is_BananaMan", 0) != 1) return 0;
  const bool background = store->GetInt("Change_Background", 0) != 0;
  const bool character = store->GetInt("Change_Character", 0) != 0;
  if (background && character) return 4;
  if (background) return 2;
  if (character) return 3;
  return 1;
}

void HumanHub::Initialize(int layer) {
  if (_isInitialize) return;
  // Set before anything can fail, so a hub whose enemy could not be created does not try again on
  // a later call.
  _isInitialize = true;
  // Index 3 gives layer 23, so enemies in the same list get different layers.
  _childLayer = layer + FIRST_HUMAN_LAYER;
  // The hub's scale moves to the enemy through SetScale below; leaving it on the hub as well would
  // apply it twice to the child.
  _scale = transform().localScale();
  transform().SetLocalScale(glm::vec3(1.0f));

  Human* human = CreateHuman();
  if (!human) return;
  _activeHuman = Ref<Human>(human);

  human->SetChildLayer(_childLayer);
  human->SetFlinchAnim(_animFlinch);
  human->SetIsFallable(_isFallable);
  human->SetInitIsFloorDead(_initIsFloorDead);
  human->SetIsLog(_isLog);
  human->SetCatchable(_catchable);
  human->SetIsLook(_isLook);

  if (_animeController) {
    human->SetAnimatorController(_animeController);
  } else if (auto* tweens = world().GetSystem<TweenScheduler>()) {
    // The enemy may be gone before the 0.01 s delay ends, so the callback holds a Ref and tests it
    // instead of keeping the raw pointer.
    Ref<Human> created(human);
    tweens->DelayedCall(0.01f, [created] {
      if (Human* h = created.Get()) h->DesableAnimation();
    });
  }
  if (Transform* ghost = human->GetGhost()) ghost->SetParent(&transform());
  human->SetScale(_scale);

  if (_shield) {
    Ref<Human> created(human);
    human->AddOnInitialize(this, [this, created] {
      Human* h = created.Get();
      if (Shield* shield = _shield.Get(); shield && h)
        shield->SetUp(&transform(), h, h->GetParts(HumanParts::forearmL));
    });
  }

  // Raised only after the enemy has its settings and scale, then emptied, so each handler runs at
  // most once.
  _initializer.OnInitialize.Raise();
  _initializer.OnInitialize.Clear();
  // Update has nothing to do until the checker is rendered; StartVisibleCheck enables the hub
  // again.
  SetEnabled(false);

  if (GameDataManager::GetGameMode() == GameMode::main) {
    if (_showHumanCheckar) _showHumanCheckar->gameObject().SetActive(false);
    return;
  }
  HideUntilSeen(human->gameObject());
}

Human* HumanHub::CreateHuman() {
  int index = ChooseVariantIndex();
  if (index >= int(_ListHuman.size()) || !_ListHuman[size_t(index)]) {
    Log::Error("HumanHub " + gameObject().name() + ": no enemy template for variant " + std::to_string(index) +
               " (_ListHuman has " + std::to_string(_ListHuman.size()) + "); using variant 0");
    index = 0;
  }
  if (_ListHuman.empty() || !_ListHuman[0]) {
    Log::Error("HumanHub " + gameObject().name() + ": _ListHuman is empty");
    return nullptr;
  }
  GameObject* obj = world().Instantiate(*_ListHuman[size_t(index)], &transform());
  if (!obj) return nullptr;
  obj->SetActive(true);
  obj->transform().SetLocalPosition(glm::vec3(0.0f));
  obj->transform().SetLocalEulerAngles(glm::vec3(1.0f));
  Human* human = obj->GetComponent<Human>();
  if (!human) {
    Log::Error("HumanHub " + gameObject().name() + ": template " + _ListHuman[size_t(index)].name() +
               " has no Human on its root");
    return nullptr;
  }
  return human;
}

void HumanHub::HideUntilSeen(GameObject& enemy) {
  if (Camera* camera = Camera::Main(world())) _cameraTransform = Ref<Transform>(&camera->transform());
  ChildTrigger* checker = _showHumanCheckar.Get();
  if (!checker) {
    // Nothing could ever reveal it: an enemy hidden for good would hold up the run.
    Log::Error("HumanHub " + gameObject().name() + ": _showHumanCheckar is not set; the enemy stays visible");
    return;
  }
  _showHumanCheckarTransform = Ref<Transform>(&checker->transform());
  enemy.SetActive(false);
  checker->AddOnWillRenderObject(this, [this] {
    Camera* current = Camera::Current();
    // Other cameras also trigger the render callback; being drawn by one of them must not start
    // the check.
    if (current && current->gameObject().name() != Camera::MAIN_CAMERA_NAME) return;
    // Must come before VisibleCheck, which clears the flag on success; in the reverse order the
    // flag would be set again after the enemy was revealed.
    StartVisibleCheck();
    VisibleCheck();
  });
  checker->AddOnBecameInVisible(this, [this] { StopVisibleCheck(); });
}

void HumanHub::StartVisibleCheck() {
  _isVisibleCheck = true;
  SetEnabled(true);
}

void HumanHub::StopVisibleCheck() {
  _isVisibleCheck = false;
  SetEnabled(false);
}

void HumanHub::Update() {
  if (_isVisibleCheck && GameDataManager::GetGameMode() != GameMode::main) VisibleCheck();
}

void HumanHub::VisibleCheck() {
  Transform* camera = _cameraTransform.Get();
  Transform* checker = _showHumanCheckarTransform.Get();
  PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
  if (!camera || !checker || !physics) return;
  const glm::vec3 from = camera->position();
  const glm::vec3 to = checker->position();
  const float distance = glm::length(to - from);
  // Guards the division by distance below.
  if (distance <= 0) return;
  RaycastHit hit;
  const uint32_t mask = Layers::GetMask({"ShowHumanChecker", "Floor", "Default"});
  // The ray ends at the checker's position, and no hit at all leaves the enemy hidden. Triggers
  // are ignored, so the checker needs a solid collider on a masked layer to be found.
  if (!physics->Raycast(from, (to - from) / distance, hit, distance, mask, QueryTriggers::Ignore)) return;
  const bool seen = hit.transform == checker;
  if (!seen) return;  // something stands between: the enemy stays hidden
  if (Human* human = _activeHuman.Get()) human->gameObject().SetActive(true);
  checker->gameObject().SetActive(false);
  _isVisibleCheck = false;
}

}  // namespace wf
