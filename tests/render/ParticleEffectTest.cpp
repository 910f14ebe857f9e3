// Particle effects: bursts, restart on play, lifetime, colour and size over life, and stopping
// when the object is deactivated.
#include <gtest/gtest.h>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  World world;
  ParticleEffect* fx = nullptr;
  void SetUp() override { fx = world.CreateObject("fx")->AddComponent<ParticleEffect>(); }
};

TEST_F(ParticleEffectTest, PlayBurstsAndPlayingAgainRestarts) {
  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 10u);  // default burst
  fx->Simulate(0.5f);
  fx->Emit(5);
  EXPECT_EQ(fx->particleCount(), 15u);
  fx->Play();
  EXPECT_EQ(fx->particleCount(), 10u) << "playing a playing effect starts it afresh";
  for (auto& p : fx->particles()) EXPECT_EQ(p.age, 0.0f);

  // Default: lifetime 1 s, duration 1 s, not looping.
  fx->Simulate(0.6f);
  EXPECT_EQ(fx->particleCount(), 10u);
  fx->Simulate(0.5f);
  EXPECT_EQ(fx->particleCount(), 0u);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEffectTest, ColourAndSizeBlendOverLife) {
  fx->Play();
  fx->Simulate(0.5f);  // half of the default 1 s life
  RenderQueue q;
  fx->Collect(q, {});
  ASSERT_EQ(q.billboards.size(), fx->particleCount());
  for (size_t i = 0; i < q.billboards.size(); ++i) {
    // White opaque to white clear; size to 0 at the end.
    EXPECT_NEAR(q.billboards[i].color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(q.billboards[i].size, fx->particles()[i].size * 0.5f, 1e-5f);
  }
  EXPECT_FALSE(fx->worldBounds().empty);
}

TEST_F(ParticleEffectTest, StopsAndClearsWhenTheObjectIsDeactivated) {
  fx->Play();
  fx->Stop();
  EXPECT_EQ(fx->particleCount(), 10u) << "stop lets live particles finish";
  fx->Play();
  fx->gameObject().SetActive(false);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0u);
}

}  // namespace
}  // namespace wf
