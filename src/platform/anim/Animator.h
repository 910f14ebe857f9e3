// Animator: runs an animation controller on the bones below its object. It owns the run-time
// state (current state and its time, a cross-fade in progress, bool parameter values) and the
// bindings of the controller's bone paths to transforms, with each bone's bind pose.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Animator : public Behaviour {
  WF_COMPONENT(Animator)

 public:
  const AssetRef<AnimatorController>& controller() const { return _controller; }
  // Swaps the controller: it starts from its own default state with default parameters.
  void SetController(AssetRef<AnimatorController> controller);

  // Parameters the controller does not have are ignored (and read as false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Jumps to a state by full ("Base Layer.Idle") or short name, from its start, dropping any
  // cross-fade; the pose follows at the next evaluation. Unknown names are logged and ignored.
  void Play(std::string_view stateName);

  // Binds the bone paths again and goes back to the default state with default parameters;
  // Update(0) then shows the default pose.
  void Rebind();

  // Advances by dt seconds, takes at most one transition, and poses the bones.
  void Update(float dt);
  // Each frame while enabled: advances by the frame's game time.
  void Update() override;

  // Short name of the state playing (the target once a cross-fade has begun); empty without
  // a controller.
  std::string GetCurrentStateName() const;
  // True for the current state's short or full name.
  bool IsInState(std::string_view name) const;
  bool IsInTransition() const { return _fromState >= 0; }
  // Normalized time of the current state (1 = one pass of its clip).
  float normalizedTime() const;

 private:
  struct BoundBone {
    Ref<Transform> transform;
    BonePose bind;
  };
  struct RememberedBind {
    Ref<Transform> transform;
    BonePose pose;
  };

  void EnsureRunning();
  void ResetState();
  void Bind();
  void TakeTransition();
  void SampleState(int state, float time, std::vector<BonePose>& pose) const;
  void ApplyPose();
  bool Holds(const AnimatorController::Transition& t) const;

  AssetRef<AnimatorController> _controller;

  const AnimatorController* _running = nullptr;  // the controller the state below belongs to
  std::vector<uint8_t> _params;
  int _state = -1;
  float _stateTime = 0;
  int _fromState = -1;  // cross-fade source, -1 when none
  float _fromTime = 0;
  float _fadeTime = 0;
  float _fadeDuration = 0;

  bool _bindDirty = true;
  std::vector<BoundBone> _bones;           // one per controller bone path
  std::vector<RememberedBind> _bindPoses;  // first pose seen of every transform ever bound
  std::vector<BonePose> _pose, _fromPose;  // scratch
};

}  // namespace wf
