// Player: the first-person rig that carries the camera's look target, the hand and the point
// enemy guns aim at, and rides a path cart. Owns the rig's state (how fast it rides, which hand
// animation plays), the look target's parenting, the number of webs and the knock-down sequence.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"
#include "platform/tween/SequenceHandle.h"

namespace wf {

class Animator;
class CameraImpulseSource;
class PathCart;

enum class PlayerState { stop = 0, move = 1, battle = 2, down = 3, dash = 4, battleStop = 5 };

class Player : public Behaviour {
  WF_COMPONENT(Player)

 public:
  PlayerState State() const { return _state; }
  int WebNum() const { return _webNum; }
  bool IsEnemyLook() const { return _isEnemyLook; }
  bool IsEnemyAttackWait() const { return _isEnemyAttackWait; }
  // The cart runs only while the rig is neither down nor waiting for an attack.
  void SetIsEnemyAttackWait(bool wait);

  void SetState(PlayerState state);
  void SetBeforeState();
  // Parents the look target under target (none: back on the rig at its first local position).
  void SetLookAtTarget(Transform* lookAtTarget, bool isEnemyLook);
  void SetBeforeLookAtTarget();
  // The knock-down: impact effect, camera shake, body shake, fall backwards, then onComplete.
  void Down(std::function<void()> onComplete);
  // Back on its feet after an undo: body in place, cart on, webs refilled, state stop.
  void Reset();

  PathCart* GetMovePath() const;
  void StopPathMove();
  void ContinuePathMove(bool isDash);
  void InitPos();
  glm::vec3 GetInitPos() const { return _initPos; }
  Transform* GetBulletTargetTransform() const { return _bulletTargetPos.Get(); }

  // The camera's look target (made on first use when the scene has none).
  Transform* GetLookAtTransform();
  PlayerState beforeState() const { return _beforeState; }
  float dashSpd() const { return _dashSpd; }
  bool isDash() const { return _isDash; }
  bool isDown() const { return _down; }
  // Knock-downs since the rig was made.
  int KnockDowns() const { return _knockDowns; }
  Transform* beforeLookAtTransform() const { return _beforeLookAtTransform.Get(); }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ChangeAction();
  void SetCartSpeed(float speed);
  void SetCartEnabled(bool on);

  Ref<PathCart> _pathCart;
  float _baseSpeed = 2;
  Ref<Transform> _lookAtTransform;
  Ref<Transform> _playerBody;
  float _downDulation = 1;
  float _downDelay = 0.3f;
  Ref<Animator> _handAnimator;
  Ref<Transform> _bulletTargetPos;
  Ref<CameraImpulseSource> _impulseSource;
  std::vector<std::string> character_anim_parameter{"Idle", "Down"};
  glm::vec3 _initPos{0.0f};
  glm::vec3 _initLookPos{0.0f};
  PlayerState _state = PlayerState::stop;
  PlayerState _beforeState = PlayerState::stop;
  int _webNum = 4;
  bool _isEnemyLook = false;
  bool _isDash = false;
  float _dashSpd = 1;
  bool _isEnemyAttackWait = false;
  bool _down = false;
  int _knockDowns = 0;
  Ref<Transform> _beforeLookAtTransform;
  SequenceHandle _downSequence;
};

}  // namespace wf

WF_ENUM_NAMES(wf::PlayerState, {"stop", 0}, {"move", 1}, {"battle", 2}, {"down", 3}, {"dash", 4},
              {"battleStop", 5})
