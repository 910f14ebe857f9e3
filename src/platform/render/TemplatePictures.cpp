/*
 * Queues requests for template pictures and hands the queue over for drawing; the requester and
 * the queue entry share one texture object, so the picture can be filled in after it was returned.
 */
#include "platform/render/TemplatePictures.h"

#include <algorithm>

namespace wf {

void PictureView::Describe(StructFields<PictureView>& f) {
  f.Field("focus", &PictureView::focus)
      .Field("size", &PictureView::size)
      .Field("viewDirection", &PictureView::viewDirection)
      .Field("up", &PictureView::up)
      .Field("fieldOfView", &PictureView::fieldOfView)
      .Field("margin", &PictureView::margin)
      .Field("background", &PictureView::background)
      .Field("lightDirection", &PictureView::lightDirection);
}

std::shared_ptr<const UITexture> TemplatePictures::Request(const AssetRef<Prefab>& source,
                                                           const PictureView& view) {
  auto texture = std::make_shared<UITexture>();
  texture->name = source.name();
  // A size of 0 becomes 1 and 5000 becomes 2048.
  texture->width = texture->height = std::clamp(view.size, 1, 2048);
  ++_requests;
  // An empty source still counts as a request and still gets a texture, but nothing is queued to
  // draw into it.
  if (source) _pending.push_back({source, view, texture});
  return texture;
}

std::vector<TemplatePictures::Pending> TemplatePictures::TakePending() {
  std::vector<Pending> out;
  out.swap(_pending);
  // A picture nobody holds any more need not be drawn.
  std::erase_if(out, [](const Pending& p) { return p.texture.use_count() <= 1; });
  return out;
}

}  // namespace wf
