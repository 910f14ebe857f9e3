/*
 * Chooses materials, the camera background and the main light according to the stored
 * "Change_Background" setting. ResetMaterial serves single objects, while SetBackGroundColor and
 * SetEnableMainLight act on the scene's camera and light. PaletteEntry does the lookup for both
 * materials and background and returns null when there is no entry, so its callers need a
 * fallback.
 */
#include "feedback/MaterialManager.h"

#include "foundation/SaveDataManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"

namespace wf {

Ref<MaterialManager> MaterialManager::_instance;

void MaterialManager::Describe(ComponentFields<MaterialManager>& f) {
  f.Field("_inGameManager", &MaterialManager::_inGameManager)
      .Field("_materialList", &MaterialManager::_materialList)
      .Field("_camera", &MaterialManager::_camera)
      .Field("_mainLight", &MaterialManager::_mainLight);
}
WF_REGISTER_COMPONENT(MaterialManager)

namespace {
// Read from the store at each call, with 0 when nothing was saved, so a changed setting counts
// from the next call.
int ChangeBackground() { return SaveDataManager::Store().GetInt("Change_Background", 0); }
}  // namespace

void MaterialManager::Awake() {
  // A second instance removes its own object and returns before it can register the callback
  // below.
  if (_instance && _instance.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  _instance = this;
  // Initialize waits for the in-game manager's callback and is not run by Awake itself.
  if (IInGameManager* manager = _inGameManager.Value())
    manager->AddOnInitializeMaterialManager(this, [this] { Initialize(); });
}

MaterialRef MaterialManager::PaletteEntry(MaterialType type) const {
  if (_materialList.empty()) return nullptr;
  // Only the first palette in _materialList is used.
  const auto& palette = _materialList.front().list;
  const size_t i = static_cast<size_t>(type);
  return i < palette.size() ? palette[i] : nullptr;
}

MaterialRef MaterialManager::ResetMaterial(const MaterialRef& material, MaterialType type) const {
  // Any value other than 0 keeps the objects' own materials.
  if (ChangeBackground() != 0) return material;
  // A palette without the entry leaves the object as the designer made it.
  MaterialRef entry = PaletteEntry(type);
  return entry ? entry : material;
}

void MaterialManager::SetBackGroundColor(const std::array<uint8_t, 4>& color) {
  Camera* camera = _camera.Get();
  if (!camera) return;
  // The given colour is used only for value 1. Other values take the palette's main colour and
  // ignore the argument; without that entry the background stays as it is.
  if (ChangeBackground() == 1) {
    camera->SetBackgroundColor(Color::FromBytes(color[0], color[1], color[2], color[3]));
  } else if (MaterialRef main = PaletteEntry(MaterialType::mainColor)) {
    camera->SetBackgroundColor(main->color());
  }
}

void MaterialManager::SetEnableMainLight(bool isEnable) {
  // The light can be switched off only at value 1. With false passed in, value 0 still leaves it
  // on.
  if (Light* light = _mainLight.Get()) light->gameObject().SetActive(ChangeBackground() != 1 || isEnable);
}

}  // namespace wf
