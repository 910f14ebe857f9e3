// Private to src/platform/physics (included by its .cpp files only): the Bullet objects behind
// PhysicsWorld, the back-pointer every Bullet object carries, the contact bookkeeping, and the
// conversions between GLM and Bullet values.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/physics/BulletHeap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Ref.h"

namespace wf {

class PhysicsWorld;
class Collider;
class Rigidbody;
class Joint;
class Behaviour;
class GameObject;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::quat& r, const glm::vec3& p) { return btTransform(ToBt(r), ToBt(p)); }

// The user pointer of every collision object we add. Leaf shapes point at their Collider.
struct PhysicsProxy {
  // From the physics pool: bodies and colliders made in play reuse the room of gone ones.
  static void* operator new(size_t size) { return BulletHeap::Take(size); }
  static void operator delete(void* p) { BulletHeap::Give(p); }
  Rigidbody* body = nullptr;     // the body of this object (a body's own, or the one a trigger rides)
  Collider* collider = nullptr;  // set on a collider's own object (static or trigger)
  uint32_t layerBits = 0;        // layers of the colliders the object carries
};

// The collider a Bullet object and child index stand for (null: none of ours, or no shape).
Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

// One touching collider pair after a step; `a` has the lower id. Points are in a's view. The
// record outlives the step, so it holds handles: a side destroyed meanwhile reads as none.
struct PairRecord {
  uint64_t key = 0;
  Ref<Collider> a;
  Ref<Collider> b;
  bool trigger = false;
  bool dead = false;  // its exit went out early (a side was removed)
  uint32_t firstPoint = 0;
  uint32_t pointCount = 0;
  glm::vec3 impulse{0.0f};           // on a
  glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's, before the step
};

enum class PairEventKind : uint8_t { Enter, Stay, Exit };
struct PairEvent {
  PairEventKind kind;
  uint32_t index;  // into the current pairs (Enter, Stay) or the previous ones (Exit)
};

struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(const LayerTable& table);
  ~PhysicsWorldImpl();

  // Overlap filter for the broadphase: the layer pair test over each object's layers.
  struct Filter final : btOverlapFilterCallback {
    PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  bool ProxiesPass(const PhysicsProxy& p, const PhysicsProxy& q) const;
  bool CollidersPass(const Collider& a, const Collider& b) const;

  // Values the contact and cast code reads off colliders and bodies.
  static glm::vec3 PreStepVelocityAt(const Collider& c, const glm::vec3& p);
  static bool QueryAccepts(const Collider* c, uint32_t mask, bool hitTriggers);
  static RaycastHit MakeHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance);

  // Registration helpers.
  Rigidbody* FindBody(const Collider& c) const;
  void Attach(Collider& c);
  void Detach(Collider& c);
  void RemoveBodyFromWorld(Rigidbody& b);
  void RebuildBody(Rigidbody& b);
  void DropJointsOf(Rigidbody& b);
  void SetColliderObjectPose(Collider& c);

  // Step stages.
  void PushPoses(float dt);
  void PullPoses();
  void StepJoints(float dt);
  void CheckBrokenJoints(float dt);
  void DeliverJointBreaks();
  void GatherPairs();
  void DiffAndDeliver();
  void DeliverExitsOf(Collider& c);
  void DeliverPair(const PairRecord& r, PairEventKind kind, const ContactPoint* points);
  template <class F>
  void ForEachTarget(Collider& self, const char* where, F&& call);
  static void RefreshTargets(Collider& self);

  LayerTable layers;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  Filter filter;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;  // parents before children once sorted
  std::vector<Joint*> joints;
  std::vector<Joint*> broken;
  // A body's colliders as a rebuild places them, kept for the next rebuild.
  struct PlacedPart {
    Collider* c;
    glm::vec3 p;
    glm::quat r;
  };
  std::vector<PlacedPart> placedParts;
  bool depthDirty = true;
  uint32_t nextColliderId = 1;

  std::vector<PairRecord> pairs, newPairs, oldPairs;
  std::vector<ContactPoint> points, newPoints, oldPoints;
  std::vector<std::vector<ContactPoint>> flippedByDepth;  // one per delivery in progress
  size_t deliveryDepth = 0;
  std::vector<PairEvent> events;
  float lastDt = 0.02f;
};

}  // namespace wf
