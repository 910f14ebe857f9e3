/*
 * Swaps the renderer's shared material once, in Start, for the one MaterialManager returns for the
 * chosen palette entry.
 */
#include "feedback/MaterialController.h"

#include "platform/render/Drawable.h"

namespace wf {

void MaterialController::Describe(ComponentFields<MaterialController>& f) {
  f.Field("_renderer", &MaterialController::_renderer).Field("_materialType", &MaterialController::_materialType);
}
WF_REGISTER_COMPONENT(MaterialController)

void MaterialController::Start() {
  Drawable* renderer = _renderer.Get();
  MaterialManager* manager = MaterialManager::instance();
  // Without a renderer or a manager instance the object keeps its material.
  if (!renderer || !manager) return;
  // The current material is passed in because the manager may hand it straight back.
  renderer->SetSharedMaterial(manager->ResetMaterial(renderer->sharedMaterial(), _materialType));
}

}  // namespace wf
