// Components and asset kinds the asset tests build from: one of every kind of field.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf::test {

enum class Mode { Idle = 0, Chase = 1, Flee = 5 };

class Marker;

struct Spring {
  float stiffness = 0;
  int count = 0;
  static void Describe(StructFields<Spring>& f) {
    f.Field("stiffness", &Spring::stiffness).Field("count", &Spring::count);
  }
};

// A data asset registered by a test "subsystem" (folder notes/).
struct Note {
  static constexpr const char* kAssetKind = "note";
  std::string text;
};

class Probe : public Behaviour {
  WF_COMPONENT(Probe)

 public:
  float _speed = 0;
  int _count = 0;
  uint32_t _mask = 0;
  bool _on = false;
  std::string _label;
  glm::vec3 _offset{0.0f};
  glm::quat _turn{1, 0, 0, 0};
  Color _tint;
  Mode _mode = Mode::Idle;
  std::vector<int> _steps;
  std::map<std::string, float> _weights;
  Spring _spring;
  Ref<GameObject> _target;
  Ref<Probe> _partner;
  Ref<Transform> _anchor;
  Ref<Marker> _marker;
  std::vector<Ref<Probe>> _parts;
  AssetRef<Prefab> _spawn;
  AssetRef<Note> _note;
};

// A second type, to tell component references apart by type and by "#n".
class Marker : public Component {
  WF_COMPONENT(Marker)

 public:
  int _id = 0;
};

}  // namespace wf::test

WF_ENUM_NAMES(wf::test::Mode, {"Idle", 0}, {"Chase", 1}, {"Flee", 5})
