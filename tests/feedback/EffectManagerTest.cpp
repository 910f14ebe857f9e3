// EffectManager and Effects: pools play their copies in turn with their sounds, unknown types
// are logged, stopping hides the pools, and missed ropes are kept to the two latest.
#include <gtest/gtest.h>

#include "feedback/EffectManager.h"
#include "feedback/Effects.h"
#include "feedback/MissRope.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEffect.h"
#include "stages/GameStage.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Drives an EffectManager built from small prefabs that the fixture writes itself: Fx holds two
// pools, OnePool just one, and Rope is the missed shot's template. SetUp leaves the manager made
// but not initialised, so the tests choose when to call Initialize. Pools are checked through the
// scene objects they switch and play, sounds through the audio play count, and ropes through Ref,
// which turns false once its object is destroyed.
class EffectManagerTest : public test::WebRigTest {
 protected:
  void SetUp() override {
    WebRigTest::SetUp();
    Write("prefabs/Rope.json", R"({
      "layer": 18,
      "components": [{"type": "SimulatedRope", "pointCount": 4}, {"type": "RopeRenderer"},
                     {"type": "MissRope", "_rope": "", "_material": ""}]
    })");
    // The order of _listEffecs matters: the effect type's number is the index, impact 0 and
    // impactSmall 1. The impact pool has three copies but two sounds, so its third copy is silent.
    Write("prefabs/Fx.json", R"({
      "name": "Fx",
      "components": [{"type": "EffectManager", "_missRope": "Rope", "_listEffecs": ["impact", "impactSmall"]}],
      "children": [
        {"name": "impact", "components": [{"type": "Effects", "_listEffect": ["impact/a", "impact/b", "impact/c"], "_listSound": ["impact/a", "impact/b"]}],
         "children": [
           {"name": "a", "components": [{"type": "ParticleEffect"}, {"type": "AudioSource"}]},
           {"name": "b", "components": [{"type": "ParticleEffect"}, {"type": "AudioSource"}]},
           {"name": "c", "components": [{"type": "ParticleEffect"}]}
         ]},
        {"name": "impactSmall", "components": [{"type": "Effects", "_listEffect": ["impactSmall/s"]}],
         "children": [{"name": "s", "components": [{"type": "ParticleEffect"}]}]}
      ]
    })");
    // With one entry, only index 0 exists, so impactSmall (1) has no pool here.
    Write("prefabs/OnePool.json", R"({
      "components": [{"type": "EffectManager", "_listEffecs": ["impact"]}],
      "children": [{"name": "impact", "components": [{"type": "Effects", "_listEffect": ["impact/a"]}],
                    "children": [{"name": "a", "components": [{"type": "ParticleEffect"}]}]}]
    })");
    // The prefabs must be written before Load, so that Make can find them.
    Load();
    fx = Make("Fx");
    manager = Find<EffectManager>(fx);
    ASSERT_TRUE(manager);
    ASSERT_EQ(EffectManager::instance(), manager);
    auto clip = AssetRef<AudioClip>(AudioClip::FromMono("ping", std::vector<float>(441, 0.1f)), "ping");
    // The sources come from the JSON without a clip; without this there would be nothing to play
    // and to count.
    for (const char* p : {"impact/a", "impact/b"}) Find<AudioSource>(fx, p)->SetClip(clip);
    hand = &world->CreateObject("hand")->transform();
    hand->SetPosition({0, 1, 0});
  }

  GameObject* fx = nullptr;
  EffectManager* manager = nullptr;
  Transform* hand = nullptr;
};

TEST_F(EffectManagerTest, APoolPlaysItsCopiesInTurnWithTheirSounds) {
  manager->Initialize();
  // Three copies, so the fourth play wraps round to a; the sounds are then a, b, none, a: three.
  const char* expected[] = {"impact/a", "impact/b", "impact/c", "impact/a"};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 at(static_cast<float>(i), 0, 5);
    manager->PlayEffect(at, effectType::impact);
    auto* copy = Find<ParticleEffect>(fx, expected[i]);
    EXPECT_TRUE(copy->isPlaying()) << i;
    EXPECT_EQ(copy->transform().position(), at) << i;
  }
  EXPECT_TRUE(Find<Transform>(fx, "impact")->gameObject().activeSelf());
  EXPECT_EQ(audio->playCount(), 3) << "copy c has no sound";
}

TEST_F(EffectManagerTest, PoolSoundsPlayOnlyWhenEffectsAreFullyOn) {
  manager->Initialize();
  // Three plays are one full turn of the pool, so every case begins again at copy a. The setting
  // changes after Initialize, so it has to take effect at the next play.
  struct Case {
    int effectOn;
    int plays;
  } cases[] = {{1, 1}, {2, 0}, {0, 0}};
  for (auto& c : cases) {
    store.SetInt("Effect_ON", c.effectOn);
    const int before = audio->playCount();
    manager->PlayEffect({0, 0, 0}, effectType::impact);
    manager->PlayEffect({0, 0, 0}, effectType::impact);
    manager->PlayEffect({0, 0, 0}, effectType::impact);  // a, b and c: two sounds at most
    EXPECT_EQ(audio->playCount() - before, c.plays * 2) << c.effectOn;
  }
}

TEST_F(EffectManagerTest, ATypeWithoutAPoolIsLoggedAndNothingPlays) {
  // The first manager has to be gone, a frame later, before OnePool is made; otherwise the new one
  // would remove itself as a second instance.
  world->Destroy(fx);
  Frames(1);
  GameObject* one = Make("OnePool");
  auto* small = Find<EffectManager>(one);
  ASSERT_TRUE(small);
  small->Initialize();
  Log::SetEchoToStderr(false);
  std::string log = CaptureLog([&] {
    small->PlayEffect({0, 0, 0}, effectType::impactSmall);
    // 7 has no enumerator, so the log shows the number where the name would stand.
    small->PlayEffect({0, 0, 0}, static_cast<effectType>(7));
  });
  EXPECT_NE(log.find("[info] 存在しない番号です：impactSmall, 1, _listEffecs.Count:1\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("[info] 存在しない番号です：7, 7, _listEffecs.Count:1\n"), std::string::npos) << log;
  EXPECT_FALSE(Find<ParticleEffect>(one, "impact/a")->isPlaying());
}

TEST_F(EffectManagerTest, StoppingHidesThePoolsOnlyOnceInitialised) {
  manager->StopAllEffect();
  EXPECT_TRUE(Find<Transform>(fx, "impact")->gameObject().activeSelf()) << "nothing before Initialize";
  manager->Initialize();
  // Initialize hides the pools itself; no stop is called in between.
  EXPECT_FALSE(Find<Transform>(fx, "impact")->gameObject().activeSelf());
  EXPECT_FALSE(Find<Transform>(fx, "impactSmall")->gameObject().activeSelf());
  manager->PlayEffect({1, 2, 3}, effectType::impactSmall);
  EXPECT_TRUE(Find<Transform>(fx, "impactSmall")->gameObject().activeSelf()) << "shown again to play";
  EXPECT_TRUE(Find<ParticleEffect>(fx, "impactSmall/s")->isPlaying());
  manager->StopAllEffect();
  EXPECT_FALSE(Find<ParticleEffect>(fx, "impactSmall/s")->isPlaying());
}

TEST_F(EffectManagerTest, ThreeMissedShotsLeaveTheTwoLatestRopes) {
  manager->Initialize();
  MissRope* first = manager->PlayMissRope(*hand, {0, 1, 10}, 0.45f, nullptr);
  MissRope* second = manager->PlayMissRope(*hand, {3, 1, 10}, 0.45f, nullptr);
  // Taken while the first rope still lives: the raw pointer could not be asked later whether it
  // was destroyed.
  Ref<MissRope> firstRef(first);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(manager->missRopeList().size(), 2u);
  MissRope* third = manager->PlayMissRope(*hand, {-3, 1, 10}, 0.45f, nullptr);
  Frames(1);
  EXPECT_FALSE(firstRef) << "the first is destroyed when the third is made";
  ASSERT_EQ(manager->missRopeList().size(), 2u);
  EXPECT_EQ(manager->missRopeList()[0].Get(), second);
  EXPECT_EQ(manager->missRopeList()[1].Get(), third);
  EXPECT_EQ(third->transform().parent(), nullptr) << "not carried by the hand";
  EXPECT_NEAR(glm::distance(third->transform().position(), hand->position()), 0, 1e-5f);
  // Target minus hand is (-3, 1, 10) - (0, 1, 0) = (-3, 0, 10); a dot above 0.999 means within
  // about 2.6 degrees.
  EXPECT_GT(glm::dot(third->transform().forward(), glm::normalize(glm::vec3(-3, 0, 10))), 0.999f);
}

TEST_F(EffectManagerTest, AStageTeardownDestroysTheRopesInFlight) {
  manager->Initialize();
  Ref<MissRope> a(manager->PlayMissRope(*hand, {0, 1, 10}, 0.45f, nullptr));
  Ref<MissRope> b(manager->PlayMissRope(*hand, {1, 1, 10}, 0.45f, nullptr));
  manager->StopAllEffect();
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(manager->missRopeList().empty());
}

TEST_F(EffectManagerTest, ARopeBelongsToTheStageInPlay) {
  GameObject* stage = world->CreateObject("Stage");
  // The offset tells world from local placement: a rope given the hand's coordinates as local ones
  // would land at (0, 1, 4), 4 units off.
  stage->transform().SetPosition({0, 0, 4});
  GameDataManager::SetStage(stage->AddComponent<GameStage>());
  manager->Initialize();
  Ref<MissRope> rope(manager->PlayMissRope(*hand, {0, 1, 10}, 0.45f, nullptr));
  ASSERT_TRUE(rope);
  EXPECT_EQ(rope->transform().parent(), &stage->transform());
  EXPECT_NEAR(glm::distance(rope->transform().position(), hand->position()), 0, 1e-5f) << "where the hand is";
  // The rope is the stage's child, so it goes with it, without StopAllEffect.
  world->Destroy(stage);
  Frames(1);
  EXPECT_FALSE(rope) << "gone with its stage";
}

TEST_F(EffectManagerTest, ASecondManagerRemovesItself) {
  GameObject* other = Make("OnePool");
  Ref<GameObject> otherRef(other);
  // The removal shows after a frame, and takes the whole object, not just the component.
  Frames(1);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(EffectManager::instance(), manager);
}

}  // namespace
}  // namespace wf
