// HangingHand: the rule shared by the stages where an enemy hangs from a rope by its left hand.
// Hang connects the rope's spring joint to the hand, marks the hand as held with its mass fixed
// (so the body dangles from it) and the enemy as held by another; the rope's break frees the
// hand for good, and while the rope holds, a web release leaves the hand held again.
#pragma once
#include <memory>

namespace wf {

class ChildTrigger;
class Component;
class GameStage;
class Human;
class HumanChild;
class Object;
class SpringJoint;
class Transform;

class HangingHand {
 public:
  // The shared state of one hanging enemy: _isCatch stays true until the rope breaks.
  struct State {
    bool isCatch = true;
    // True while the rope itself (re)takes the hand: that catch is not the web's.
    bool holding = false;
  };

  // False (nothing done) when the enemy has no left hand or the hand no body.
  static bool Hang(Object& owner, Human& enemy, SpringJoint& joint, ChildTrigger* breakTrigger,
                   std::shared_ptr<State> state);
  // The one-rope stages: stage target 0 hangs from `joint`, and `handLChild` (when set) rides in
  // its left hand. Without target 0 or the joint it says so in one line under `kind` and hangs
  // nothing.
  static void HangFirstTarget(Component& owner, const char* kind, GameStage* stage, SpringJoint* joint,
                              ChildTrigger* breakTrigger, Transform* handLChild, std::shared_ptr<State> state);
  // The rope let go: the hand's mass is free again, no one else holds the enemy, and the hand
  // itself is let go.
  static void Free(Human& enemy, State& state);

 private:
  static void Hold(HumanChild& hand, State& state);
};

}  // namespace wf
