/*
 * Turns a JSON document into a controller whose names have been resolved to indices, and answers
 * the lookups that playback needs. Load reads parameters, clips and states before the default
 * state and the transitions, because the later sections refer to the earlier ones by name. An
 * error is reported with its field path and reading mostly goes on, so one load can report several
 * mistakes, but the result is then null. The Animator relies on this and uses the indices of a
 * loaded controller without checking them.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/scene/AssetValue.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Transform.h"

namespace wf {

namespace {

// Reports errors at a field path inside the controller file ("states[2].clip").
class Reader {
 public:
  // The context's field path on entry is remembered, put back after each error and once more on
  // destruction, so that errors the caller reports later carry the caller's own path.
  explicit Reader(LoadContext& ctx) : _ctx(ctx), _outer(ctx.field) {}
  ~Reader() { _ctx.field = _outer; }

  void Error(const std::string& where, const std::string& message) {
    _ctx.field = where;
    _ctx.Error(message);
    _ctx.field = _outer;
  }
  bool ok() const { return _ctx.ok(); }

  // Keys of an object other than the allowed ones are errors: a typo must not pass silently.
  void CheckKeys(const AssetValue& v, const std::string& where, std::initializer_list<std::string_view> allowed) {
    for (const std::string& k : v.Keys())
      if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) Error(Join(where, k), "unknown field");
  }

  // On failure the value readers report the error and leave out as it was, so a default set by the
  // caller stays in place. Vec3 is the exception: it may have filled some components before a
  // later one fails.
  bool Number(const AssetValue& v, const std::string& where, float& out) {
    if (!v.IsNumber()) {
      Error(where, "expected a number, got " + v.Dump());
      return false;
    }
    // Checked as a double: a value beyond a float's range must not be converted.
    if (!(std::abs(v.AsNumber()) <= std::numeric_limits<float>::max())) {
      // NaN ends up here too: it fails the <= comparison, and the negation turns that into an
      // error.
      Error(where, "expected a finite number");
      return false;
    }
    out = float(v.AsNumber());
    return true;
  }
  bool Bool(const AssetValue& v, const std::string& where, bool& out) {
    if (!v.IsBool()) {
      Error(where, "expected true or false, got " + v.Dump());
      return false;
    }
    out = v.AsBool();
    return true;
  }
  bool String(const AssetValue& v, const std::string& where, std::string& out) {
    if (!v.IsString()) {
      Error(where, "expected a string, got " + v.Dump());
      return false;
    }
    out = v.AsString();
    return true;
  }
  bool Vec3(const AssetValue& v, const std::string& where, glm::vec3& out) {
    if (!v.IsArray() || v.Size() != 3) {
      Error(where, "expected [x, y, z], got " + v.Dump());
      return false;
    }
    for (size_t i = 0; i < 3; ++i)
      if (!Number(v.At(i), where + "[" + std::to_string(i) + "]", out[int(i)])) return false;
    return true;
  }

  // An empty prefix stands for the top level, so "" and "clips" give "clips" without a leading
  // dot.
  static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }
  static std::string Index(const std::string& a, size_t i) { return a + "[" + std::to_string(i) + "]"; }

 private:
  LoadContext& _ctx;
  std::string _outer;
};

// Strips slashes at both ends, so "/Hips/Spine/" becomes "Hips/Spine". Both "/" and "." end as the
// empty path, which the Animator binds to its own object.
std::string NormalizeBonePath(std::string p) {
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p == "." ? std::string() : p;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Load(const AssetValue& doc, LoadContext& ctx) {
  Reader r(ctx);
  if (!doc.IsObject()) {
    r.Error("", "a controller file holds one JSON object, got " + doc.Dump());
    return nullptr;
  }
  r.CheckKeys(doc, "", {"parameters", "clips", "states", "transitions", "defaultState"});
  auto c = std::make_shared<AnimatorController>();

  // Parameters: name -> default value.
  if (doc.Has("parameters")) {
    AssetValue ps = doc.Get("parameters");
    if (!ps.IsObject()) {
      r.Error("parameters", "expected {\"name\": default bool, ...}, got " + ps.Dump());
    } else {
      for (const std::string& name : ps.Keys()) {
        Parameter p{name, false};
        // A parameter with a bad value is left out, so a condition that names it is reported as
        // well.
        if (r.Bool(ps.Get(name), "parameters." + name, p.defaultValue)) c->_parameters.push_back(p);
      }
    }
  }

  // Clips: name -> {length, bones: {path: [keys]}}. Bone paths are collected into one list.
  std::map<std::string, int> clipIndex;
  // All clips share one bone list. A path gets its index on first use: if one clip brings "Hips"
  // and "Spine" as 0 and 1, a later clip that moves "Spine" gets 1 again.
  std::map<std::string, int> boneIndex;
  auto boneFor = [&](const std::string& path) {
    auto [it, added] = boneIndex.emplace(path, int(c->_bones.size()));
    if (added) c->_bones.push_back({path, false, false});
    return it->second;
  };
  if (doc.Has("clips")) {
    AssetValue cs = doc.Get("clips");
    if (!cs.IsObject()) {
      r.Error("clips", "expected {\"name\": clip, ...}, got " + cs.Dump());
    } else {
      for (const std::string& clipName : cs.Keys()) {
        const std::string at = "clips." + clipName;
        AssetValue cv = cs.Get(clipName);
        if (!cv.IsObject()) {
          r.Error(at, "expected {\"length\": seconds, \"bones\": {...}}, got " + cv.Dump());
          continue;
        }
        r.CheckKeys(cv, at, {"length", "bones"});
        // -1 marks a length that is not given; the clip then ends at its latest key, taken over
        // all its tracks. Keys at 0, 0.5 and 1.2 make it 1.2 s long.
        float length = -1;
        if (cv.Has("length") && r.Number(cv.Get("length"), at + ".length", length) && length < 0)
          r.Error(at + ".length", "a clip length cannot be negative");
        std::vector<PoseClip::Track> tracks;
        float lastKey = 0;
        AssetValue bones = cv.Get("bones");
        if (!bones.IsObject()) {
          r.Error(at + ".bones", "expected {\"bone/path\": [keys], ...}, got " + bones.Dump());
          continue;
        }
        for (const std::string& rawPath : bones.Keys()) {
          const std::string bat = at + ".bones." + rawPath;
          AssetValue keys = bones.Get(rawPath);
          if (!keys.IsArray() || keys.Size() == 0) {
            r.Error(bat, "expected a non-empty list of keys, got " + keys.Dump());
            continue;
          }
          PoseClip::Track track;
          track.bone = boneFor(NormalizeBonePath(rawPath));
          for (size_t i = 0; i < keys.Size(); ++i) {
            const std::string kat = Reader::Index(bat, i);
            AssetValue k = keys.At(i);
            if (!k.IsObject()) {
              r.Error(kat, "expected {\"time\": s, \"rotation\": [x, y, z]}, got " + k.Dump());
              continue;
            }
            r.CheckKeys(k, kat, {"time", "rotation", "position"});
            float t = 0;
            if (!k.Has("time")) {
              r.Error(kat, "a key needs a time");
              continue;
            }
            if (!r.Number(k.Get("time"), kat + ".time", t)) continue;
            if (t < 0) {
              r.Error(kat + ".time", "a key time cannot be negative");
              continue;
            }
            if (!k.Has("rotation") && !k.Has("position")) {
              r.Error(kat, "a key needs a rotation or a position");
              continue;
            }
            glm::vec3 v;
            // Rotations and positions form separate time lines, so a key may carry either or both,
            // and only keys of the same kind must increase. Rotations at 0 and 1 followed by a
            // position at 0.5 are accepted; two rotations at 0.5 are not.
            if (k.Has("rotation") && r.Vec3(k.Get("rotation"), kat + ".rotation", v)) {
              if (!track.rotations.empty() && t <= track.rotations.back().time)
                r.Error(kat + ".time", "rotation keys must be in increasing time");
              // The Euler angles are converted once at load, because the Animator blends rotations
              // as quaternions.
              track.rotations.push_back({t, Euler::ToQuat(v)});
            }
            if (k.Has("position") && r.Vec3(k.Get("position"), kat + ".position", v)) {
              if (!track.positions.empty() && t <= track.positions.back().time)
                r.Error(kat + ".time", "position keys must be in increasing time");
              track.positions.push_back({t, v});
            }
            lastKey = std::max(lastKey, t);
          }
          Bone& b = c->_bones[size_t(track.bone)];
          // The flags gather over all clips, hence |=: a later clip without rotation keys must not
          // clear what an earlier one set. ApplyPose reads them to decide which channels of a bone
          // it writes.
          b.rotation |= !track.rotations.empty();
          b.position |= !track.positions.empty();
          tracks.push_back(std::move(track));
        }
        if (length >= 0 && length < lastKey) r.Error(at + ".length", "the clip is shorter than its last key");
        // The index is taken before the clip is appended, when the list's size equals its future
        // place. A clip with faulty keys is still entered, so states that name it do not draw a
        // second, misleading error.
        clipIndex[clipName] = int(c->_clips.size());
        c->_clips.emplace_back(clipName, length >= 0 ? length : lastKey, std::move(tracks));
      }
    }
  }

  // States.
  AssetValue ss = doc.Get("states");
  if (!ss.IsArray() || ss.Size() == 0) {
    r.Error("states", "a controller needs a list of at least one state, got " + ss.Dump());
  } else {
    for (size_t i = 0; i < ss.Size(); ++i) {
      const std::string at = Reader::Index("states", i);
      AssetValue sv = ss.At(i);
      if (!sv.IsObject()) {
        r.Error(at, "expected {\"name\": ..., \"clip\": ...}, got " + sv.Dump());
        continue;
      }
      r.CheckKeys(sv, at, {"name", "clip", "loop", "speed"});
      State s;
      if (!sv.Has("name")) {
        r.Error(at, "a state needs a name");
        continue;
      }
      if (!r.String(sv.Get("name"), at + ".name", s.name)) continue;
      // The dot separates the layer name from the state name in a full name, and FindState cuts
      // off that prefix, so a short name must not contain one.
      if (s.name.empty() || s.name.find('.') != std::string::npos) {
        r.Error(at + ".name", "a state name must be non-empty and hold no '.'");
        continue;
      }
      // This must run before the new state is appended, or the state would find itself. The
      // duplicate stays in the list, but the error already makes Load fail.
      if (c->FindState(s.name) >= 0) r.Error(at + ".name", "a second state named \"" + s.name + "\"");
      std::string clip;
      if (sv.Has("clip") && r.String(sv.Get("clip"), at + ".clip", clip)) {
        auto it = clipIndex.find(clip);
        if (it == clipIndex.end())
          r.Error(at + ".clip", "no clip named \"" + clip + "\" in this controller");
        else
          s.clip = it->second;
      }
      if (sv.Has("loop")) r.Bool(sv.Get("loop"), at + ".loop", s.loop);
      // A speed of 0 is allowed and holds the clip at its beginning. For a clip with a length,
      // normalized time then stays 0, so an exit time above 0 is never reached.
      if (sv.Has("speed") && r.Number(sv.Get("speed"), at + ".speed", s.speed) && s.speed < 0)
        r.Error(at + ".speed", "a state speed cannot be negative");
      c->_states.push_back(std::move(s));
    }
  }

  if (doc.Has("defaultState")) {
    std::string name;
    if (r.String(doc.Get("defaultState"), "defaultState", name)) {
      c->_defaultState = c->FindState(name);
      if (c->_defaultState < 0) {
        r.Error("defaultState", "no state named \"" + name + "\"");
        // Only replaces the -1 of the failed lookup; the error reported above still makes Load
        // return null.
        c->_defaultState = 0;
      }
    }
  }

  // Transitions.
  if (doc.Has("transitions")) {
    AssetValue ts = doc.Get("transitions");
    if (!ts.IsArray()) {
      r.Error("transitions", "expected a list, got " + ts.Dump());
    } else {
      for (size_t i = 0; i < ts.Size(); ++i) {
        const std::string at = Reader::Index("transitions", i);
        AssetValue tv = ts.At(i);
        if (!tv.IsObject()) {
          r.Error(at, "expected {\"from\": ..., \"to\": ...}, got " + tv.Dump());
          continue;
        }
        r.CheckKeys(tv, at, {"from", "to", "conditions", "duration", "exitTime"});
        Transition t;
        // A missing "from" and a written "any" mean the same: no state is looked up and t.from
        // keeps its initial value. A state that is itself called "any" can be given as a source
        // only with the layer name in front.
        std::string from = "any", to;
        if (tv.Has("from") && r.String(tv.Get("from"), at + ".from", from) && from != "any") {
          t.from = c->FindState(from);
          if (t.from < 0) r.Error(at + ".from", "no state named \"" + from + "\"");
        }
        if (!tv.Has("to")) {
          r.Error(at, "a transition needs a target state (\"to\")");
        } else if (r.String(tv.Get("to"), at + ".to", to)) {
          t.to = c->FindState(to);
          if (t.to < 0) r.Error(at + ".to", "no state named \"" + to + "\"");
        }
        if (tv.Has("conditions")) {
          AssetValue cv = tv.Get("conditions");
          if (!cv.IsObject()) {
            r.Error(at + ".conditions", "expected {\"parameter\": bool, ...}, got " + cv.Dump());
          } else {
            for (const std::string& p : cv.Keys()) {
              Condition cond;
              // Parameters are resolved to their position in the list, the same position at which
              // the Animator keeps the current value.
              cond.parameter = c->FindParameter(p);
              if (cond.parameter < 0) {
                r.Error(at + ".conditions." + p, "no parameter named \"" + p + "\"");
                continue;
              }
              if (r.Bool(cv.Get(p), at + ".conditions." + p, cond.value)) t.conditions.push_back(cond);
            }
          }
        }
        if (tv.Has("duration") && r.Number(tv.Get("duration"), at + ".duration", t.duration) && t.duration < 0)
          r.Error(at + ".duration", "a duration cannot be negative");
        if (tv.Has("exitTime") && r.Number(tv.Get("exitTime"), at + ".exitTime", t.exitTime) && t.exitTime < 0)
          r.Error(at + ".exitTime", "an exit time cannot be negative");
        // A negative exit time means that none is set. With no conditions either, Holds would have
        // nothing to test, and the source state would be left at the first update outside a
        // cross-fade. An exit time of 0.9 on its own is enough.
        if (t.conditions.empty() && t.exitTime < 0)
          r.Error(at, "a transition needs conditions or an exit time, or it fires every frame");
        // File order is kept because it decides which transition is taken when several hold at
        // once.
        c->_transitions.push_back(std::move(t));
      }
    }
  }

  // The single gate for all sections: a -1 left by a failed lookup above must not reach the
  // Animator, which would use it as an index.
  if (!r.ok()) return nullptr;
  return c;
}

// Takes short and full names, so "Base Layer.Idle" is searched as "Idle". The size test comes
// first because the character after the layer name is read next. A layer name with a dot and
// nothing behind it leaves an empty name, which matches no state since Load refuses empty ones.
int AnimatorController::FindState(std::string_view name) const {
  constexpr std::string_view layer = LAYER_NAME;
  if (name.size() > layer.size() && name.substr(0, layer.size()) == layer && name[layer.size()] == '.')
    name.remove_prefix(layer.size() + 1);
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return int(i);
  return -1;
}

// Returns -1 for an unknown name, which callers must test before they index with the result.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return int(i);
  return -1;
}

float AnimatorController::NormalizedTime(int state, float seconds) const {
  // The Animator passes -1 while it has no state, and gets 0 for it.
  if (state < 0 || size_t(state) >= _states.size()) return 0;
  const State& s = _states[size_t(state)];
  // A state without a clip counts as length 0, as does a clip whose only keys are at time 0. Both
  // take the early return below, which also keeps the division from having a zero divisor.
  float length = s.clip >= 0 ? _clips[size_t(s.clip)].length() : 0;
  // A single pose is complete as soon as it is shown.
  if (length <= 0) return 1.0f;
  // Not wrapped for looping states: 3 s at speed 0.5 in a 2 s clip give 0.75, while 5 s at speed 1
  // give 2.5, two full passes and a half.
  return seconds * s.speed / length;
}

// Controller files live in assets/anim/, one per file, named by the file's stem.
static const bool wf_registered_animController = [] {
  // Runs while static objects are initialised; the bool exists only to give the call a place. The
  // loader returns a pointer to const, so users of the same controller share it read-only and keep
  // their run-time state elsewhere, as the Animator does. A null from a failed Load is passed on
  // unchanged.
  AssetDatabase::RegisterKind(AnimatorController::kAssetKind, "anim",
                              [](const AssetValue& doc, LoadContext& ctx) -> std::shared_ptr<const void> {
                                return AnimatorController::Load(doc, ctx);
                              });
  return true;
}();

}  // namespace wf
