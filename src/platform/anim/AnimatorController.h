// AnimatorController: the "animController" asset (one JSON file under assets/anim/). It owns the
// pose clips, the states that play them, the bool parameters with their defaults and the
// transitions between states; the Animator component runs it. One layer, "Base Layer".
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/PoseClip.h"

namespace wf {

class AssetValue;
class LoadContext;

class AnimatorController {
 public:
  static constexpr const char* kAssetKind = "animController";
  static constexpr const char* LAYER_NAME = "Base Layer";
  static constexpr int ANY_STATE = -1;

  struct State {
    std::string name;
    int clip = -1;  // index into clips(); -1 = no clip (holds the bind pose)
    bool loop = true;
    float speed = 1;
  };
  struct Condition {
    int parameter = 0;
    bool value = true;
  };
  struct Transition {
    int from = ANY_STATE;  // a state index or ANY_STATE
    int to = 0;
    std::vector<Condition> conditions;  // all must hold
    float duration = 0;                 // seconds of cross-fade
    float exitTime = -1;                // normalized time the source must reach; < 0 = none
  };
  struct Parameter {
    std::string name;
    bool defaultValue = false;
  };
  // What a controller drives on one bone path (relative to the animator's object).
  struct Bone {
    std::string path;
    bool rotation = false;
    bool position = false;
  };

  // Reads a controller document; errors go to ctx (field names the place) and null comes back.
  static std::shared_ptr<AnimatorController> Load(const AssetValue& doc, LoadContext& ctx);

  const std::vector<State>& states() const { return _states; }
  const std::vector<Transition>& transitions() const { return _transitions; }
  const std::vector<Parameter>& parameters() const { return _parameters; }
  const std::vector<PoseClip>& clips() const { return _clips; }
  const std::vector<Bone>& bones() const { return _bones; }
  int defaultState() const { return _defaultState; }

  // By short name ("Idle") or full name ("Base Layer.Idle"); -1 when there is none.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  // The state's normalized time (1 = one pass of its clip) after `seconds` in it.
  float NormalizedTime(int state, float seconds) const;

 private:
  std::vector<State> _states;
  std::vector<Transition> _transitions;
  std::vector<Parameter> _parameters;
  std::vector<PoseClip> _clips;
  std::vector<Bone> _bones;
  int _defaultState = 0;
};

}  // namespace wf
