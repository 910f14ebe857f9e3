// SkinIcon: one hand skin in the skin popup: its name, a picture of its hand (drawn from the
// skin's hand template), the button that chooses it and the mark shown while it is the chosen one.
#pragma once
#include <functional>

#include "platform/render/TemplatePictures.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CustomButton;
class UIText;
class UIImage;
struct HandSkinData;

class SkinIcon : public Behaviour {
  WF_COMPONENT(SkinIcon)

 public:
  void SetUp(const HandSkinData& skinData, std::function<void()> onClick);
  void SetSelected(bool selected);
  bool IsSelected() const { return _isSelected; }
  CustomButton* button() const;
  UIImage* image() const;

 private:
  Ref<CustomButton> _button;
  Ref<UIText> _skinName;
  Ref<UIImage> _image;
  Ref<GameObject> _selectedMark;
  PictureView _pictureView;
  bool _isSelected = false;
};

}  // namespace wf
