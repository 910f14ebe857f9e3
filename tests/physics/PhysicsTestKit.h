// Small scenes for the physics tests: a world with the physics system at a fixed 0.02 s step,
// object builders, and a behaviour that records every physics callback it gets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace wf::test {

// Records "enter Floor", "stay Floor", "texit Zone", "break" ... with the other object's name.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> log;
  std::vector<Collision> enters;  // copies; the contact points are not kept
  std::vector<ContactPoint> firstPoints;
  std::function<void(const Collision&)> onEnter;
  std::function<void(Collider&)> onTriggerEnter;
  float lastBreakForce = -1;

  void OnCollisionEnter(const Collision& c) override {
    log.push_back("enter " + c.gameObject().name());
    enters.push_back(c);
    if (c.contactCount()) firstPoints.push_back(c.GetContact(0));
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision& c) override { log.push_back("stay " + c.gameObject().name()); }
  void OnCollisionExit(const Collision& c) override { log.push_back("exit " + c.gameObject().name()); }
  void OnTriggerEnter(Collider& o) override {
    log.push_back("tenter " + o.gameObject().name());
    if (onTriggerEnter) onTriggerEnter(o);
  }
  void OnTriggerStay(Collider& o) override { log.push_back("tstay " + o.gameObject().name()); }
  void OnTriggerExit(Collider& o) override { log.push_back("texit " + o.gameObject().name()); }
  void OnJointBreak(float f) override {
    log.push_back("break");
    lastBreakForce = f;
  }
  size_t Count(const std::string& entry) const {
    size_t n = 0;
    for (auto& e : log) n += e == entry;
    return n;
  }
  // The log with runs of one entry collapsed: "enter A", "stay A x3", "exit A".
  std::vector<std::string> Runs() const {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < log.size()) {
      size_t j = i;
      while (j < log.size() && log[j] == log[i]) ++j;
      out.push_back(j - i > 1 ? log[i] + " x" + std::to_string(j - i) : log[i]);
      i = j;
    }
    return out;
  }
};

inline LayerTable TestLayers() {
  LayerTable t;
  t.SetName(8, "A");
  t.SetName(9, "B");
  t.SetName(10, "C");
  t.SetName(20, "Human1");
  t.SetName(21, "Human2");
  t.SetCollision(8, 9, false);    // A never meets B
  t.SetCollision(20, 20, false);  // an enemy's own parts never meet
  return t;
}

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld* physics;

  PhysicsTest() { physics = &world.AddSystem<PhysicsWorld>(TestLayers()); }

  // One frame of exactly one fixed step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(0.02f);
  }

  GameObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, bool body, float mass = 1,
                  int layer = 0) {
    GameObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->SetSize(size);
    if (body) o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }
  GameObject* Ball(const std::string& name, const glm::vec3& pos, float radius, bool body, int layer = 0) {
    GameObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    if (body) o->AddComponent<Rigidbody>();
    return o;
  }
  GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, false); }
};

}  // namespace wf::test
