// StageFeedback: what the player sees on top of the rules as a stage is played: a kill moment
// for every enemy that breaks (a flash on its body, a burst and a "+1" rising from it), a clear
// moment during the wait before the next stage (a banner and a burst), and which stage this is
// with a mark per target, filled while the target stands. It only watches: it changes no
// timing, no stored value and no event of the game. StageFeedbackView draws it.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Drawable;
class GameStage;
class Human;
class StateDump;

class StageFeedback : public Behaviour {
  WF_COMPONENT(StageFeedback)

 public:
  struct KillMoment {
    glm::vec3 position{0.0f};  // world, where the body broke
    float age = 0;             // real seconds
    uint32_t seed = 0;         // spreads the burst differently each time
  };

  // "STAGE 12" in normal play; empty in the endless mode or before a stage is there.
  const std::string& stageLabel() const { return _stageLabel; }
  int targets() const { return _targets; }
  int targetsLeft() const { return _targetsLeft; }
  // Seconds since the stage began (drives the label's pop-in).
  float stageAge() const { return _stageAge; }
  const std::vector<KillMoment>& killMoments() const { return _killMoments; }
  // Seconds since the stage was cleared; negative while it is not.
  float clearAge() const { return _clearAge; }
  float killMomentSeconds() const { return _killMomentSeconds; }
  float clearMomentSeconds() const { return _clearMomentSeconds; }
  int kills() const { return _kills; }
  int clears() const { return _clears; }

  // The "feedback" section of --dump-state (nothing when the scene has no StageFeedback).
  static void Dump(World& world, StateDump& dump);

 protected:
  void Update() override;

 private:
  struct Flash {
    Ref<Human> human;
    float age = 0;
  };
  void OnStageChanged(GameStage* stage);
  void WatchHumans(GameStage& stage);
  void OnBreak(Human& human);
  void SetFlash(Human& human, float amount);
  void Advance(float dt);

  float _killMomentSeconds = 0.9f;
  float _clearMomentSeconds = 2.0f;
  float _flashSeconds = 0.3f;

  Ref<GameStage> _stage;
  std::vector<Ref<Human>> _watched;
  std::vector<Human*> _scratch;
  std::vector<Drawable*> _drawScratch;
  std::vector<Ref<Human>> _broken;
  std::vector<Flash> _flashes;
  std::vector<KillMoment> _killMoments;
  std::string _stageLabel;
  int _targets = 0;
  int _targetsLeft = 0;
  float _stageAge = 0;
  float _clearAge = -1;
  int _kills = 0;
  int _clears = 0;
  uint32_t _nextSeed = 1;
};

}  // namespace wf
