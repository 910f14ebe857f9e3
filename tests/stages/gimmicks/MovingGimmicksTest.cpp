// Gimmicks that act on their own: the cannon's shot sequence and its jam, lava that kills each
// dropped enemy once, a chute on its timer, the crank floor and its rider, the road-tile
// conveyor's wrap, crab and bird attacks, the warp pipe, and pass-through events fired by a rig
// driven past a point.
#include <gtest/gtest.h>

#include "bodies/ChildTrigger.h"
#include "platform/paths/PathCart.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "stages/StageTestSupport.h"
#include "stages/gimmicks/Crab.h"
#include "stages/gimmicks/GimmickCannonSky.h"
#include "stages/gimmicks/GimmickGenerator.h"
#include "stages/gimmicks/GimmickMagma.h"
#include "stages/gimmicks/GimmickTestSupport.h"
#include "stages/gimmicks/IPlayerPassPoint.h"
#include "stages/gimmicks/LookAtPathMove.h"
#include "stages/gimmicks/MoveLoadManager.h"
#include "stages/gimmicks/RepeatableMove.h"
#include "stages/gimmicks/Tucan.h"
#include "stages/gimmicks/WarpPipe.h"
#include "web/Player.h"

namespace wf {
namespace {

// A point of the player's run: tells its listeners once the rig it watches has passed it.
class ScriptedPassPoint : public Behaviour, public IPlayerPassPoint {
  WF_COMPONENT(ScriptedPassPoint)
 public:
  // The handler is stored with its owner and called from Update() on the frame of a crossing. A
  // listener that joins while the rig is already past the point hears nothing until the rig drops
  // back and crosses again.
  void AddOnPassCallback(Object* owner, std::function<void()> handler) override {
    _onPass.Add(owner, std::move(handler));
  }
  void Update() override {
    Transform* rig = _rig.Get();
    // Leaving here keeps _wasAhead as it was, so a missing rig counts neither as a crossing nor as
    // a step back.
    if (!rig) return;
    // Only world z is compared, and equality counts as passed: with the point at z 2, a rig at 1.9
    // is behind and one at 2.0 is ahead.
    const bool ahead = rig->position().z >= transform().position().z;
    // Raised on the change from behind to ahead, not on each frame spent ahead. Falling back
    // clears the flag and arms the point again. Since the flag starts false, a rig that begins
    // ahead raises on the first update.
    if (ahead && !_wasAhead) _onPass.Raise();
    _wasAhead = ahead;
  }

 private:
  Ref<Transform> _rig;
  bool _wasAhead = false;
  CallbackList<> _onPass;
};
void ScriptedPassPoint::Describe(ComponentFields<ScriptedPassPoint>& f) {
  // Lets a template name the rig to watch, as "_rig": "Rig" does in the pass-through test below.
  f.Field("_rig", &ScriptedPassPoint::_rig);
}
WF_REGISTER_COMPONENT(ScriptedPassPoint)

const char* const CANNON = R"({"name": "C", "components": [{"type": "GimmickCannonSky", "_cannnonBody": "Body",
    "_childTrigger": "Body/Mouth", "_standbyDuration": 0.5, "_waitDuration": 0.3, "_shotDuration": 0.2,
    "_shotVelocity": [0, 8, 2], "_collisions": ["Body/Walls"], "_dymmyCanonBall": "Ball", "_dymmyCanonBallStartPos": "Start"}],
  "children": [
    {"name": "Body", "transform": {"scale": [2, 2, 2]}, "children": [
      {"name": "Mouth", "components": [{"type": "BoxCollider"}, {"type": "ChildTrigger"}]},
      {"name": "Walls", "components": [{"type": "BoxCollider"}]}]},
    {"name": "Start", "transform": {"position": [0, 3, 0]}},
    {"name": "Ball", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]}]})";

class MovingGimmicksTest : public test::GimmickWorld {
 protected:
  // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame; plain
  // truncation would lose one whenever float error leaves the product just under a whole number.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Calls the trigger's collision handler directly with a made-up contact at the other object's
  // position. A test thus picks the exact moment and body part of a touch, and the two need not
  // overlap in the physics world.
  static void Touch(ChildTrigger& t, GameObject& other) {
    FakeContact c(other, other.transform().position());
    t.OnCollisionEnter(c.collision);
  }
};

TEST_F(MovingGimmicksTest, TheCannonSwallowsAnEnemyWindsUpFiresItAndReloadsOnItsTimings) {
  GameObject* obj = Build(CANNON);
  // The ball is active in the template, so the check below that it is hidden needs this frame for
  // the cannon to set itself up.
  Frames(1);
  auto* cannon = obj->GetComponent<GimmickCannonSky>();
  auto* mouth = obj->transform().Find("Body/Mouth")->GetComponent<ChildTrigger>();
  GameObject& ball = obj->transform().Find("Ball")->gameObject();
  GameObject& walls = obj->transform().Find("Body/Walls")->gameObject();
  EXPECT_FALSE(ball.activeSelf());
  Enemy first = MakeEnemy(0, 3), second = MakeEnemy(1, -3);

  // One touching part is enough to take the whole enemy: the checks below look at its root.
  Touch(*mouth, first.parts[0]->gameObject());
  EXPECT_TRUE(cannon->IsShot());
  EXPECT_EQ(cannon->GimmickStateName(), "firing");
  EXPECT_FALSE(first.root->activeSelf());  // held inside
  EXPECT_TRUE(first.parts[0]->GetRigidbody()->isKinematic());

  // Wind-up: standby 0.5 + wait 0.3 + shot 0.2 = 1 s before the shot.
  Seconds(0.9f);
  // 0.9 s is 54 frames, just short of the shot at 1 s, so the enemy must still be hidden.
  EXPECT_FALSE(first.root->activeSelf());
  // The template gives the body a scale of 2, so the stretch is measured against that and not
  // against 1.
  EXPECT_GT(obj->transform().Find("Body")->localScale().y, 2.0f);  // stretched up
  Seconds(0.2f);
  EXPECT_TRUE(first.root->activeSelf());
  EXPECT_TRUE(ball.activeSelf());
  // The enemy flies as a child of the ball. The shot velocity goes to the ball, and the enemy's
  // own gravity stays off so that it does not fall away from it.
  EXPECT_EQ(first.root->transform().parent(), &ball.transform());
  // This is checked about 0.1 s after the shot. The ball's template has gravity off, so the
  // configured velocity should still be intact; a falling ball would miss the tolerance.
  EXPECT_NEAR(glm::distance(ball.GetComponent<Rigidbody>()->velocity(), glm::vec3(0, 8, 2)), 0.0f, 1e-3f);
  EXPECT_FALSE(walls.activeSelf());  // the ball leaves through them
  EXPECT_FALSE(first.parts[1]->GetRigidbody()->useGravity());

  // A second enemy at the mouth during the shot is ignored.
  Touch(*mouth, second.parts[0]->gameObject());
  EXPECT_TRUE(second.root->activeSelf());
  // Gravity back 0.3 s after the recoil, walls 0.5 s later, ready 1 s after that:
  // 0.5 + 0.3 + 1.1 × 0.2 + 2 = 3.02 s after the first contact.
  Seconds(0.6f);
  EXPECT_TRUE(first.parts[1]->GetRigidbody()->useGravity());
  Seconds(0.5f);
  EXPECT_TRUE(walls.activeSelf());
  EXPECT_TRUE(cannon->IsShot());
  Seconds(0.75f);
  EXPECT_TRUE(cannon->IsShot());
  Seconds(0.15f);
  EXPECT_FALSE(cannon->IsShot());
  // The same enemy that was turned away during the shot is now taken, so the earlier refusal left
  // no mark on it or on the cannon.
  Touch(*mouth, second.parts[0]->gameObject());
  EXPECT_FALSE(second.root->activeSelf());
}

TEST_F(MovingGimmicksTest, SomethingElseInTheMouthFirstJamsTheCannonForGood) {
  GameObject* obj = Build(CANNON);
  Frames(1);
  auto* cannon = obj->GetComponent<GimmickCannonSky>();
  auto* mouth = obj->transform().Find("Body/Mouth")->GetComponent<ChildTrigger>();
  GameObject* barrel = world->CreateObject("barrel");
  Touch(*mouth, *barrel);
  EXPECT_EQ(cannon->GimmickStateName(), "jammed");
  // Longer than the full 3.02 s cycle, so a jam that merely waited for the reload would have ended
  // by now.
  Seconds(5);
  Enemy e = MakeEnemy(0, 3);
  Touch(*mouth, e.parts[0]->gameObject());
  EXPECT_TRUE(e.root->activeSelf());
  // A jam leaves the cannon reporting itself as busy, which is the same answer it gives during a
  // shot.
  EXPECT_TRUE(cannon->IsShot());
}

TEST_F(MovingGimmicksTest, ACannonWithoutItsBallSaysSoOnceAndDoesNothing) {
  std::string json = CANNON;
  // The trailing comma goes with the field so that the JSON stays valid. The closing quote in the
  // search text keeps it from matching _dymmyCanonBallStartPos. The Ball child itself remains;
  // just the reference to it is gone.
  json.replace(json.find(R"("_dymmyCanonBall": "Ball", )"), std::string(R"("_dymmyCanonBall": "Ball", )").size(),
               "");
  GameObject* obj = nullptr;
  // The capture covers the build and three frames, so a message repeated on each frame would show
  // up in the line count below.
  std::string log = test::CaptureLog([&] {
    obj = Build(json);
    Frames(3);
  });
  EXPECT_NE(log.find("GimmickCannonSky C: _dymmyCanonBall is missing; it does nothing"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  Enemy e = MakeEnemy(0, 3);
  Touch(*obj->transform().Find("Body/Mouth")->GetComponent<ChildTrigger>(), e.parts[0]->gameObject());
  EXPECT_TRUE(e.root->activeSelf());
}

TEST_F(MovingGimmicksTest, LavaKillsEachDroppedEnemyOnceAndNoMoreThanItHasSmoke) {
  GameObject* obj = Build(R"({"name": "L", "components": [{"type": "GimmickMagma", "_childTrigger": "Surface",
      "_effectSmokeList": ["S0", "S1"]}],
    "children": [{"name": "Surface", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ChildTrigger"}]},
                 {"name": "S0", "transform": {"position": [0, -1, 0]}, "components": [{"type": "ParticleEffect"}]},
                 {"name": "S1", "transform": {"position": [0, -1, 0]}, "components": [{"type": "ParticleEffect"}]}]})");
  Frames(1);
  auto* lava = obj->GetComponent<GimmickMagma>();
  auto* surface = obj->transform().Find("Surface")->GetComponent<ChildTrigger>();
  Enemy a = MakeEnemy(0, 2), b = MakeEnemy(1, -2), c = MakeEnemy(2, 5);
  int aBreaks = 0;
  // Counts break reports, because IsDead() alone could not tell one kill from two.
  a.human->AddOnBreakCallback(nullptr, [&] { ++aBreaks; });

  surface->OnTriggerEnter(*a.parts[0]->GetComponent<Collider>());
  surface->OnTriggerEnter(*a.parts[1]->GetComponent<Collider>());  // the same enemy again
  EXPECT_TRUE(a.human->IsDead());
  EXPECT_EQ(aBreaks, 1);
  // The second part of the same enemy used up no smoke; otherwise none would be left for enemy b.
  EXPECT_EQ(lava->ShowSmokeNum(), 1);
  auto* s0 = obj->transform().Find("S0")->GetComponent<ParticleEffect>();
  EXPECT_TRUE(s0->isPlaying());
  // The smoke is moved sideways to the part that touched first, while its height is left alone.
  EXPECT_NEAR(s0->transform().position().x, a.parts[0]->transform().position().x, 1e-4f);
  EXPECT_NEAR(s0->transform().position().y, -1.0f, 1e-4f);  // smoke keeps its own height

  surface->OnTriggerEnter(*b.parts[0]->GetComponent<Collider>());
  EXPECT_TRUE(b.human->IsDead());
  // Both smokes are in use by now, so a third enemy passes through the surface unharmed.
  surface->OnTriggerEnter(*c.parts[0]->GetComponent<Collider>());
  EXPECT_FALSE(c.human->IsDead());  // two smokes, two kills
  EXPECT_EQ(lava->GimmickStateName(), "spent");
}

TEST_F(MovingGimmicksTest, AChuteDropsItsTemplateOnItsTimerAndStopsWithItsStage) {
  std::vector<std::string> errors;
  // The template is added before the chute is built, since the chute refers to it by name.
  db.AddPrefabFromText("Crate", R"({"name": "Crate", "components": [{"type": "BoxCollider"}]})", errors);
  GameObject* stageRoot =
      Build(R"({"name": "Stage", "children": [{"name": "Chute", "transform": {"position": [1, 4, 2]},
      "components": [{"type": "GimmickGenerator", "_generateGimmick": "Crate", "_duration": 0.5}]}]})");
  auto* chute = stageRoot->transform().Find("Chute")->GetComponent<GimmickGenerator>();
  // The first drop is due after 30 frames. This stops at 27, the next wait ends at 33, and the one
  // after at 63, past the second drop at 60.
  Seconds(0.45f);
  EXPECT_EQ(chute->GeneratedCount(), 0);
  Seconds(0.1f);
  EXPECT_EQ(chute->GeneratedCount(), 1);
  Seconds(0.5f);
  EXPECT_EQ(chute->GeneratedCount(), 2);
  Transform* crate = chute->transform().Find("Crate");
  ASSERT_TRUE(crate);
  // The crate has no Rigidbody, so it stays where it was dropped and its position shows the
  // chute's own.
  EXPECT_NEAR(glm::distance(crate->position(), glm::vec3(1, 4, 2)), 0.0f, 1e-4f);
  world->Destroy(stageRoot);
  // One frame lets the destruction take effect before the running tweens are counted.
  Frames(1);
  const size_t left = tweens->ActiveCount();
  // Four drop periods, enough for a timer that outlived its stage to show itself.
  Seconds(2);
  std::vector<GameObject*> crates;
  // A crate dropped after the stage is gone would have no chute to hang under, so the search goes
  // through the world's roots.
  for (auto& r : world->roots())
    if (r->name() == "Crate") crates.push_back(r.get());
  EXPECT_TRUE(crates.empty());
  EXPECT_EQ(tweens->ActiveCount(), left);
  EXPECT_EQ(left, 0u);
}

TEST_F(MovingGimmicksTest, AChuteWithoutATemplateSaysSoOnceAndDropsNothing) {
  GameObject* obj = nullptr;
  std::string log = test::CaptureLog([&] {
    obj = Build(R"({"name": "Chute", "components": [{"type": "GimmickGenerator", "_duration": 0.2}]})");
    // Five periods of 0.2 s, so both a repeated message and an unwanted drop would have had time
    // to appear.
    Seconds(1);
  });
  EXPECT_NE(log.find("GimmickGenerator Chute: _generateGimmick is missing; it does nothing"), std::string::npos)
      << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(obj->GetComponent<GimmickGenerator>()->GeneratedCount(), 0);
  EXPECT_EQ(obj->GetComponent<GimmickGenerator>()->GimmickStateName(), "stopped");
}

TEST_F(MovingGimmicksTest, TheCrankFloorCarriesItsRiderAndLetsGoWhenTheWebCatchesIt) {
  GameObject* obj = Build(R"({"name": "Crank", "components": [{"type": "RepeatableMove", "_moveFloor": "Floor",
      "_moveX": 1, "_duration": 0.5, "_roller": "Mount/Roller", "_floorPos": "Mount/Roller/Pin"}],
    "children": [{"name": "Mount", "transform": {"rotation": [-90, 0, 0]}, "children": [{"name": "Roller", "children": [
                   {"name": "Pin", "transform": {"position": [1, 0, 0]}}]}]},
                 {"name": "Floor"}]})");
  Frames(1);
  auto* crank = obj->GetComponent<RepeatableMove>();
  Transform* floor = obj->transform().Find("Floor");
  Enemy rider = MakeEnemy(0, 0);
  GameObject* home = world->CreateObject("home");
  // The second argument is the parent the rider is handed back to when it is caught, as checked
  // after OnCatch() below.
  crank->SetHuman(rider.human, &home->transform());
  EXPECT_EQ(rider.root->transform().parent(), floor);
  EXPECT_NEAR(rider.root->transform().localPosition().z, -1.0f, 1e-4f);
  std::vector<float> xs;
  // Sixty frames span two durations of 0.5 s. The pin sits 1 unit out from the roller, so the
  // floor should come near both -1 and 1; the 0.8 limits below allow for positions being sampled
  // once per frame.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    xs.push_back(floor->position().x);
    // The rider goes where the floor goes.
    EXPECT_NEAR(glm::distance(rider.root->transform().position(), floor->TransformPoint({0, 0.1f, -1})), 0.0f,
                1e-3f);
  }
  EXPECT_LT(*std::min_element(xs.begin(), xs.end()), -0.8f);
  EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 0.8f);
  rider.human->OnCatch();
  EXPECT_EQ(rider.root->transform().parent(), &home->transform());
  const glm::vec3 left = rider.root->transform().position();
  // With physics no longer moving the rider, any drift in the next ten frames could come only from
  // a floor that had not let go.
  rider.root->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Frames(10);
  EXPECT_NEAR(glm::distance(rider.root->transform().position(), left), 0.0f, 1e-3f);
}

TEST_F(MovingGimmicksTest, RoadTilesWrapBehindTheTileInFront) {
  GameObject* obj =
      Build(R"({"name": "Road", "components": [{"type": "MoveLoadManager", "_listLoads": ["T0", "T1", "T2"],
      "_endPos": "End", "_speed": [-0.1, 0, 0], "_betweenSpace": [1, 0, 0]}],
    "children": [{"name": "End"}, {"name": "T0", "transform": {"position": [0.05, 0, 0]}},
                 {"name": "T1", "transform": {"position": [0.15, 0, 0]}}, {"name": "T2", "transform": {"position": [1.05, 0, 0]}}]})");
  auto* road = obj->GetComponent<MoveLoadManager>();
  auto x = [&](const char* t) { return obj->transform().Find(t)->position().x; };
  // Called by hand with no frames run, so exactly one step is made and the positions can be worked
  // out.
  road->FixedUpdate();
  // Tile 0 crossed: behind the last tile (not yet moved) and on by one step at once.
  EXPECT_NEAR(x("T0"), 1.05f + 1.0f - 0.1f, 1e-4f);
  // 0.15 - 0.1 = 0.05 is still short of the end at 0, so this tile just moves on.
  EXPECT_NEAR(x("T1"), 0.05f, 1e-4f);
  EXPECT_NEAR(x("T2"), 0.95f, 1e-4f);
  road->FixedUpdate();
  // Tile 1 crossed: behind tile 0 as it stands this step, and stays there this step.
  EXPECT_NEAR(x("T0"), 1.85f, 1e-4f);
  // Tile 1 reaches 0.05 - 0.1 = -0.05 and wraps. Tile 0 comes earlier in the list and has already
  // moved to 1.85, so no extra step is taken off here, unlike tile 0's own wrap, which measured
  // from a tile still to be moved.
  EXPECT_NEAR(x("T1"), 1.85f + 1.0f, 1e-4f);
  EXPECT_NEAR(x("T2"), 0.85f, 1e-4f);
}

TEST_F(MovingGimmicksTest, TheCrabAttacksWhenSomethingComesNearAndItsClawsComeOutHalfASecondLater) {
  GameObject* obj = Build(R"({"name": "Crab", "components": [{"type": "Crab", "_listChildTrigger": ["Sense"],
      "_attackRect": "Claws"}],
    "children": [{"name": "Sense", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ChildTrigger"}]},
                 {"name": "Claws"}]})");
  Frames(1);
  auto* crab = obj->GetComponent<Crab>();
  GameObject& claws = obj->transform().Find("Claws")->gameObject();
  EXPECT_FALSE(claws.activeSelf());
  // Twice the claws' delay, so a countdown started at build time would have brought them out.
  Seconds(1);
  EXPECT_FALSE(claws.activeSelf());  // no countdown before the attack
  Enemy e = MakeEnemy(0, 1);
  obj->transform().Find("Sense")->GetComponent<ChildTrigger>()->OnTriggerEnter(
      *e.parts[0]->GetComponent<Collider>());
  EXPECT_TRUE(crab->IsAttack());
  // 0.4 s and then 0.55 s after the touch, one on each side of the half second.
  Seconds(0.4f);
  EXPECT_FALSE(claws.activeSelf());
  Seconds(0.15f);
  EXPECT_TRUE(claws.activeSelf());
}

TEST_F(MovingGimmicksTest, TheBirdTurnsTowardTheEnemyThatCameLast) {
  GameObject* obj = Build(R"({"name": "Bird", "components": [{"type": "Tucan", "_childTrigger": "Sense",
      "_attackRect": "Peck", "_bird": "Body"}],
    "children": [{"name": "Sense", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ChildTrigger"}]},
                 {"name": "Peck"}, {"name": "Body"}]})");
  Frames(1);
  auto* bird = obj->GetComponent<Tucan>();
  auto* sense = obj->transform().Find("Sense")->GetComponent<ChildTrigger>();
  Enemy headless = MakeEnemy(2, 9), a = MakeEnemy(0, 5), b = MakeEnemy(1, -5);
  // The bird aims at the head, so an enemy without one must not start an attack.
  headless.human->SetParts(HumanParts::head, nullptr);
  sense->OnTriggerEnter(*headless.parts[0]->GetComponent<Collider>());
  EXPECT_FALSE(bird->IsAttack()) << "no head to turn to";
  // Keeps both enemies from falling during the two-second turn, so the direction to the target
  // stays fixed.
  for (auto* p : a.parts) p->GetRigidbody()->SetIsKinematic(true);
  for (auto* p : b.parts) p->GetRigidbody()->SetIsKinematic(true);
  sense->OnTriggerEnter(*a.parts[0]->GetComponent<Collider>());
  EXPECT_TRUE(bird->IsAttack());
  EXPECT_TRUE(obj->transform().Find("Peck")->gameObject().activeSelf());
  // The newer arrival replaces the current target even though an attack is already under way.
  sense->OnTriggerEnter(*b.parts[0]->GetComponent<Collider>());
  EXPECT_EQ(bird->Target(), &b.parts[1]->transform());
  Seconds(2);
  glm::vec3 f = obj->transform().Find("Body")->forward();
  // For a unit vector this is within about 18 degrees of straight along -x.
  EXPECT_LT(f.x, -0.95f);  // turned to b, on the -x side
  EXPECT_NEAR(f.y, 0.0f, 1e-3f);
}

TEST_F(MovingGimmicksTest, TheWarpPipePutsWhatGoesInAtItsExitAtRest) {
  GameObject* obj = Build(
      R"({"name": "Pipe", "components": [{"type": "WarpPipe", "_childCollider": "Mouth", "_warpToPos": "Exit"}],
    "children": [{"name": "Mouth", "components": [{"type": "BoxCollider"}, {"type": "ChildTrigger"}]},
                 {"name": "Exit", "transform": {"position": [2, 6, 1]}}]})");
  Frames(1);
  GameObject* prop = Build(R"({"name": "Prop", "layer": "catchable", "components": [{"type": "Rigidbody"},
      {"type": "BoxCollider"}, {"type": "IronBall"}]})");
  auto* ball = prop->GetComponent<CatchableObj>();
  ball->Initialize();
  // A starting speed is needed for the rest check at the end to prove anything.
  ball->GetRigidbody()->SetVelocity({4, 0, 0});
  bool released = false;
  // Caught first, so that the pipe has a hold to release and the callback can report it.
  ball->OnCatch();
  ball->SetOnDoReleaseCallback([&] { released = true; });
  Touch(*obj->transform().Find("Mouth")->GetComponent<ChildTrigger>(), *prop);
  // No frame runs after the touch: the move, the release and the stop must all happen inside that
  // one call, before gravity could add speed.
  EXPECT_NEAR(glm::distance(prop->transform().position(), glm::vec3(2, 6, 1)), 0.0f, 1e-4f);
  EXPECT_TRUE(released);
  EXPECT_NEAR(glm::length(ball->GetRigidbody()->velocity()), 0.0f, 1e-5f);
}

TEST_F(MovingGimmicksTest, PassThroughEventsFireOnceWhenTheRigPassesTheirPoint) {
  GameObject* scene = Build(R"({"name": "Segment", "children": [
      {"name": "Rig", "transform": {"position": [0, 0, -3]}, "components": [{"type": "PathCart"}, {"type": "Player"}]},
      {"name": "Point", "transform": {"position": [0, 0, 2]}, "components": [{"type": "ScriptedPassPoint", "_rig": "Rig"}]},
      {"name": "Follow", "components": [{"type": "PathCart"}, {"type": "LookAtPathMove", "_triggerPath": "Point",
        "_pathCart": "Follow"}]},
      {"name": "Own", "components": [{"type": "PathCart"}, {"type": "LookAtPathMove", "_triggerPath": "Point",
        "_pathCart": "Own", "_isPlayerSpd": false, "_defaultSpd": 1.5}]}]})");
  GameObject* rig = &scene->transform().Find("Rig")->gameObject();
  // The following cart takes its speed from the player, so the player is registered before the
  // first frame.
  GameDataManager::SetPlayer(rig->GetComponent<Player>());
  rig->GetComponent<PathCart>()->SetSpeed(4);
  auto* follow = scene->transform().Find("Follow")->GetComponent<PathCart>();
  auto* own = scene->transform().Find("Own")->GetComponent<PathCart>();
  // Both carts start at a speed that neither the player nor a template uses, so the zeros below
  // show that the events themselves stopped them.
  follow->SetSpeed(9);
  own->SetSpeed(9);
  Frames(1);
  EXPECT_EQ(follow->speed(), 0.0f);  // waiting for the player
  EXPECT_EQ(own->speed(), 0.0f);
  auto* event = scene->transform().Find("Follow")->GetComponent<LookAtPathMove>();
  EXPECT_FALSE(event->IsTrigger());
  // Drive the rig past the point.
  for (int i = 0; i < 60 && !event->IsTrigger(); ++i) {
    // From z -3 to 2 at 0.2 per frame takes about 25 steps. The loop's limit of 60 makes a point
    // that does not fire fail the test rather than hang it.
    rig->transform().SetPosition(rig->transform().position() + glm::vec3(0, 0, 0.2f));
    Frames(1);
  }
  ASSERT_TRUE(event->IsTrigger());
  // One more frame lets both carts pick up their speeds, whichever order the components update in.
  Frames(1);
  EXPECT_EQ(own->speed(), 1.5f);
  EXPECT_EQ(follow->speed(), 4.0f);
  // Changing the rig's speed after the event tells continued following apart from a single copy
  // made at the crossing.
  rig->GetComponent<PathCart>()->SetSpeed(6);
  Frames(1);
  EXPECT_EQ(follow->speed(), 6.0f);  // keeps matching the player
}

}  // namespace
}  // namespace wf
