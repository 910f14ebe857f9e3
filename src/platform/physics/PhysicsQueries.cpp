// The cast half of PhysicsWorld: rays and swept spheres and capsules against the colliders,
// filtered by layer mask and trigger policy per collider, nearest first.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace wf {

// Where a cast's hits go: every hit (the *All casts), or only the nearest so far (the first of
// equally near ones, as a stable sort by distance would give).
struct HitSink {
  // Set for the *All casts. When it is null, nearest must point at a hit, since Add writes through
  // it.
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit* nearest = nullptr;
  // Tells whether *nearest holds a hit yet; until then its distance must not be compared.
  bool found = false;
  void Add(const RaycastHit& h) {
    if (all) {
      all->push_back(h);
    } else if (!found || h.distance < nearest->distance) {
      *nearest = h;
      found = true;
    }
  }
};

namespace {
// Far enough for "infinite" casts without losing float precision in Bullet's sweeps.
constexpr float FAR_DISTANCE = 1e5f;

// Filters in two stages. AcceptsObject runs before the shape test and sees the layer bits of a
// whole body; Accepts runs on the collider that was hit. A body with parts on layers 3 and 5 has
// bits 0x28, so a mask of 0x08 lets the body through, and a hit on its layer 5 part is left for
// Accepts to judge by that part's own layer.
struct QueryFilter {
  uint32_t mask;
  bool hitTriggers;
  bool Accepts(const Collider* c) const { return PhysicsWorldImpl::QueryAccepts(c, mask, hitTriggers); }
  bool AcceptsObject(const btCollisionObject* o) const {
    auto* p = static_cast<const PhysicsProxy*>(o->getUserPointer());
    return p && (p->layerBits & mask);
  }
};

using Hit = PhysicsWorldImpl;
}  // namespace

// Goes by _mode, which Attach sets, so pending attachments have to be flushed before a cast relies
// on this.
bool PhysicsWorldImpl::QueryAccepts(const Collider* c, uint32_t mask, bool hitTriggers) {
  if (!c || !c->_registered) return false;
  if (c->_mode == Collider::Mode::Trigger && !hitTriggers) return false;
  return LayerTable::MaskAccepts(mask, c->gameObject().layer());
}

// A zero normal is passed on as it is, because normalizing it would divide by zero. For a collider
// that belongs to a body, the hit names the body's transform rather than the collider's own.
RaycastHit PhysicsWorldImpl::MakeHit(Collider* c, const glm::vec3& point, const glm::vec3& normal,
                                     float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
  h.distance = distance;
  h.collider = c;
  h.rigidbody = c->_body;
  h.transform = c->_body ? &c->_body->transform() : &c->transform();
  return h;
}

namespace {
// Turns Bullet's ray hits into RaycastHits for the sink. from, to and length must describe the
// same segment, since the point comes from the first two and the distance from the third.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  float length;
  HitSink sink;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child's index in m_triangleIndex. Without shape info, -1
    // makes ColliderOf fall back to child 0 or to the body's single shape.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_collisionObject, child);
    // Returning the fraction unchanged leaves the ray at its current length, so a refused collider
    // does not hide what lies behind it.
    if (!filter.Accepts(c)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The hit fraction runs from 0 to 1 along the ray: 0.25 on a length of 40 gives a distance of
    // 10.
    sink.Add(Hit::MakeHit(c, ToGlm(from.lerp(to, r.m_hitFraction)), ToGlm(n), r.m_hitFraction * length));
    m_collisionObject = r.m_collisionObject;
    // Only the nearest is wanted: the ray ends at this hit, so Bullet reports nothing farther
    // (nor anything as near, which keeps the first of equally near ones).
    if (!sink.all) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

// Unlike RayCollector, this leaves m_closestHitFraction alone, so hits keep arriving in any order
// of distance and HitSink::Add picks the nearest.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  float length;
  HitSink sink;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_hitCollisionObject, child);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // In a world sweep Bullet gives this point in world space despite its name, so it is used
    // without a transform; the normal above may still need one.
    sink.Add(Hit::MakeHit(c, ToGlm(r.m_hitPointLocal), ToGlm(n), r.m_hitFraction * length));
    return m_closestHitFraction;
  }
};

// Sorting comes first, so the first hit met for a collider is its nearest. Hits A at 3, B at 1 and
// A at 2 become B at 1, A at 2. The search through out makes this quadratic in the number of hits.
void SortAndDedupe(std::vector<RaycastHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // A swept shape can meet one collider at several points: keep its nearest.
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (const RaycastHit& h : hits)
    if (std::none_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; }))
      out.push_back(h);
  hits.swap(out);
}

}  // namespace

static bool ResolveTriggers(QueryTriggers t, bool global) {
  return t == QueryTriggers::UseGlobal ? global : t == QueryTriggers::Collide;
}

void PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers, HitSink& sink) {
  // A direction shorter than about 1e-6 cannot be normalized. The negated comparison also turns
  // away a NaN distance. The sink stays untouched, so the caller reports no hit.
  if (glm::dot(direction, direction) < 1e-12f || !(maxDistance > 0)) return;
  // Applies pending attachments and body rebuilds, so colliders added or changed since the last
  // step can be hit. A transform that merely moved is not pushed here; PushPoses does that in the
  // step.
  Flush();
  const float len = std::min(maxDistance, FAR_DISTANCE);
  const glm::vec3 dir = glm::normalize(direction);
  RayCollector cb;
  cb.filter = {layerMask, ResolveTriggers(triggers, _queriesHitTriggers)};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * len);
  cb.length = len;
  cb.sink = sink;
  _impl->world.rayTest(cb.from, cb.to, cb);
  // The collector worked on a copy of the sink, so found has to be carried back to the caller.
  sink = cb.sink;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  HitSink sink;
  sink.all = &hits;
  CastRay(origin, direction, maxDistance, layerMask, triggers, sink);
  SortAndDedupe(hits);
  return hits;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit nearest;
  HitSink sink;
  sink.nearest = &nearest;
  CastRay(origin, direction, maxDistance, layerMask, triggers, sink);
  // On a miss the caller's hit keeps its old contents.
  if (sink.found) hit = nearest;
  return sink.found;
}

// p1 and p2 are the centres of the end spheres, which matches Bullet's capsule height. With p1 at
// (0,0,0), p2 at (0,2,0) and radius 0.5, the shape is centred at (0,1,0) with height 2, and is 3
// long from tip to tip.
void PhysicsWorld::CastCapsule(const glm::vec3& p1, const glm::vec3& p2, float radius, const glm::vec3& direction,
                               float maxDistance, uint32_t layerMask, QueryTriggers triggers, HitSink& sink) {
  if (glm::dot(direction, direction) < 1e-12f || !(maxDistance > 0) || !(radius > 0)) return;
  Flush();
  const float len = std::min(maxDistance, FAR_DISTANCE);
  const glm::vec3 dir = glm::normalize(direction);
  const glm::vec3 mid = (p1 + p2) * 0.5f;
  const glm::vec3 axis = p2 - p1;
  const float span = glm::length(axis);
  // Shapes on the stack: a cast allocates nothing.
  btSphereShape sphere(radius);
  btCapsuleShape capsule(radius, std::max(span, 1e-5f));
  btConvexShape* shape = &sphere;
  glm::quat rot(1, 0, 0, 0);
  // Ends that coincide give no axis to divide by or turn towards, so the sphere is swept instead.
  // Bullet's capsule stands along Y, hence the rotation from Y to the axis.
  if (span >= 1e-5f) {
    shape = &capsule;
    rot = glm::rotation(glm::vec3(0, 1, 0), axis / span);
  }
  SweepCollector cb;
  cb.filter = {layerMask, ResolveTriggers(triggers, _queriesHitTriggers)};
  cb.length = len;
  cb.sink = sink;
  // Both ends use the same rotation, so the shape moves without turning and fraction times len is
  // the distance travelled.
  _impl->world.convexSweepTest(shape, ToBt(rot, mid), ToBt(rot, mid + dir * len), cb);
  sink = cb.sink;
}

std::vector<RaycastHit> PhysicsWorld::CapsuleCastAll(const glm::vec3& p1, const glm::vec3& p2, float radius,
                                                     const glm::vec3& direction, float maxDistance,
                                                     uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  HitSink sink;
  sink.all = &hits;
  CastCapsule(p1, p2, radius, direction, maxDistance, layerMask, triggers, sink);
  SortAndDedupe(hits);
  return hits;
}

bool PhysicsWorld::CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius, const glm::vec3& direction,
                               RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit nearest;
  HitSink sink;
  sink.nearest = &nearest;
  CastCapsule(p1, p2, radius, direction, maxDistance, layerMask, triggers, sink);
  if (sink.found) hit = nearest;
  return sink.found;
}

// With both ends at origin the span is 0, which takes the sphere branch in CastCapsule.
std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    uint32_t layerMask, QueryTriggers triggers) {
  return CapsuleCastAll(origin, origin, radius, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  return CapsuleCast(origin, origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

}  // namespace wf
