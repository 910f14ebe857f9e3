// UIImage: a coloured shape filling its rectangle: solid, rounded rectangle, circle (an ellipse
// in a non-square rectangle) or ring. Pictures (sprites) are kept by name for the game to set
// and read and drawn as the shape in the image's colour. A texture (a picture the renderer made)
// is drawn instead, tinted by the colour, once it has been drawn.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UITexture.h"

namespace wf {

enum class UIShape { Solid, RoundedRect, Circle, Ring };

class UIImage final : public UIGraphic {
  WF_COMPONENT(UIImage)

 public:
  UIShape shape() const { return _shape; }
  void SetShape(UIShape s) { _shape = s; }
  // Corner radius of a rounded rectangle, canvas units.
  float cornerRadius() const { return _cornerRadius; }
  void SetCornerRadius(float r) { _cornerRadius = r; }
  // Line width of a ring, canvas units.
  float ringThickness() const { return _ringThickness; }
  void SetRingThickness(float t) { _ringThickness = t; }
  const std::string& sprite() const { return _sprite; }
  void SetSprite(std::string name) { _sprite = std::move(name); }
  const std::shared_ptr<const UITexture>& texture() const { return _texture; }
  void SetTexture(std::shared_ptr<const UITexture> t) { _texture = std::move(t); }

  void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const override;

  // The outline of a shape in its rectangle (local units), counter-clockwise; the ring's is its
  // centre line.
  static std::vector<glm::vec2> Outline(UIShape shape, const UIBox& box, float cornerRadius, float ringThickness,
                                        int segments);

 private:
  UIShape _shape = UIShape::Solid;
  float _cornerRadius = 16.0f;
  float _ringThickness = 8.0f;
  std::string _sprite;
  std::shared_ptr<const UITexture> _texture;
};

}  // namespace wf
