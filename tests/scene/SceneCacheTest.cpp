// What the world and its transforms keep between frames (lists of components per type, component
// lookups, systems, world matrices and their inverses, carried boxes) must follow every edit
// that changes the answer.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/scene/Bounds.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Checks what a world, its objects and its transforms keep against answers worked out afresh. The
// tests on lists and matrices fill the caches, make an edit, then compare with a walk of the tree
// or a product of local matrices up the parent chain; without the first read there would be
// nothing stale to find. Marker, SubMarker and Other hold no state: what matters is their
// inheritance, since a lookup by a base type must also find the derived one.
class Marker : public Component {};
class SubMarker final : public Marker {};
class Other final : public Component {};

// The lists as a fresh walk of the tree gives them.
template <class T>
std::vector<T*> Walk(const World& w, bool includeInactive) {
  std::vector<T*> out;
  // Each root's components are added after those of the roots before it, so the result is in tree
  // order. The lists are compared as vectors, and a right set in a wrong order fails too.
  for (auto& r : w.roots()) r->GetComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void ExpectListsMatchTheTree(World& w, const std::string& after) {
  // Both kinds are asked because an edit may change only one: deactivating a parent shortens the
  // list of active components and leaves the one with inactive objects as it was.
  for (bool inactive : {false, true}) {
    std::vector<T*> kept;
    w.FindComponents(kept, inactive);
    EXPECT_EQ(kept, Walk<T>(w, inactive)) << "after " << after << (inactive ? " (with inactive)" : "");
  }
}

TEST(SceneCache, ListsPerTypeFollowEveryEditOfTheTree) {
  struct Scene {
    World w;
    GameObject *a, *b, *c, *d;
    // The tree is a over b and c over d, so Marker's list starts as b's and d's components,
    // SubMarker's as d's alone and Other's as c's alone.
    Scene() {
      a = w.CreateObject("a");
      b = w.CreateObject("b", &a->transform());
      c = w.CreateObject("c");
      d = w.CreateObject("d", &c->transform());
      b->AddComponent<Marker>();
      d->AddComponent<SubMarker>();
      c->AddComponent<Other>();
    }
  };
  struct Case {
    const char* name;
    void (*edit)(Scene&);
  } cases[] = {
      {"a component added", [](Scene& s) { s.a->AddComponent<Marker>(); }},
      {"a derived component added", [](Scene& s) { s.c->AddComponent<SubMarker>(); }},
      {"an object made below another",
       [](Scene& s) { s.w.CreateObject("e", &s.b->transform())->AddComponent<Marker>(); }},
      {"a component destroyed", [](Scene& s) { s.w.Destroy(s.b->GetComponent<Marker>()); }},
      {"an object destroyed", [](Scene& s) { s.w.Destroy(s.c); }},
      {"a parent deactivated", [](Scene& s) { s.a->SetActive(false); }},
      {"a parent deactivated and activated again",
       [](Scene& s) {
         s.c->SetActive(false);
         s.w.Frame(0.016f);
         s.c->SetActive(true);
       }},
      {"re-parented ahead in tree order", [](Scene& s) { s.a->transform().SetParent(&s.d->transform()); }},
      {"re-parented to the top", [](Scene& s) { s.d->transform().SetParent(nullptr); }},
      {"re-parented under an inactive one",
       [](Scene& s) {
         // Neither d nor its component is switched off itself. Its new parent b is inactive
         // through a, so the active Marker list goes from two entries to none, while the one with
         // inactive objects keeps both.
         s.a->SetActive(false);
         s.d->transform().SetParent(&s.b->transform());
       }},
      {"only another type changed", [](Scene& s) { s.c->AddComponent<Other>(); }},
  };
  for (const Case& k : cases) {
    Scene s;
    // Asked first, so that the edit has lists to make stale.
    ExpectListsMatchTheTree<Marker>(s.w, "building");
    // Other is not asked for here, so its own list is first requested after the edit.
    ExpectListsMatchTheTree<SubMarker>(s.w, "building");
    ExpectListsMatchTheTree<Component>(s.w, "building");
    k.edit(s);
    s.w.Frame(0.016f);  // deferred destruction runs
    ExpectListsMatchTheTree<Marker>(s.w, k.name);
    ExpectListsMatchTheTree<SubMarker>(s.w, k.name);
    ExpectListsMatchTheTree<Other>(s.w, k.name);
    ExpectListsMatchTheTree<Component>(s.w, k.name);
  }
}

TEST(SceneCache, ComponentLookupsFollowTheirOwnObject) {
  World w;
  GameObject* o = w.CreateObject("o");
  GameObject* elsewhere = w.CreateObject("elsewhere");
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  auto* m = o->AddComponent<SubMarker>();
  EXPECT_EQ(o->GetComponent<Marker>(), m) << "a component added after a miss";
  EXPECT_EQ(o->GetComponent<SubMarker>(), m);
  elsewhere->AddComponent<Marker>();
  EXPECT_EQ(o->GetComponent<Marker>(), m) << "a change on another object";
  w.Destroy(m);
  EXPECT_EQ(o->GetComponent<Marker>(), m) << "still there until the end of the frame";
  w.Frame(0.016f);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr) << "removed";
  EXPECT_EQ(o->GetComponent<SubMarker>(), nullptr);
}

// A SystemB is looked up through this base as well, so a miss kept for SystemA must be dropped
// when a SystemB is added.
class SystemA : public WorldSystem {};
class SystemB final : public SystemA {};

TEST(SceneCache, SystemLookupsSeeSystemsAddedLater) {
  World w;
  EXPECT_EQ(w.GetSystem<SystemA>(), nullptr);
  SystemB& b = w.AddSystem<SystemB>();
  EXPECT_EQ(w.GetSystem<SystemA>(), &b) << "asked before it was added";
  EXPECT_EQ(w.GetSystem<SystemB>(), &b);
}

// Compares exactly, with no tolerance: the kept matrices must come from the same float operations
// in the same order as the fresh ones, as a regrouped product can differ in the last bits.
void ExpectSameMatrix(const glm::mat4& a, const glm::mat4& b, const char* what) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(a[c][r], b[c][r]) << what << " [" << c << "][" << r << "]";
}

// The world matrix and its inverse as the chain gives them now, with nothing kept.
glm::mat4 FreshMatrix(const Transform& t) {
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (1, 2, 3), the local point (1, 0, 0) lands on (3, 2, 3).
  glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1), t.localScale());
  return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}

TEST(SceneCache, WorldMatricesAndInversesFollowPosesAndParents) {
  World w;
  Transform& root = w.CreateObject("root")->transform();
  Transform& mid = w.CreateObject("mid", &root)->transform();
  Transform& leaf = w.CreateObject("leaf", &mid)->transform();
  Transform& other = w.CreateObject("other")->transform();
  mid.SetLocalPosition({1, 2, 3});
  leaf.SetLocalEulerAngles({10, 20, 30});
  other.SetLocalScale({2, 2, 2});
  struct Case {
    const char* name;
    void (*edit)(Transform& root, Transform& mid, Transform& leaf, Transform& other);
  } cases[] = {
      {"a grandparent moved",
       [](Transform& r, Transform&, Transform&, Transform&) {
         r.SetLocalPosition({5, 0, 0});
       }},
      {"a parent turned",
       [](Transform&, Transform& m, Transform&, Transform&) {
         m.SetLocalRotation(glm::quat({0.3f, 0.2f, 0.1f}));
       }},
      {"a parent scaled",
       [](Transform&, Transform& m, Transform&, Transform&) {
         m.SetLocalScale({1, 3, 1});
       }},
      {"the leaf turned and scaled under a parent that stayed",
       [](Transform&, Transform&, Transform& l, Transform&) {
         l.SetLocalRotation(glm::quat({0.1f, 0.5f, 0.2f}));
         l.SetLocalScale({0.5f, 2, 1});
       }},
      {"the leaf placed in world space",
       [](Transform&, Transform&, Transform& l, Transform&) {
         l.SetPosition({7, 8, 9});
       }},
      {"re-parented keeping the world pose",
       [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, true); }},
      {"re-parented keeping the local values",
       [](Transform&, Transform&, Transform& l, Transform& o) { l.SetParent(&o, false); }},
      {"moved to the top", [](Transform&, Transform&, Transform& l, Transform&) { l.SetParent(nullptr, false); }},
  };
  // The cases share the four transforms and their edits add up, so their order matters: mid goes
  // below other first, then leaf leaves mid for other, and last leaf goes to the top.
  for (const Case& c : cases) {
    // Read everything first so that every cache is full.
    for (Transform* t : {&root, &mid, &leaf, &other}) {
      (void)t->localToWorldMatrix();
      (void)t->worldToLocalMatrix();
    }
    c.edit(root, mid, leaf, other);
    for (Transform* t : {&root, &mid, &leaf, &other}) {
      ExpectSameMatrix(t->localToWorldMatrix(), FreshMatrix(*t), c.name);
      ExpectSameMatrix(t->worldToLocalMatrix(), glm::inverse(FreshMatrix(*t)), c.name);
    }
  }
}

TEST(SceneCache, CarriedBoxesAreTheBoxesOfTheCarriedCorners) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> any(-10.0f, 10.0f);
  for (int i = 0; i < 200; ++i) {
    glm::mat4 m(1.0f);
    // Only the upper three rows are random. The last stays 0, 0, 0, 1, so a carried corner keeps w
    // at 1 and needs no division.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) m[c][r] = any(random);
    // The random minimum stays below 10 on each axis, under the fixed maximum, so the box is never
    // inside out.
    const Bounds box = Bounds::FromMinMax({any(random), any(random), any(random)}, {11, 12, 13});
    Bounds expected;
    // The three bits of k pick max or min for x, y and z: k = 5 gives max x, min y, max z. All
    // eight corners are needed because negative matrix entries change which one ends up lowest or
    // highest.
    for (int k = 0; k < 8; ++k) {
      glm::vec3 corner((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                       (k & 4) ? box.max.z : box.min.z);
      expected.Encapsulate(glm::vec3(m * glm::vec4(corner, 1)));
    }
    const Bounds got = box.Transformed(m);
    // Exactly: culling decides what the game is told it sees.
    EXPECT_EQ(got.min, expected.min) << i;
    EXPECT_EQ(got.max, expected.max) << i;
  }
  // An empty box has no corners to carry and must stay empty, whatever the matrix.
  EXPECT_TRUE(Bounds{}.Transformed(glm::mat4(2.0f)).empty);
}

}  // namespace
}  // namespace wf
