// Physics layer against plain Bullet: 100 boxes and 10 ragdolls of 11 capsule bodies (cone-twist
// joints) falling onto a floor and piling up, 600 fixed steps of 0.02 s. Once through our
// physics layer (transform sync, contact diffing, callbacks on every body), once as plain
// Bullet with the same shapes and settings. Prints the time ratio and our heap allocations per
// steady-state step, counted by the replaced operator new below.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace {
// Both simulations are built from the same constants, bone table and position helpers, so they
// start from the same layout and differ only in the code that steps them. Each run builds its
// scene off the clock, times 600 steps and reads this counter at step 500 and at the end, which
// gives the allocations of the last 100 steps. The main function alternates the two and compares
// their best times. Only operator new is counted; code that calls malloc directly doesn't show up
// here.
std::atomic<long> g_allocations{0};
}  // namespace

// A request for 0 bytes becomes 1, because malloc(0) may return null and would then be taken for a
// failure. Relaxed order is enough, since only the total matters.
void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
// The replaced forms of new end in malloc, so the matching forms of delete must end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr int STEPS = 600;
// Steps 500 to 599 form the steady window, the last 2 s of 12 s simulated, when the pile has had
// time to settle.
constexpr int STEADY_FROM = 500;
constexpr float DT = 0.02f;
constexpr int BOXES = 100;
constexpr int RAGDOLLS = 10;

// One bone of a ragdoll, relative to its pelvis; the joint sits at `anchor`.
struct Bone {
  // Index into BONES, or -1 for the pelvis. A parent must come before its children, because both
  // builders look it up among the bones already made.
  int parent;
  glm::vec3 centre;
  // The height includes both round caps, so the cylinder between them is height minus two radii.
  float radius, height;
  int axis;  // capsule direction 0 / 1 / 2
  float mass;
  // Measured from the pelvis like the centre, not from the parent bone. The pelvis has no joint,
  // so its anchor is not read.
  glm::vec3 anchor;
};
const Bone BONES[11] = {
    {-1, {0, 0, 0}, 0.15f, 0.40f, 0, 3, {}},
    {0, {0, 0.35f, 0}, 0.15f, 0.45f, 1, 3, {0, 0.15f, 0}},
    {1, {0, 0.80f, 0}, 0.12f, 0.26f, 1, 1, {0, 0.60f, 0}},
    {1, {-0.35f, 0.50f, 0}, 0.07f, 0.35f, 0, 1, {-0.18f, 0.50f, 0}},
    {3, {-0.70f, 0.50f, 0}, 0.06f, 0.35f, 0, 1, {-0.53f, 0.50f, 0}},
    {1, {0.35f, 0.50f, 0}, 0.07f, 0.35f, 0, 1, {0.18f, 0.50f, 0}},
    {5, {0.70f, 0.50f, 0}, 0.06f, 0.35f, 0, 1, {0.53f, 0.50f, 0}},
    {0, {-0.12f, -0.35f, 0}, 0.08f, 0.45f, 1, 2, {-0.12f, -0.12f, 0}},
    {7, {-0.12f, -0.80f, 0}, 0.07f, 0.45f, 1, 2, {-0.12f, -0.57f, 0}},
    {0, {0.12f, -0.35f, 0}, 0.08f, 0.45f, 1, 2, {0.12f, -0.12f, 0}},
    {9, {0.12f, -0.80f, 0}, 0.07f, 0.45f, 1, 2, {0.12f, -0.57f, 0}},
};
constexpr float SWING = 40, TWIST_LOW = -20, TWIST_HIGH = 70;

// Stacks four layers of 5 by 5 boxes, with gaps of 0.2 between unit boxes in a layer. Box 37 is
// column 2, row 2, layer 1, at (0, 2.3, 0).
glm::vec3 BoxPosition(int i) {
  return {static_cast<float>(i % 5) * 1.2f - 2.4f, 1.0f + static_cast<float>(i / 25) * 1.3f,
          static_cast<float>((i / 5) % 5) * 1.2f - 2.4f};
}
glm::vec3 RagdollPosition(int r) {
  return {static_cast<float>(r % 5) * 1.6f - 3.2f, 8.0f + static_cast<float>(r / 5) * 2.5f, 0.3f};
}
// Unit vector from the parent's centre to the bone's own. Must not be called for the pelvis, whose
// parent index is -1.
glm::vec3 TwistAxis(int b) {
  const glm::vec3 d = BONES[b].centre - BONES[BONES[b].parent].centre;
  return glm::normalize(d);
}
// Picks a reference axis that is not nearly parallel to the twist. Bone 7 has twist.y of about
// -0.95 and gets x; bone 3 has about 0.39 and gets y, which is not perpendicular to its twist.
glm::vec3 SwingAxis(const glm::vec3& twist) {
  return std::abs(twist.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
}

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- through our layer

class ContactCounter : public wf::Behaviour {
 public:
  // Enter and stay add their number of contact points, while an exit adds one.
  long calls = 0;
  void OnCollisionEnter(const wf::Collision& c) override { calls += static_cast<long>(c.contactCount()); }
  void OnCollisionStay(const wf::Collision& c) override { calls += static_cast<long>(c.contactCount()); }
  void OnCollisionExit(const wf::Collision&) override { ++calls; }
};

struct Result {
  double seconds;
  double allocationsPerStep;
  long callbacks;
};

Result RunOurs() {
  wf::World world;
  world.AddSystem<wf::PhysicsWorld>(wf::LayerTable());
  wf::GameObject* floor = world.CreateObject("Floor");
  // The box is 1 high, so its top face lies at y = 0.
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<wf::BoxCollider>()->SetSize({60, 1, 60});
  // The pointers belong to the world's objects and are read before the world goes out of scope.
  std::vector<ContactCounter*> counters;
  for (int i = 0; i < BOXES; ++i) {
    wf::GameObject* o = world.CreateObject("Box");
    o->transform().SetPosition(BoxPosition(i));
    o->AddComponent<wf::BoxCollider>()->SetSize({1, 1, 1});
    o->AddComponent<wf::Rigidbody>()->SetMass(1);
    counters.push_back(o->AddComponent<ContactCounter>());
  }
  for (int r = 0; r < RAGDOLLS; ++r) {
    wf::GameObject* bones[11];
    for (int b = 0; b < 11; ++b) {
      const Bone& bone = BONES[b];
      wf::Transform* parent = bone.parent < 0 ? nullptr : &bones[bone.parent]->transform();
      bones[b] = world.CreateObject("Bone", parent);
      bones[b]->transform().SetPosition(RagdollPosition(r) + bone.centre);
      auto* cap = bones[b]->AddComponent<wf::CapsuleCollider>();
      cap->SetRadius(bone.radius);
      cap->SetHeight(bone.height);
      cap->SetDirection(bone.axis);
      bones[b]->AddComponent<wf::Rigidbody>()->SetMass(bone.mass);
      counters.push_back(bones[b]->AddComponent<ContactCounter>());
      if (bone.parent >= 0) {
        auto* j = bones[b]->AddComponent<wf::CharacterJoint>();
        j->SetConnectedBody(bones[bone.parent]->GetComponent<wf::Rigidbody>());
        // Turns the anchor into an offset from the bone's own centre: bone 8 gets -0.57 + 0.80 =
        // 0.23 in y. This works without a rotation because the bones are created unrotated.
        j->SetAnchor(bone.anchor - bone.centre);
        const glm::vec3 twist = TwistAxis(b);
        j->SetAxis(twist);
        j->SetSwingAxis(SwingAxis(twist));
        j->SetTwistLimits(TWIST_LOW, TWIST_HIGH);
        j->SetSwingLimits(SWING, SWING);
      }
    }
  }
  // Keeps the start-up work out of the timed loop.
  world.Frame(0);  // starts, no step
  long before = 0;
  const auto t0 = Clock::now();
  for (int s = 0; s < STEPS; ++s) {
    if (s == STEADY_FROM) before = g_allocations.load();
    world.Frame(DT);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const long allocations = g_allocations.load() - before;
  long calls = 0;
  for (auto* c : counters) calls += c->calls;
  return {seconds, static_cast<double>(allocations) / (STEPS - STEADY_FROM), calls};
}

// ---------------------------------------------------------------- plain Bullet

btTransform Frame(const btRigidBody& b, const glm::vec3& p, const glm::vec3& twist, const glm::vec3& swing) {
  const btTransform inv = b.getCenterOfMassTransform().inverse();
  btVector3 x = inv.getBasis() * btVector3(twist.x, twist.y, twist.z);
  btVector3 y = inv.getBasis() * btVector3(swing.x, swing.y, swing.z);
  x.normalize();
  // Removes the part of y along x, so the basis is orthonormal even for a slanted twist. For bone
  // 3, x is about (-0.92, 0.39, 0) and y goes from (0, 1, 0) to about (0.39, 0.92, 0).
  y = (y - x * x.dot(y)).normalized();
  const btVector3 z = x.cross(y);
  // The constructor takes rows, so this order puts the three axes in the columns.
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, inv * btVector3(p.x, p.y, p.z));
}

// Angular drag 0.05 as our layer turns it into Bullet's damping.
float AngularDamping() {
  // Bullet scales velocity by (1 - damping)^dt in each step, so the per-step factor is raised to 1
  // / DT first. Here 1 / 1.001 to the power 50 is about 0.951, giving a damping of about 0.049.
  const float perStep = 1.0f / (1.0f + 0.05f * DT);
  return 1.0f - std::pow(perStep, 1.0f / DT);
}

Result RunPlain() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Locals are destroyed in reverse order: joints before bodies, bodies before the shapes they
  // use.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  // Takes ownership of the shape. Mass 0 makes a static body, which gets no inertia and no
  // damping.
  auto add = [&](btCollisionShape* shape, float mass, const glm::vec3& p) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    if (mass > 0) bodies.back()->setDamping(0, AngularDamping());
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  };
  add(new btBoxShape(btVector3(30, 0.5f, 30)), 0, {0, -0.5f, 0});
  for (int i = 0; i < BOXES; ++i) add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 1, BoxPosition(i));
  for (int r = 0; r < RAGDOLLS; ++r) {
    btRigidBody* rb[11];
    for (int b = 0; b < 11; ++b) {
      const Bone& bone = BONES[b];
      // Bullet's capsules take the length without the caps: bone 1 gives 0.45 - 0.30 = 0.15.
      const float len = std::max(bone.height - 2 * bone.radius, 0.0f);
      btCollisionShape* s = bone.axis == 0 ? static_cast<btCollisionShape*>(new btCapsuleShapeX(bone.radius, len))
                            : bone.axis == 2
                                ? static_cast<btCollisionShape*>(new btCapsuleShapeZ(bone.radius, len))
                                : new btCapsuleShape(bone.radius, len);
      rb[b] = add(s, bone.mass, RagdollPosition(r) + bone.centre);
      if (bone.parent < 0) continue;
      const glm::vec3 twist = TwistAxis(b), swing = SwingAxis(twist);
      const glm::vec3 anchor = RagdollPosition(r) + bone.anchor;
      // Bullet's twist limit is symmetric, so the range -20 to 70 becomes a middle of 25 degrees
      // and a half-width of 45. The middle is turned into the bone's own joint frame below.
      const float mid = glm::radians(0.5f * (TWIST_LOW + TWIST_HIGH));
      const float span = glm::radians(0.5f * std::abs(TWIST_HIGH - TWIST_LOW));
      btTransform fa = Frame(*rb[b], anchor, twist, swing);
      btTransform fb = Frame(*rb[bone.parent], anchor, twist, swing);
      fa.setBasis(fa.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -mid)));
      auto* c = new btConeTwistConstraint(*rb[b], *rb[bone.parent], fa, fb);
      c->setLimit(glm::radians(SWING), glm::radians(SWING), span);
      joints.emplace_back(c);
      // The true flag turns off collisions between the two linked bodies.
      world.addConstraint(c, true);
    }
  }
  long before = 0;
  const auto t0 = Clock::now();
  for (int s = 0; s < STEPS; ++s) {
    if (s == STEADY_FROM) before = g_allocations.load();
    // With 0 substeps Bullet advances by exactly DT in one step, without accumulating or
    // interpolating time.
    world.stepSimulation(DT, 0);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double perStep = static_cast<double>(g_allocations.load() - before) / (STEPS - STEADY_FROM);
  // The Bullet world outlives these vectors, so joints and then bodies are taken out before their
  // owners delete them.
  for (auto& j : joints) world.removeConstraint(j.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  return {seconds, perStep, 0};
}

}  // namespace

int main() {
  // Alternate the two a few times and keep each one's best run, so one noisy run cannot decide.
  double ours = 1e9, plain = 1e9, allocations = 0, plainAllocations = 0;
  long callbacks = 0;
  for (int round = 0; round < 5; ++round) {
    const Result p = RunPlain();
    const Result o = RunOurs();
    // Times keep the fastest round, but allocations keep the worst, so an allocation in a single
    // round still shows.
    plain = std::min(plain, p.seconds);
    plainAllocations = std::max(plainAllocations, p.allocationsPerStep);
    ours = std::min(ours, o.seconds);
    allocations = std::max(allocations, o.allocationsPerStep);
    callbacks = o.callbacks;
    std::printf("round %d: plain Bullet %.1f ms, physics layer %.1f ms\n", round, p.seconds * 1e3,
                o.seconds * 1e3);
  }
  std::printf("contact points delivered to callbacks: %ld\n", callbacks);
  // Runs of 110 ms and 100 ms print 1.100. The goal is only printed; missing it does not change
  // the exit code.
  std::printf("time ratio (physics layer / plain Bullet): %.3f (goal <= 1.15)\n", ours / plain);
  std::printf("heap allocations per steady-state step: %.2f (goal 0; plain Bullet itself: %.2f)\n", allocations,
              plainAllocations);
  return 0;
}
