// TemplatePictures: pictures of templates for the UI (a skin's hand on its icon). A request
// returns the picture at once, empty; the window's renderer draws every pending request into its
// own texture in the frame after its next one, or in its next one if the UI shows it there. Holds
// no GPU state itself, so headless runs keep the requests (and their names) and never draw them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Assets.h"
#include "platform/scene/Color.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/WorldSystem.h"
#include "platform/ui/UITexture.h"

namespace wf {

// How a template is seen: the camera looks along viewDirection at the centre of what the focus
// object (a path below the template's root; empty: the whole template) draws, from far enough
// to fit it with the margin (a fraction of the picture). Everything else is drawn too.
struct PictureView {
  std::string focus;
  int size = 256;  // pixels, square
  glm::vec3 viewDirection{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float fieldOfView = 30.0f;  // degrees
  float margin = 0.1f;
  Color background{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 lightDirection{-0.4f, -0.7f, 0.6f};

  static void Describe(StructFields<PictureView>& f);
};

class TemplatePictures final : public WorldSystem {
 public:
  struct Pending {
    AssetRef<Prefab> source;
    PictureView view;
    std::shared_ptr<UITexture> texture;
  };

  // The picture of source seen as view; drawn later by the renderer, if there is one.
  std::shared_ptr<const UITexture> Request(const AssetRef<Prefab>& source, const PictureView& view);
  // The requests not drawn yet, oldest first; the caller draws them.
  std::vector<Pending> TakePending();
  size_t pendingCount() const { return _pending.size(); }
  size_t requestCount() const { return _requests; }

 private:
  std::vector<Pending> _pending;
  size_t _requests = 0;
};

}  // namespace wf
