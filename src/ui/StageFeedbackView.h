// StageFeedbackView: draws its object's StageFeedback over the game: the stage label and the
// row of target marks in the top-left corner under the kill counter, the kill moments where the
// bodies broke, and the clear banner. Its rectangle should cover the screen.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UIGraphic.h"

namespace wf {

class StageFeedback;

class StageFeedbackView : public UIGraphic {
  WF_COMPONENT(StageFeedbackView)

 public:
  void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const override;

 private:
  // unit: screen pixels per reference pixel (1080 x 1920).
  void DrawCorner(UIPainter& painter, const StageFeedback& f, glm::vec2 topLeft, float unit, float alpha) const;
  void DrawKills(UIPainter& painter, const StageFeedback& f, float unit, float alpha) const;
  void DrawClear(UIPainter& painter, const StageFeedback& f, glm::vec2 min, glm::vec2 max, float unit,
                 float alpha) const;

  Color _markColor = Color::FromBytes(236, 72, 60);
  Color _burstColor = Color::FromBytes(255, 214, 90);
  Color _bannerColor = Color(0.06f, 0.08f, 0.14f, 0.78f);
};

}  // namespace wf
