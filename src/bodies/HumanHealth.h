// HumanHealth: how much a Human can take. Hit points, the invincibility window after a hit
// (counted in physics steps), the toughness that falls with time in the air, whether it is on
// the ground, where it was last hit, and whether the floor may kill it. Part of Human.
#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace wf {

class HumanHealth {
 public:
  void InitMaxHp(int maxHP) { _maxHp = _currentHp = maxHP; }
  void SetToughness(float toughness) { _toughness = toughness; }
  // Falls with time in the air; never below 0.001.
  float GetToughness() const { return std::max(0.001f, _toughness - 0.3f * _fallTime); }
  // One physics step of the invincibility window.
  void StepMuteki() { _mutekiTime = std::max(0, _mutekiTime - 1); }
  // A hit: the window of mutekiSteps starts and the points fall.
  void TakeHit(int damage, int mutekiSteps) {
    _mutekiTime = mutekiSteps;
    _currentHp -= damage;
  }
  // Held or in the air the time aloft grows; standing (animated or on a locked base) it resets.
  void UpdateGround(bool isCatch, bool standing, float deltaTime);

  int MaxHP() const { return _maxHp; }
  int HP() const { return _currentHp; }
  int MutekiTime() const { return _mutekiTime; }
  float FallTime() const { return _fallTime; }
  bool IsGround() const { return _isGround; }
  void SetIsGround(bool isGround) { _isGround = isGround; }
  void SetImpactPos(const glm::vec3& pos) { _impactPos = pos; }
  glm::vec3 GetImpactPos() const { return _impactPos; }
  bool IsFloorDead() const { return _isFloorDead; }
  void SetIsFloorDead(bool on) { _isFloorDead = on; }
  bool InitIsFloorDead() const { return _initIsFloorDead; }
  void SetInitIsFloorDead(bool on) { _initIsFloorDead = _isFloorDead = on; }

 private:
  friend class Human;  // registers the configuration

  // Configuration.
  float _toughness = 1;
  int _maxHp = 10;
  int _currentHp = 10;
  bool _isFloorDead = true;
  bool _initIsFloorDead = true;
  // Run-time state.
  int _mutekiTime = 0;
  float _fallTime = 0;
  bool _isGround = true;
  glm::vec3 _impactPos{0.0f};
};

}  // namespace wf
