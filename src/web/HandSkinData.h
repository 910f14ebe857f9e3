// HandSkinData: one entry of the hand-skin list: the name and icon the skin popup shows, the
// two hand model templates and the web rope's material. Plain data, read from scene files.
#pragma once
#include <string>

#include "platform/render/Material.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Color.h"
#include "platform/scene/Reflection.h"

namespace wf {

struct HandSkinData {
  std::string name;
  AssetRef<Prefab> leftHand;
  AssetRef<Prefab> rightHand;
  // The icon: a picture name, drawn in this colour.
  std::string image;
  Color imageColor = kWhite;
  MaterialRef webMaterial;

  static void Describe(StructFields<HandSkinData>& f);
};

}  // namespace wf
