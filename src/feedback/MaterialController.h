// MaterialController: sits on a coloured object and, before its first frame, gives the object's
// renderer the material the colour scheme picks for its palette entry.
#pragma once
#include "feedback/MaterialManager.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Drawable;

class MaterialController : public Behaviour {
  WF_COMPONENT(MaterialController)

 protected:
  void Start() override;

 private:
  Ref<Drawable> _renderer;
  MaterialType _materialType = MaterialType::mainColor;
};

}  // namespace wf
