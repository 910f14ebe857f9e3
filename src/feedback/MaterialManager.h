// MaterialManager: the scene's singleton that decides the colour scheme from the stored flag
// "Change_Background": either marked objects take palette colours and the background and light
// stay fixed, or objects keep their materials and each stage sets the background and light.
// Owns the palettes and the references to the camera and the main light it changes.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/IInGameManager.h"
#include "foundation/InterfaceReference.h"
#include "foundation/SerializedDictionary.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Camera;
class Light;

enum class MaterialType {
  mainColor = 0,
  subColor1 = 1,
  subColor2 = 2,
  subColor3 = 3,
  subColor4 = 4,
  subColor5 = 5,
  subColor6 = 6,
  subColor7 = 7,
  subColor8 = 8,
  subColor9 = 9,
  subColor10 = 10,
};

class MaterialManager : public Behaviour {
  WF_COMPONENT(MaterialManager)

 public:
  static MaterialManager* instance() { return _instance.Get(); }

  void Initialize() { _isInitialize = true; }
  // The object's own material, or palette 0's entry for the type, by "Change_Background".
  MaterialRef ResetMaterial(const MaterialRef& material, MaterialType type) const;
  // The stage's background (8 bits per channel) where the flag lets stages choose it.
  void SetBackGroundColor(const std::array<uint8_t, 4>& color);
  void SetEnableMainLight(bool isEnable);

  bool isInitialize() const { return _isInitialize; }

 protected:
  void Awake() override;

 private:
  // Palette 0's entry, or none when the palette lacks it.
  MaterialRef PaletteEntry(MaterialType type) const;

  InterfaceReference<IInGameManager> _inGameManager;
  std::vector<SerializeList<MaterialRef>> _materialList;
  Ref<Camera> _camera;
  Ref<Light> _mainLight;
  bool _isInitialize = false;

  static Ref<MaterialManager> _instance;
};

}  // namespace wf

WF_ENUM_NAMES(wf::MaterialType, {"mainColor", 0}, {"subColor1", 1}, {"subColor2", 2}, {"subColor3", 3},
              {"subColor4", 4}, {"subColor5", 5}, {"subColor6", 6}, {"subColor7", 7}, {"subColor8", 8},
              {"subColor9", 9}, {"subColor10", 10})
