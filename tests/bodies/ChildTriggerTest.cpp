// ChildTrigger: a child collider's trigger and contact notifications reach the handlers added
// higher up; lists that were never added to stay silent.
#include <gtest/gtest.h>

#include "BodiesTestSupport.h"
#include "bodies/ChildTrigger.h"
#include "platform/physics/SphereCollider.h"

namespace wf {
namespace {

// Drives ChildTrigger in two ways: the first test lets the physics world carry a ball through a
// trigger box, the second calls the notification methods by hand with a made-up contact. Handlers
// are added with an owner, which may be null, and write into locals of the test body by reference,
// so they must not run after that body ends. GetRigidBody is checked both ways, for null and for
// the object's own body.
class ChildTriggerTest : public test::BodiesWorld {};

TEST_F(ChildTriggerTest, TriggerEnterAndExitOfAChildReachTheHandlers) {
  GameObject* owner = world->CreateObject("owner");
  GameObject* zone = world->CreateObject("zone", &owner->transform());
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize({2, 0.5f, 2});
  box->SetIsTrigger(true);
  auto* trigger = zone->AddComponent<ChildTrigger>();
  std::vector<std::string> seen;
  trigger->AddCallbackOnTriggerEnter(owner,
                                     [&](Collider& c) { seen.push_back("enter " + c.gameObject().name()); });
  trigger->AddCallbackOnTriggerExit(owner, [&](Collider& c) { seen.push_back("exit " + c.gameObject().name()); });

  GameObject* ball = world->CreateObject("ball");
  ball->transform().SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ball->AddComponent<Rigidbody>()->SetVelocity({0, -6, 0});
  // The box spans y -0.25 to 0.25 and the ball has radius 0.2, so it enters at y 0.45 and leaves
  // at -0.45: from y 2 at 6 units per second, after about 0.26 s and 0.41 s.
  Frames(90);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter ball", "exit ball"}));
  EXPECT_EQ(trigger->GetRigidBody(), nullptr) << "no body configured or on the object";
}

TEST_F(ChildTriggerTest, ContactsAndJointBreaksAreForwardedAndTheBodyIsFound) {
  GameObject* part = world->CreateObject("part");
  part->AddComponent<BoxCollider>();
  auto* body = part->AddComponent<Rigidbody>();
  auto* trigger = part->AddComponent<ChildTrigger>();
  EXPECT_EQ(trigger->GetRigidBody(), body);
  int contacts = 0;
  float force = 0;
  trigger->AddCallbackOnCollisionEnter(nullptr, [&](const Collision&) { ++contacts; });
  trigger->AddCallbackOnJointBreak(nullptr, [&](float f) { force = f; });
  GameObject* other = world->CreateObject("other");
  FakeContact contact(*other, {0, 0, 0});
  trigger->OnCollisionEnter(contact.collision);
  trigger->OnCollisionExit(contact.collision);  // nothing listens: silent
  trigger->OnJointBreak(12.5f);
  // No visibility handler was added either, so this must pass without effect.
  trigger->OnBecameVisible();
  EXPECT_EQ(contacts, 1);
  EXPECT_EQ(force, 12.5f);
}

}  // namespace
}  // namespace wf
