#include "ui/SkinIcon.h"

#include "platform/scene/World.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/CustomButton.h"
#include "web/HandSkinData.h"

namespace wf {

void SkinIcon::Describe(ComponentFields<SkinIcon>& f) {
  f.Field("_button", &SkinIcon::_button)
      .Field("_skinName", &SkinIcon::_skinName)
      .Field("_image", &SkinIcon::_image)
      .Field("_selectedMark", &SkinIcon::_selectedMark)
      .Field("_pictureView", &SkinIcon::_pictureView);
}
WF_REGISTER_COMPONENT(SkinIcon)

CustomButton* SkinIcon::button() const { return _button.Get(); }
UIImage* SkinIcon::image() const { return _image.Get(); }

void SkinIcon::SetUp(const HandSkinData& skinData, std::function<void()> onClick) {
  if (UIText* label = _skinName.Get()) label->SetText(skinData.name);
  if (UIImage* image = _image.Get()) {
    image->SetSprite(skinData.image);
    image->SetColor(skinData.imageColor);
    // The picture is the skin's own (left) hand, drawn from its template; until the renderer
    // has drawn it (and in headless runs) the image shows its shape in the skin's colour.
    if (auto* pictures = world().GetSystem<TemplatePictures>(); pictures && skinData.leftHand)
      image->SetTexture(pictures->Request(skinData.leftHand, _pictureView));
  }
  if (CustomButton* b = _button.Get()) b->onClick.Add(this, std::move(onClick));
}

void SkinIcon::SetSelected(bool selected) {
  _isSelected = selected;
  if (GameObject* mark = _selectedMark.Get()) mark->SetActive(selected);
}

}  // namespace wf
