// Stage048SubManager: the bird stage. The bird is fixed on the stage's first target from the
// start: anything that enters its trigger wakes it, its attack volume comes on and it keeps
// turning toward that target's head. A stage sub-manager.
#pragma once
#include "stages/StageSubManager.h"
#include "stages/gimmicks/BirdAttack.h"

namespace wf {

class Stage048SubManager : public StageSubManager {
  WF_COMPONENT(Stage048SubManager)

 public:
  bool IsAttack() const { return _birdAttack.IsAttack(); }
  Transform* Target() const { return _birdAttack.Target(); }
  void TryStartAttack() { _birdAttack.Wake(); }

 protected:
  void InitializeUnique() override;
  void FixedUpdateUnique() override { _birdAttack.Step(); }

 private:
  BirdAttack _birdAttack;
};

}  // namespace wf
