// PhysicsWorld: the World's physics service over Bullet. Owns the Bullet world and the contact
// and trigger state. Each fixed step (after every FixedUpdate) it pushes moved transforms and
// kinematic bodies into Bullet, steps exactly dt, writes poses back, then delivers joint breaks,
// triggers and contacts; no game code runs inside Bullet's step. Also answers casts.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "platform/physics/LayerTable.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class Collider;
class Rigidbody;
class Joint;
struct PhysicsWorldImpl;
struct HitSink;

class PhysicsWorld final : public WorldSystem {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(const LayerTable& layers = Layers::Table());
  ~PhysicsWorld() override;

  const LayerTable& layers() const;
  // Replaces the table; every collider's filter is re-registered.
  void SetLayers(const LayerTable& layers);
  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);
  // Whether casts hit trigger colliders when they do not say (QueryTriggers::UseGlobal).
  bool queriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool on) { _queriesHitTriggers = on; }
  uint64_t stepCount() const { return _steps; }
  // Wall time spent inside Bullet's own step since the world began (benchmarks compare the
  // whole frame against it).
  double bulletSeconds() const { return _bulletSeconds; }

  void FixedStep(World& world, float dt) override;
  void Shutdown(World& world) override;

  // ---- casts: the nearest hit (true when there is one), or all hits nearest first.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                  float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                        float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                                        QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A capsule between point1 and point2 (equal points: a sphere) swept along direction.
  bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                   RaycastHit& hit, float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<RaycastHit> CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                         const glm::vec3& direction, float maxDistance = INFINITE_DISTANCE,
                                         uint32_t layerMask = ALL_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);

  // ---- used by the physics components
  void AddCollider(Collider& c);
  // Delivers the collider's exits at once, while both sides still exist.
  void RemoveCollider(Collider& c);
  // Its layer, trigger flag or shape changed: re-registered before the next step or query.
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void BodyChanged(Rigidbody& b);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  // Which collider belongs to which body must be worked out again (re-parenting, bodies).
  void MarkAttachmentsDirty() { _attachmentsDirty = true; }
  // Brings Bullet up to date with the components (runs before each step and each query).
  void Flush();

 private:
  void CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
               QueryTriggers triggers, HitSink& sink);
  void CastCapsule(const glm::vec3& p1, const glm::vec3& p2, float radius, const glm::vec3& direction,
                   float maxDistance, uint32_t layerMask, QueryTriggers triggers, HitSink& sink);

  std::unique_ptr<PhysicsWorldImpl> _impl;
  bool _queriesHitTriggers = true;
  bool _attachmentsDirty = false;
  uint64_t _steps = 0;
  double _bulletSeconds = 0;
};

}  // namespace wf
