/*
 * Drives the first-person rig along its path and plays its knock-down. A state sets the cart's
 * speed and the hand animation, while a separate switch turns the cart off during a fall or an
 * attack wait, so both must allow movement. The look target moves between the rig and an enemy,
 * with the earlier parent remembered for the way back, and is made anew if it was destroyed. Down
 * raises the down flag at once but changes the state only when the fall begins; Reset undoes both
 * and refills the webs.
 */
#include "web/Player.h"

#include <vector>

#include "feedback/EffectManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/paths/PathCart.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraImpulseSource.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace wf {

void Player::Describe(ComponentFields<Player>& f) {
  f.Field("_pathCart", &Player::_pathCart)
      .Field("_baseSpeed", &Player::_baseSpeed)
      .Field("_lookAtTransform", &Player::_lookAtTransform)
      .Field("_playerBody", &Player::_playerBody)
      .Field("_downDulation", &Player::_downDulation)
      .Field("_downDelay", &Player::_downDelay)
      .Field("_handAnimator", &Player::_handAnimator)
      .Field("_bulletTargetPos", &Player::_bulletTargetPos)
      .Field("_impulseSource", &Player::_impulseSource);
}
WF_REGISTER_COMPONENT(Player)

void Player::Awake() {
  _initPos = transform().position();
  SetCartSpeed(0);
  if (Transform* look = _lookAtTransform.Get()) _initLookPos = look->localPosition();
}

void Player::OnDestroy() { _downSequence.Kill(); }

PathCart* Player::GetMovePath() const { return _pathCart.Get(); }

void Player::SetCartSpeed(float speed) {
  if (PathCart* cart = _pathCart.Get()) cart->SetSpeed(speed);
}

void Player::SetCartEnabled(bool on) {
  if (PathCart* cart = _pathCart.Get()) cart->SetEnabled(on);
}

void Player::SetIsEnemyAttackWait(bool wait) {
  _isEnemyAttackWait = wait;
  SetCartEnabled(!_down && !wait);
}

void Player::SetState(PlayerState state) {
  // Asking for the current state changes nothing, not even a speed set by StopPathMove. Without
  // this return _beforeState would become the current state and SetBeforeState could not go back.
  if (state == _state) return;
  _beforeState = _state;
  _state = state;
  switch (state) {
    case PlayerState::stop:
    case PlayerState::battleStop:
      SetCartSpeed(0);
      break;
    case PlayerState::move:
      SetCartSpeed(_baseSpeed);
      _isDash = false;
      break;
    case PlayerState::battle:
      SetCartSpeed(_baseSpeed / 4.5f);
      break;
    case PlayerState::dash:
      SetCartSpeed(_baseSpeed * _dashSpd);
      _isDash = true;
      break;
    case PlayerState::down:
      break;
  }
  // Set after the switch, so a dash starts with the earlier factor. Its first FixedUpdate then
  // rides at 1.05 + 0.05 = 1.1 times _baseSpeed.
  _dashSpd = 1.05f;
  ChangeAction();
}

// The state being left becomes the new _beforeState, so two calls in a row end where they began:
// battleStop, move, battleStop.
void Player::SetBeforeState() { SetState(_beforeState); }

void Player::FixedUpdate() {
  if (_state != PlayerState::dash) return;
  _dashSpd += 0.05f;
  // Once past 2.3 the factor jumps to 2.5 and stays there, since the next step's 2.55 is set back
  // to 2.5.
  if (_dashSpd > 2.3f) _dashSpd = 2.5f;
  SetCartSpeed(_dashSpd * _baseSpeed);
}

void Player::ChangeAction() {
  Animator* animator = _handAnimator.Get();
  if (!animator) return;
  // Only names listed in character_anim_parameter are cleared, so a new animation flag has to be
  // added there or it stays on.
  for (auto& p : character_anim_parameter) animator->SetBool(p, false);
  if (_state == PlayerState::down) {
    animator->SetBool("Down", true);
    animator->Play("Base Layer.Down");
  } else {
    animator->SetBool("Idle", true);
    animator->Play("Base Layer.Idle");
  }
}

Transform* Player::GetLookAtTransform() {
  if (Transform* look = _lookAtTransform.Get()) return look;
  GameObject* obj = world().CreateObject("CameraFollowPos", &transform());
  obj->transform().SetLocalPosition(_initLookPos);
  _lookAtTransform = &obj->transform();
  // A rig that lost its target (it went with an enemy or a stage) aims at the new one.
  std::vector<CameraRig*> rigs;
  world().FindComponents(rigs);
  for (CameraRig* rig : rigs)
    if (!rig->lookAtTransform()) rig->SetLookAtTransform(&obj->transform());
  return &obj->transform();
}

void Player::SetLookAtTarget(Transform* lookAtTarget, bool isEnemyLook) {
  Transform* look = GetLookAtTransform();
  Transform* parent = look->parent();
  // While an enemy look is on, the parent is not recorded. Going from one enemy's head to another
  // therefore keeps the parent from before the first.
  if (parent != lookAtTarget && !_isEnemyLook) _beforeLookAtTransform = parent;
  if (lookAtTarget) {
    look->SetParent(lookAtTarget, false);
    look->SetLocalPosition(glm::vec3(0.0f));
    _isEnemyLook = isEnemyLook;
  } else {
    look->SetParent(&transform(), false);
    look->SetLocalPosition(_initLookPos);
    _isEnemyLook = false;
  }
}

void Player::SetBeforeLookAtTarget() { GetLookAtTransform()->SetParent(_beforeLookAtTransform.Get(), false); }

void Player::ContinuePathMove(bool isDash) {
  _isDash = isDash;
  SetCartSpeed(isDash ? _baseSpeed * _dashSpd : _baseSpeed);
}

void Player::StopPathMove() { SetCartSpeed(0); }

void Player::InitPos() { transform().SetPosition(_initPos); }

void Player::Reset() {
  if (Transform* body = _playerBody.Get()) {
    body->SetLocalPosition(glm::vec3(0, -1.8f, 0));
    body->SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
  SetCartEnabled(true);
  _down = false;
  if (Animator* animator = _handAnimator.Get()) {
    animator->Rebind();
    animator->Update(0.0f);
  }
  // A level value of 1 gives 4 webs.
  _webNum = SaveDataManager::GetLevelWebNum() + 3;
  SetState(PlayerState::stop);
}

void Player::Down(std::function<void()> onComplete) {
  // Set at once, well before _state becomes down. If SetIsEnemyAttackWait(false) arrives during
  // the fall, !_down is false and the cart stays off.
  _down = true;
  ++_knockDowns;
  Transform& rig = transform();
  const glm::vec3 p = rig.position();
  const glm::vec3 f = rig.forward(), u = rig.up(), r = rig.right();
  SetCartEnabled(false);

  if (EffectManager* effects = EffectManager::instance())
    effects->PlayEffect(p + 0.508f * f - 0.46f * u + 0.11f * r, effectType::impact);

  glm::vec3 c{0, 0, 1};
  if (Camera* camera = Camera::Main(world())) c = camera->transform().forward();
  const float targetX = p.x - 1.8f * c.x;
  const float targetZ = p.z - 1.8f * c.z;
  // The landing point is fixed before the view starts to move. With a level camera looking along
  // +z, a rig at (0, 1.8, 10) ends at (0, 0.1, 8.2).
  const float targetY = (p.y - 1.8f * c.y) - 1.8f + 0.1f;

  if (CameraImpulseSource* impulse = _impulseSource.Get()) impulse->GenerateImpulse(glm::vec3(0.6f, 0.6f, 0));

  _downSequence.Kill();
  SequenceHandle seq = Tween::Sequence();
  // With the default fields, the waits and the shake take 0.03 + 0.24 + 0.27 = 0.54 seconds. The
  // drop in y starts 0.2 later and takes 1, and onComplete follows at 1.84. Without a body an
  // interval of equal length replaces the shake, so the timing holds.
  seq.AppendInterval(_downDelay * 0.1f);
  if (_playerBody)
    seq.Append(Tween::ShakePosition(_playerBody, _downDelay * 0.8f, 0.06f, 30, 1, false, true, ShakeMode::Full));
  else
    seq.AppendInterval(_downDelay * 0.8f);
  seq.AppendInterval(_downDelay * 0.9f);
  seq.AppendCallback(this, [this, targetX, targetZ] {
    if (_state != PlayerState::down) {
      _beforeState = _state;
      _state = PlayerState::down;
      _dashSpd = 1.05f;
      ChangeAction();
    }
    Transform* look = GetLookAtTransform();
    // Brought back under the rig first, so the local move below is measured from the rig and not
    // from an enemy.
    look->SetParent(&transform(), true);
    Tween::LocalMove(look, glm::vec3(0, 10, 1), _downDulation + 0.1f).SetEase(Ease::InBack).SetLink(&gameObject());
    Tween::MoveX(&transform(), targetX, _downDulation).SetEase(Ease::InBack).SetLink(&gameObject());
    Tween::MoveZ(&transform(), targetZ, _downDulation).SetEase(Ease::InBack).SetLink(&gameObject());
  });
  seq.AppendInterval(0.2f);
  seq.Append(Tween::MoveY(&transform(), targetY, _downDulation).SetEase(Ease::InQuad));
  seq.AppendInterval(0.1f);
  seq.AppendCallback(this, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
  seq.SetLink(&gameObject());
  _downSequence = seq;
}

}  // namespace wf
