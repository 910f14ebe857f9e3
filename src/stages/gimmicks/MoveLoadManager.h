// MoveLoadManager: a conveyor of road tiles. Every physics step each tile moves on by a fixed
// offset; a tile that crosses the end point jumps back behind the tile in front of it, so the
// row runs on forever. Speeds are per step, not per second.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class MoveLoadManager : public Behaviour, public GimmickState {
  WF_COMPONENT(MoveLoadManager)
 public:
  const char* GimmickKind() const override { return "MoveLoadManager"; }
  std::string GimmickStateName() const override { return "running"; }
  Transform* GimmickTransform() override;

  void FixedUpdate() override;

 private:
  glm::vec3 PositionOf(const Transform& t) const;
  void Place(Transform& t, const glm::vec3& p) const;
  static bool Crosses(const glm::vec3& p, const glm::vec3& n, const glm::vec3& e);

  std::vector<Ref<Transform>> _listLoads;
  Ref<Transform> _endPos;
  glm::vec3 _speed{0.0f};
  glm::vec3 _betweenSpace{0.0f};
  bool _isLocalPos = false;
  bool _isLogged = false;
};

}  // namespace wf
