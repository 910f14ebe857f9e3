#include "platform/ui/UIGridLayout.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIRect.h"

namespace wf {

void UIGridLayout::Describe(ComponentFields<UIGridLayout>& f) {
  f.Field("_cellSize", &UIGridLayout::_cellSize)
      .Field("_spacing", &UIGridLayout::_spacing)
      .Field("_padding", &UIGridLayout::_padding)
      .Field("_columns", &UIGridLayout::_columns);
}
WF_REGISTER_COMPONENT(UIGridLayout)

void UIGridLayout::Arrange() {
  const int columns = std::max(1, _columns);
  int index = 0;
  // By index: nothing here changes the children, and a snapshot would allocate every frame.
  Transform& self = transform();
  for (size_t i = 0; i < self.childCount(); ++i) {
    GameObject& obj = self.GetChild(i)->gameObject();
    if (!obj.activeSelf() || obj.IsDestroyRequested()) continue;
    UIRect* rect = obj.GetComponent<UIRect>();
    if (!rect) continue;
    const int col = index % columns, row = index / columns;
    ++index;
    // Written only when something moved: every write would lay the canvas out again.
    rect->SetAnchoring({{0.0f, 1.0f},
                        {0.0f, 1.0f},
                        {_padding.x + col * (_cellSize.x + _spacing.x) + _cellSize.x * 0.5f,
                         -(_padding.y + row * (_cellSize.y + _spacing.y) + _cellSize.y * 0.5f)},
                        _cellSize,
                        {0.5f, 0.5f}});
  }
}

}  // namespace wf
