// Animators and audio sources configured from template data, as scenes and prefabs write them.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// No default state is named, so the animator starts in Rest, the first one listed. Rest has no
// clip, and the transition gives no duration, so setting Wave moves straight to the 60 degree
// pose.
const char* WAVE = R"({
  "parameters": {"Wave": false},
  "states": [{"name": "Rest"}, {"name": "Wave", "clip": "wave"}],
  "clips": {"wave": {"bones": {"Arm": [{"time": 0, "rotation": [0, 0, 60]}]}}},
  "transitions": [{"from": "Rest", "to": "Wave", "conditions": {"Wave": true}}]
})";

// The child's name has to match the "Arm" bone path in the wave clip, or the rotation would have
// nothing to turn.
const char* WAVER = R"({
  "name": "Waver",
  "components": [
    {"type": "Animator", "controller": "wave"},
    {"type": "AudioSource", "clip": "shot", "volume": 0.5, "playOnAwake": true}
  ],
  "children": [{"name": "Arm"}]
})";

class AnimAudioAssetsTest : public ::testing::Test {
 protected:
  // Runs inside the constructor's initializer list, so the controller file is already on disk when
  // the database gets its root folder.
  static std::string WithController(const test::TempAssets& d) {
    d.Write("anim/wave.json", WAVE);
    return d.root();
  }
  AnimAudioAssetsTest() : dir("assets"), db(WithController(dir)) {
    auto clipErrors = AudioClip::AddAll(db);
    EXPECT_TRUE(clipErrors.empty());
    auto errors = db.LoadAll();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  }
  // Gathers the errors of both stages, reading the prefab text and building its objects. When the
  // text yields no prefab, nothing is built and `out` keeps its old value.
  std::vector<std::string> Build(const char* json, GameObject** out = nullptr) {
    std::vector<std::string> errors;
    auto prefab = db.AddPrefabFromText("Waver", json, errors);
    if (!prefab) return errors;
    LoadContext ctx(&db, "Waver");
    auto roots = BuildTemplate(world, *prefab, nullptr, ctx);
    world.FinishBuild(roots);
    if (out && !roots.empty()) *out = roots.front();
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return errors;
  }

  // The declaration order matters: members are built top down, db needs the folder's root, world
  // takes a pointer to db, and audio refers to a system inside world.
  test::TempAssets dir;
  AssetDatabase db;
  World world{&db};
  AudioSystem& audio = world.AddSystem<AudioSystem>(true);
};

TEST_F(AnimAudioAssetsTest, FieldsFromDataDriveTheComponents) {
  GameObject* o = nullptr;
  auto errors = Build(WAVER, &o);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(o);

  auto* source = o->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_TRUE(source->isPlaying());  // played on awake
  EXPECT_EQ(audio.PlayCount("shot"), 1);

  auto* animator = o->GetComponent<Animator>();
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->controller().name(), "wave");
  EXPECT_EQ(animator->GetCurrentStateName(), "Rest");
  animator->SetBool("Wave", true);
  // One frame is enough, since the clip's single key at time 0 holds 60 degrees at whatever time
  // it is sampled.
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Wave");
  EXPECT_NEAR(o->transform().Find("Arm")->localEulerAngles().z, 60, 0.01);
}

TEST_F(AnimAudioAssetsTest, UnknownAssetNamesAreClearErrors) {
  auto errors = Build(R"({"components": [{"type": "Animator", "controller": "dance"},
                                         {"type": "AudioSource", "clip": "boom"}]})");
  // Both components are reported, in the order they are listed: a bad first one doesn't stop the
  // build from checking the second.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("controller: missing animController asset \"dance\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("clip: missing audioClip asset \"boom\""), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace wf
