// The kill and clear feedback on a real stage and the real UI template: the label names the
// stored stage, a break (reported twice) is one kill moment with a flash that fades, the clear
// starts the banner, a new stage starts over; and what the view draws at each point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "bodies/Human.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UIRect.h"
#include "stages/GameStage.h"
#include "support/GameScene.h"
#include "ui/StageFeedback.h"
#include "ui/StageFeedbackView.h"

namespace wf {
namespace {

// Counts what is drawn: texts by content, filled and stroked shapes.
struct CountingPainter : UIPainter {
  std::vector<std::string> texts;
  int fills = 0, strokes = 0;
  void FillConvex(const std::vector<glm::vec2>&, Color) override { ++fills; }
  void StrokeClosed(const std::vector<glm::vec2>&, float, Color) override { ++strokes; }
  glm::vec2 MeasureText(std::string_view line, float px) override { return {0.5f * px * line.size(), px}; }
  void Text(std::string_view line, glm::vec2, float, float, Color) override { texts.emplace_back(line); }
  // Counts whole strings, so "STAGE 1" would not match "STAGE 12".
  int Count(const std::string& t) const { return static_cast<int>(std::count(texts.begin(), texts.end(), t)); }
};

class StageFeedbackTest : public test::ShippedAssetsSuite {
 protected:
  void SetUp() override {
    test::BeginStore(store);
    GameDataManager::SetGameMode(GameMode::main);
    // Stored stages count from 0, so 11 is shown as "STAGE 12". It is written before the UI is
    // instantiated.
    store.SetInt("currentStage", 11);
    world = std::make_unique<World>(db);
    world->AddSystem<TweenScheduler>();
    world->AddSystem<PhysicsWorld>(Layers::Table());
    GameObject* cam = world->CreateObject(Camera::MAIN_CAMERA_NAME);
    cam->transform().SetPosition({0, 1.6f, -5});
    cam->AddComponent<Camera>();
    GameObject* ui = world->Instantiate(*db->FindPrefab("inGameUI"));
    feedbackObject = &ui->transform().Find("StageFeedback")->gameObject();
    feedback = feedbackObject->GetComponent<StageFeedback>();
    view = feedbackObject->GetComponent<StageFeedbackView>();
    ASSERT_TRUE(feedback && view);
  }
  void TearDown() override {
    // The world goes before the store is ended, so its components are destroyed while the store is
    // still set up.
    world.reset();
    test::EndStore();
  }
  GameStage* LoadStage(const char* name) {
    GameObject* obj = world->Instantiate(*db->FindPrefab(name));
    auto* stage = obj->GetComponent<GameStage>();
    // The stage is initialised before it is handed to the hub. The feedback picks it up while
    // frames run, which is why the tests step one frame after each load.
    stage->Initialize();
    GameDataManager::SetStage(stage);
    return stage;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1 / 60.0f);
  }
  CountingPainter Draw() {
    CountingPainter p;
    // Calls the view directly with a painter that only counts, so what would be drawn can be
    // checked without a renderer.
    view->Draw(p, *feedbackObject->GetComponent<UIRect>(), 1);
    return p;
  }
  static float MaxFlash(Human& h) {
    std::vector<Drawable*> parts;
    h.gameObject().GetComponentsInChildren(parts, true);
    // The brightest part decides: one lit part is enough for a value above 0, and 0 means that no
    // part is lit.
    float most = 0;
    for (Drawable* d : parts) most = std::max(most, d->flash());
    return most;
  }

  SettingsStore store{""};
  std::unique_ptr<World> world;
  GameObject* feedbackObject = nullptr;
  StageFeedback* feedback = nullptr;
  StageFeedbackView* view = nullptr;
};

TEST_F(StageFeedbackTest, AKillFlashesAndRisesOnceAndTheClearShowsTheBanner) {
  GameStage* stage = LoadStage("Stage_01");
  Frames(1);
  EXPECT_EQ(feedback->stageLabel(), "STAGE 12") << "the stored stage, counted from 1";
  ASSERT_EQ(feedback->targets(), 1);
  EXPECT_EQ(feedback->targetsLeft(), 1);
  // Drawn before the kill as a baseline, so the "+1" found later must come from the break.
  CountingPainter before = Draw();
  EXPECT_EQ(before.Count("STAGE 12"), 2) << "the label with its shadow";
  EXPECT_EQ(before.Count("+1"), 0);
  EXPECT_EQ(before.strokes, 1) << "one mark";

  Human* target = stage->GetHuman(0);
  ASSERT_TRUE(target);
  target->OnBreak();
  target->OnBreak();  // reported twice, one kill
  EXPECT_EQ(feedback->kills(), 1);
  ASSERT_EQ(feedback->killMoments().size(), 1u);
  EXPECT_FLOAT_EQ(MaxFlash(*target), 1.0f);
  // The break itself already counted the kill and lit the flash; the stage's clear is checked only
  // after frames have run.
  Frames(2);
  EXPECT_TRUE(stage->IsClear());
  EXPECT_EQ(feedback->clears(), 1);
  EXPECT_EQ(feedback->targetsLeft(), 0);
  CountingPainter during = Draw();
  EXPECT_EQ(during.Count("+1"), 2);
  EXPECT_EQ(during.Count("STAGE CLEAR"), 2);
  float early = MaxFlash(*target);
  // Two frames are about 0.03 seconds into the fade, so more than half of the flash must be left.
  EXPECT_GT(early, 0.5f);

  // The break is now 32 frames old, about 0.53 seconds.
  Frames(30);  // past the flash
  EXPECT_FLOAT_EQ(MaxFlash(*target), 0.0f) << "the flash fades and leaves the body as it was";
  // 92 frames after the break, about 1.5 seconds.
  Frames(60);  // past the kill moment
  EXPECT_TRUE(feedback->killMoments().empty());
  EXPECT_EQ(Draw().Count("+1"), 0);
  // 132 frames after the break, 2.2 seconds. The clear came within the first two of them, so the
  // banner has had more than two seconds as well.
  Frames(40);  // past the two seconds
  EXPECT_EQ(Draw().Count("STAGE CLEAR"), 0);
  EXPECT_EQ(feedback->clears(), 1) << "a clear is counted once";
}

TEST_F(StageFeedbackTest, ANewStageStartsOverAndTheEndlessModeHasNoLabel) {
  GameStage* first = LoadStage("Stage_01");
  Frames(1);
  first->GetHuman(0)->OnBreak();
  // Only a few frames pass between this clear and the checks on the next stage, so the two-second
  // banner could not have run out by itself; the new stage has to reset it.
  Frames(2);
  store.SetInt("currentStage", 12);
  world->Destroy(&first->gameObject());
  // The frame after Destroy lets the old stage go before the next one is loaded.
  Frames(1);
  GameStage* next = LoadStage("Stage_02");
  Frames(1);
  EXPECT_EQ(feedback->stageLabel(), "STAGE 13");
  EXPECT_EQ(feedback->targets(), next->GetHumanNum());
  EXPECT_EQ(feedback->targetsLeft(), next->GetHumanNum());
  // A negative age means that no clear has happened on this stage.
  EXPECT_LT(feedback->clearAge(), 0) << "no banner on the new stage";
  EXPECT_TRUE(feedback->killMoments().empty());

  // The mode changes before the stage is loaded, so the feedback meets the new stage already in
  // endless mode.
  GameDataManager::SetGameMode(GameMode::endlessBattle);
  world->Destroy(&next->gameObject());
  Frames(1);
  LoadStage("Stage_03");
  Frames(1);
  EXPECT_EQ(feedback->stageLabel(), "");
  // In the main mode a stage with one target drew one stroke; here there must be none, whatever
  // the number of targets.
  EXPECT_EQ(Draw().strokes, 0) << "no marks without the label";
}

}  // namespace
}  // namespace wf
