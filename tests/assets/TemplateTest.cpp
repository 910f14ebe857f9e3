// Templates: references remapped into each instance, nested templates with overrides at any
// depth, and copies of live objects that keep references leaving the copied subtree.
#include "assets/AssetTest.h"

namespace wf::test {
namespace {

// Root probe points into its own subtree three ways; the waist points back at the root.
const char* HUMAN_PREFAB = R"json({
  "components": [{"type": "Probe", "_speed": 1, "_target": "waist/body", "_partner": "waist",
                  "_anchor": "waist/body", "_parts": ["waist", "waist/body", ""]}],
  "children": [{"name": "waist",
    "components": [{"type": "Probe", "_label": "w", "_partner": ""}],
    "children": [{"name": "body", "components": [{"type": "Probe"}, {"type": "Marker", "_id": 1},
                                                  {"type": "Marker", "_id": 2}]}]}]})json";

// Registers Human before each test so that the other templates can include it by name. Nothing is
// built yet; each test makes its own instances.
class TemplateTest : public AssetTest {
 protected:
  void SetUp() override { Add("Human", HUMAN_PREFAB); }
};

TEST_F(TemplateTest, EachInstanceReferencesItsOwnObjects) {
  GameObject* a = Build(*db.FindPrefab("Human"));
  GameObject* b = Build(*db.FindPrefab("Human"));
  for (GameObject* h : {a, b}) {
    Probe* root = h->GetComponent<Probe>();
    EXPECT_EQ(root->_target.Get(), At(h, "waist/body"));
    EXPECT_EQ(root->_partner.Get(), ProbeAt(h, "waist"));
    EXPECT_EQ(root->_anchor.Get(), &At(h, "waist/body")->transform());
    // Stops the test here if the list has another length, since three indexed reads follow.
    ASSERT_EQ(root->_parts.size(), 3u);
    EXPECT_EQ(root->_parts[0].Get(), ProbeAt(h, "waist"));
    EXPECT_EQ(root->_parts[1].Get(), ProbeAt(h, "waist/body"));
    // The empty path is the root of the file it is written in, so the root probe lists itself.
    EXPECT_EQ(root->_parts[2].Get(), root);
    EXPECT_EQ(ProbeAt(h, "waist")->_partner.Get(), root);
  }
  // The loop compares each instance only with itself and would also pass if both builds returned
  // the same object; this line rules that out.
  EXPECT_NE(a->GetComponent<Probe>()->_target.Get(), b->GetComponent<Probe>()->_target.Get());
}

// The number after "#" counts from 0 among components of the field's type on that object. The body
// holds a Probe and then Markers 1 and 2, so "#1" is the Marker with _id 2, and both "#0" and no
// suffix give _id 1. The Probe in front is not counted.
TEST_F(TemplateTest, HashPicksTheNthComponentOfTheType) {
  GameObject* o = Make("Picker", R"json({"children": [{"prefab": "Human", "name": "h"}],
      "components": [{"type": "Probe", "_marker": "h/waist/body#1"},
                     {"type": "Probe", "_marker": "h/waist/body#0"},
                     {"type": "Probe", "_marker": "h/waist/body"}]})json");
  // The probes are checked by position, so this relies on GetComponents returning them in the
  // order the text lists them.
  std::vector<Probe*> probes;
  o->GetComponents(probes);
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[0]->_marker->_id, 2);
  EXPECT_EQ(probes[1]->_marker->_id, 1);
  EXPECT_EQ(probes[2]->_marker->_id, 1);
}

// Builds three levels: Platoon holds a Squad, which holds two Humans. Human sets _speed to 1;
// Squad raises it to 7 on "left" only, and Platoon reaches through Squad to set _count to 3 on the
// left body only. The untouched "right" shows that an override changes neither the shared template
// nor a sibling.
TEST_F(TemplateTest, NestedTemplatesWithOverrides) {
  Add("Squad", R"json({
    "components": [{"type": "Probe", "_partner": "left/waist"}],
    "children": [
      {"prefab": "Human", "name": "left", "tag": "Leader", "transform": {"position": [1, 0, 0]},
       "components": [{"type": "Marker", "_id": 9}],
       "overrides": {"": {"Probe": {"_speed": 7}},
                     "waist": {"Probe": {"_label": "overridden", "_partner": "waist/body"}}}},
      {"prefab": "Human", "name": "right"}]})json");
  // The override keys pass through the Squad instance into the Humans nested in it, so one file
  // can adjust objects that another file included.
  Add("Platoon", R"json({"children": [
      {"prefab": "Squad", "overrides": {"left/waist/body": {"Probe": {"_count": 3}},
                                         "right": {"Probe": {"_target": ""}}}}]})json");
  GameObject* platoon = Build(*db.FindPrefab("Platoon"));
  GameObject* squad = At(platoon, "Squad");
  ASSERT_NE(squad, nullptr) << "an unnamed instance keeps its template's root name";
  GameObject* left = At(squad, "left");
  GameObject* right = At(squad, "right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);

  // The instance node's own settings replace the template root's; its components are added.
  EXPECT_EQ(left->tag(), "Leader");
  EXPECT_EQ(left->transform().localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(left->GetComponent<Marker>()->_id, 9);
  // The Markers on the body do not count here, because GetComponent looks at the object itself and
  // not at its children.
  EXPECT_EQ(right->GetComponent<Marker>(), nullptr);

  // Overrides change one instance only.
  EXPECT_FLOAT_EQ(left->GetComponent<Probe>()->_speed, 7);
  EXPECT_FLOAT_EQ(right->GetComponent<Probe>()->_speed, 1);
  EXPECT_EQ(ProbeAt(left, "waist")->_label, "overridden");
  EXPECT_EQ(ProbeAt(right, "waist")->_label, "w");
  EXPECT_EQ(ProbeAt(left, "waist/body")->_count, 3);
  EXPECT_EQ(ProbeAt(right, "waist/body")->_count, 0);

  // Override paths start at the instance root; values from inside a template stay in its instance.
  EXPECT_EQ(ProbeAt(left, "waist")->_partner.Get(), ProbeAt(left, "waist/body"));
  EXPECT_EQ(ProbeAt(right, "waist")->_partner.Get(), right->GetComponent<Probe>());
  // Squad overrides other fields of this probe, but _target still comes from Human and is resolved
  // from "left".
  EXPECT_EQ(left->GetComponent<Probe>()->_target.Get(), At(left, "waist/body"));
  // An override written in Platoon starts at its instance's root: the squad, not "right".
  EXPECT_EQ(right->GetComponent<Probe>()->_target.Get(), squad);
  // Values written in a file start at that file's root.
  EXPECT_EQ(squad->GetComponent<Probe>()->_partner.Get(), ProbeAt(left, "waist"));
}

// Here the top node of the file is itself an instance, so no extra object sits between BigHuman
// and the parts of Human. The root takes the name of the outer template, and Human's own paths
// still resolve from it.
TEST_F(TemplateTest, TemplateRootMayBeAnInstance) {
  GameObject* big = Make("BigHuman", R"json({"prefab": "Human", "transform": {"scale": 2},
      "overrides": {"": {"Probe": {"_speed": 2}}}})json");
  EXPECT_EQ(big->name(), "BigHuman");
  // A single number scales all three axes, so 2 becomes (2, 2, 2).
  EXPECT_EQ(big->transform().localScale(), glm::vec3(2));
  EXPECT_FLOAT_EQ(big->GetComponent<Probe>()->_speed, 2);
  EXPECT_EQ(big->GetComponent<Probe>()->_target.Get(), At(big, "waist/body"));
}

TEST_F(TemplateTest, AssetReferencesByName) {
  GameObject* o = Make("Spawner", R"json({"components": [{"type": "Probe", "_spawn": "Human"}]})json");
  Probe* p = o->GetComponent<Probe>();
  ASSERT_TRUE(p->_spawn);
  // Compares addresses: the field must refer to the very template the database holds, not to a
  // second parse of it.
  EXPECT_EQ(p->_spawn.get(), db.FindPrefab("Human").get());
  EXPECT_EQ(p->_spawn.name(), "Human");
  // Instantiating through the field binds references afresh, so the target lies inside the spawned
  // object.
  GameObject* spawned = world.Instantiate(*p->_spawn);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->GetComponent<Probe>()->_target.Get(), At(spawned, "waist/body"));
}

// A stage holding a spawner: the spawner's part refers inside it, and to the stage outside it.
const char* STAGE = R"json({
  "transform": {"position": [5, 0, 0]},
  "components": [{"type": "Probe", "_target": "spawner"}],
  "children": [
    {"name": "spawner", "transform": {"position": [1, 2, 3]},
     "components": [{"type": "Probe", "_speed": 4, "_target": "spawner/part", "_partner": "",
                     "_anchor": "wall"}],
     "children": [{"name": "part", "components": [{"type": "Probe", "_partner": "spawner"}]}]},
    {"name": "wall", "components": [{"type": "Marker"}]}]})json";

// Each test starts with a newly built Stage, so it may change or destroy it freely. Human is not
// registered here, as this fixture does not derive from TemplateTest.
class CopyTest : public AssetTest {
 protected:
  void SetUp() override { stage = Make("Stage", STAGE); }
  GameObject* stage = nullptr;
};

TEST_F(CopyTest, InsideReferencesMoveToTheCopyOutsideOnesStay) {
  GameObject* spawner = At(stage, "spawner");
  spawner->GetComponent<Probe>()->_speed = 99;  // set by code: not part of the template
  GameObject* copy = Copy(*spawner);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->name(), "spawner");
  // The spawner sits at (1, 2, 3) under a stage at (5, 0, 0). The copy has no parent, so it must
  // take over the world position, 5 + 1 = 6 on x.
  EXPECT_EQ(copy->transform().position(), glm::vec3(6, 2, 3));
  Probe* p = copy->GetComponent<Probe>();
  // Fields are read again from the template, so the copy gets 4 and not the 99 set on the live
  // object.
  EXPECT_FLOAT_EQ(p->_speed, 4);
  EXPECT_EQ(p->_target.Get(), At(copy, "part"));
  EXPECT_EQ(ProbeAt(copy, "part")->_partner.Get(), p);
  // The empty path means the stage root, which lies outside the copied subtree, so both spawners
  // share this target.
  EXPECT_EQ(p->_partner.Get(), stage->GetComponent<Probe>());
  EXPECT_EQ(p->_anchor.Get(), &At(stage, "wall")->transform());
  // The original is untouched.
  EXPECT_EQ(spawner->GetComponent<Probe>()->_target.Get(), At(spawner, "part"));

  // A copy of the copy binds outside references as the copy did.
  GameObject* second = Copy(*copy, &stage->transform());
  Probe* q = second->GetComponent<Probe>();
  EXPECT_EQ(q->_target.Get(), At(second, "part"));
  EXPECT_EQ(q->_partner.Get(), stage->GetComponent<Probe>());
  // Now the parent is the stage at x = 5, yet the world position stays (6, 2, 3): a copy keeps its
  // place whatever parent it is given.
  EXPECT_EQ(second->transform().position(), glm::vec3(6, 2, 3));
}

// Both instances contain a "spawner" whose empty path means its own stage. The copy taken from s2
// must therefore point to s2, and neither to s1 nor to the Arena root.
TEST_F(CopyTest, CopiesOfASubtreeDeepInsideAnInstance) {
  GameObject* squadStage = Make("Arena", R"json({"children": [{"prefab": "Stage", "name": "s1"},
                                                             {"prefab": "Stage", "name": "s2"}]})json");
  GameObject* s2 = At(squadStage, "s2");
  GameObject* copy = Copy(*At(s2, "spawner"));
  EXPECT_EQ(copy->GetComponent<Probe>()->_partner.Get(), s2->GetComponent<Probe>());
  EXPECT_EQ(copy->GetComponent<Probe>()->_target.Get(), At(copy, "part"));
}

TEST_F(CopyTest, OutsideTargetThatIsGoneReadsAsNone) {
  // Made without a parent, so it outlives the stage destroyed next.
  GameObject* copy = Copy(*At(stage, "spawner"));
  world.Destroy(stage);
  // Runs a frame after Destroy so that the next copy is made when the stage is gone.
  world.Frame(1.0f / 60);
  LoadContext ctx(&db, "copy");
  GameObject* again = BuildCopy(world, *copy, nullptr, ctx);
  EXPECT_TRUE(ctx.ok()) << Lines(ctx.errors());
  world.FinishBuild({again});
  // The target was valid when the first copy was bound, so its loss is no asset error: the
  // reference becomes none and ctx stays ok.
  EXPECT_TRUE(again->GetComponent<Probe>()->_partner.IsNone());
  EXPECT_EQ(again->GetComponent<Probe>()->_target.Get(), At(again, "part"));
}

TEST_F(CopyTest, ObjectMadeInCodeCannotBeCopied) {
  GameObject* plain = world.CreateObject("plain");
  LoadContext ctx(&db, "plain");
  // A copy is rebuilt from template data, which an object from CreateObject does not have. The
  // call must return null and report the reason instead of making an empty object.
  EXPECT_EQ(BuildCopy(world, *plain, nullptr, ctx), nullptr);
  EXPECT_EQ(Lines(ctx.errors()), "plain: plain: -: cannot copy an object that was not built from a template\n");
}

}  // namespace
}  // namespace wf::test
