/*
 * Keeps Bullet's world in line with the scene's colliders, bodies and joints, and runs the fixed
 * step. Adding, changing or removing a component mostly detaches things and sets dirty flags;
 * Flush later attaches colliders, orders bodies by depth and rebuilds those that need it. A solid
 * collider under a body becomes part of that body's shape, while triggers and static colliders get
 * a Bullet object of their own. FixedStep flushes, pushes transforms into Bullet, steps, pulls the
 * poses back and then delivers events. Layer rules are tested twice, first for whole objects and
 * then for single colliders inside compounds.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>

#include "platform/log/Log.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

namespace {
// The world whose step is running: Bullet's compound child filter is a process-wide hook.
const PhysicsWorldImpl* g_stepping = nullptr;

// The broadphase has judged a compound by all its layers together, so each child pair is tested
// again here with the colliders' own layers. Shapes that carry no collider, and calls outside a
// step, are let through.
bool CompoundChildFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const Collider*>(s0->getUserPointer());
  auto* b = static_cast<const Collider*>(s1->getUserPointer());
  if (!a || !b || !g_stepping) return true;
  return g_stepping->CollidersPass(*a, *b);
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}
}  // namespace

// Static colliders and triggers are named by their proxy. A body's proxy has no collider, so the
// answer comes from the user pointer of its single shape or of the compound's child. An index out
// of range, such as -1, is taken as child 0; a compound without children gives null.
Collider* ColliderOf(const btCollisionObject* obj, int childIndex) {
  auto* proxy = static_cast<const PhysicsProxy*>(obj->getUserPointer());
  if (!proxy) return nullptr;
  if (proxy->collider) return proxy->collider;
  const btCollisionShape* shape = obj->getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
    if (compound->getNumChildShapes() == 0) return nullptr;
    shape = compound->getChildShape(childIndex);
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

// ---------------------------------------------------------------- impl

PhysicsWorldImpl::PhysicsWorldImpl(const LayerTable& table)
    : layers(table), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
  // Both hooks are global to Bullet, so they get a plain function that finds the current world
  // through g_stepping.
  gCompoundChildShapePairCallback = &CompoundChildFilter;
  gCompoundCompoundChildShapePairCallback = &CompoundChildFilter;
}

// Constraints go first because they refer to Bullet bodies. Colliders and bodies are then taken
// out of Bullet's world and reset, so none of them keeps a mark of being registered or a link to a
// body.
PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (Joint* j : joints) j->DestroyConstraint();
  for (Collider* c : colliders) {
    if (c->_inWorld && c->_object) world.removeCollisionObject(c->_object.get());
    c->_inWorld = false;
    c->_registered = false;
    c->_mode = Collider::Mode::None;
    c->_body = nullptr;
  }
  for (Rigidbody* b : bodies) {
    if (b->_inWorld) world.removeRigidBody(b->_rb.get());
    b->_inWorld = false;
    b->_registered = false;
    b->_parts.clear();
  }
}

bool PhysicsWorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  auto* a = static_cast<const PhysicsProxy*>(o0->getUserPointer());
  auto* b = static_cast<const PhysicsProxy*>(o1->getUserPointer());
  if (!a || !b) return false;
  return impl->ProxiesPass(*a, *b);
}

namespace {
bool IsTrigger(const PhysicsProxy& p) { return p.collider && p.collider->isTrigger(); }
// A null body counts as not dynamic, which makes a static collider and a kinematic body alike for
// solid pairs.
bool Dynamic(const Rigidbody* b) { return b && !b->isKinematic(); }
}  // namespace

// The coarse test, on whole objects: one colliding pair of layers is enough to let them through,
// and CollidersPass sorts out the children later. An object with no layer bits passes with
// nothing.
bool PhysicsWorldImpl::ProxiesPass(const PhysicsProxy& p, const PhysicsProxy& q) const {
  if (p.body && p.body == q.body) return false;  // parts of one body
  // Triggers need a body on one side (a kinematic one will do); solid pairs need a dynamic one.
  if (IsTrigger(p) || IsTrigger(q)) {
    if (!p.body && !q.body) return false;
  } else if (!Dynamic(p.body) && !Dynamic(q.body)) {
    return false;
  }
  const uint32_t exP = p.body ? p.body->_excludeLayers : 0;
  const uint32_t exQ = q.body ? q.body->_excludeLayers : 0;
  // Visits the set bits from the lowest up, clearing one per round: 0x28 gives layer 3, then layer
  // 5.
  for (uint32_t bp = p.layerBits; bp; bp &= bp - 1) {
    const int la = __builtin_ctz(bp);
    for (uint32_t bq = q.layerBits; bq; bq &= bq - 1)
      if (layers.PairCollides(la, exP, __builtin_ctz(bq), exQ)) return true;
  }
  return false;
}

// The exact counterpart of ProxiesPass, using the one layer of each collider. The body rules in
// the two must stay in step, or a pair could pass one test and fail the other.
bool PhysicsWorldImpl::CollidersPass(const Collider& a, const Collider& b) const {
  if (a._body && a._body == b._body) return false;
  if (a._isTrigger || b._isTrigger) {
    if (!a._body && !b._body) return false;
  } else if (!Dynamic(a._body) && !Dynamic(b._body)) {
    return false;
  }
  return layers.PairCollides(a.gameObject().layer(), a._body ? a._body->_excludeLayers : 0, b.gameObject().layer(),
                             b._body ? b._body->_excludeLayers : 0);
}

// The nearest registered body wins, starting at the collider's own object. An unregistered one is
// passed over, so after RemoveBody the colliders find an outer body or none.
Rigidbody* PhysicsWorldImpl::FindBody(const Collider& c) const {
  for (GameObject* o = &c.gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->_registered) return b;
  return nullptr;
}

// The stored version lets PushPoses skip static colliders that have not moved since.
void PhysicsWorldImpl::SetColliderObjectPose(Collider& c) {
  const Transform& t = c.transform();
  c._object->setWorldTransform(ToBt(t.rotation(), c.WorldCenter()));
  c._poseVersion = t.PoseVersion();
}

// Expects a detached collider; Flush calls Detach first where needed. A solid collider under a
// body gets no Bullet object and just joins the body's parts, to be built in by RebuildBody. A
// trigger keeps its own object even when it rides a body.
void PhysicsWorldImpl::Attach(Collider& c) {
  Rigidbody* body = FindBody(c);
  btCollisionShape* shape = c.EnsureShape();
  // The mode stays None, so Flush tries again the next time attachments are dirty.
  if (!shape) return;  // nothing to collide with (an empty mesh)
  if (!c._proxy) c._proxy = std::make_unique<PhysicsProxy>();
  if (!c._isTrigger && body) {
    c._mode = Collider::Mode::BodyPart;
    c._body = body;
    auto& parts = body->_parts;
    // Kept sorted by id, so the order of children in the compound does not depend on the order of
    // attaching.
    parts.insert(std::upper_bound(parts.begin(), parts.end(), &c,
                                  [](const Collider* x, const Collider* y) { return x->_id < y->_id; }),
                 &c);
    RemoveBodyFromWorld(*body);
    // Set here as well, because RemoveBodyFromWorld returns early for a body that is already out.
    body->_shapeDirty = true;
    return;
  }
  c._mode = c._isTrigger ? Collider::Mode::Trigger : Collider::Mode::Static;
  c._body = body;
  *c._proxy = PhysicsProxy{body, &c, 1u << (c.gameObject().layer() & 31)};
  c._object = std::make_unique<btCollisionObject>();
  c._object->setCollisionShape(shape);
  c._object->setUserPointer(c._proxy.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c._isTrigger) {
    flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    // Triggers stay awake so resting bodies inside keep reporting stay.
    c._object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    c._object->setActivationState(ISLAND_SLEEPING);
  }
  c._object->setCollisionFlags(flags);
  SetColliderObjectPose(c);
  world.addCollisionObject(c._object.get());
  c._inWorld = true;
}

// Undoes Attach but leaves registration and _attachmentsDirty to the caller. It also works on a
// collider that was never attached, where it only resets the fields.
void PhysicsWorldImpl::Detach(Collider& c) {
  if (c._mode == Collider::Mode::BodyPart && c._body) {
    Rigidbody& b = *c._body;
    RemoveBodyFromWorld(b);  // Bullet must not see the part's shape once it is gone
    std::erase(b._parts, &c);
    // The compound still points at the part's shape, so it is dropped whole. The body is given the
    // empty shape first, so that it does not point at a freed compound.
    if (b._compound) {
      b._rb->setCollisionShape(b._emptyShape.get());
      b._compound.reset();
    } else if (b._rb->getCollisionShape() == c._shape.get()) {
      b._rb->setCollisionShape(b._emptyShape.get());
    }
    b._shapeDirty = true;
  } else if (c._object) {
    if (c._inWorld) world.removeCollisionObject(c._object.get());
    c._object.reset();
  }
  c._inWorld = false;
  c._mode = Collider::Mode::None;
  c._body = nullptr;
  c._childIndex = -1;
}

// A constraint refers to Bullet bodies and must not outlast their stay in the world. The joint
// itself stays registered and is marked dirty, as a new one is.
void PhysicsWorldImpl::DropJointsOf(Rigidbody& b) {
  for (Joint* j : joints)
    if (j->_constraint && (j->_builtOwn == &b || j->_builtConnected == &b)) {
      j->DestroyConstraint();
      j->_dirty = true;
    }
}

// Joints go before the body they hold. The serial rises both here and in RebuildBody, so a value
// noted earlier no longer matches once the body has left or come back.
void PhysicsWorldImpl::RemoveBodyFromWorld(Rigidbody& b) {
  if (!b._inWorld) return;
  DropJointsOf(b);
  world.removeRigidBody(b._rb.get());
  b._inWorld = false;
  ++b._serial;
  b._shapeDirty = true;
}

// Places the parts in the body's own frame, finds their centre of mass, picks a shape and adds the
// body again at that centre. It needs a registered body, with its proxy made by AddBody.
void PhysicsWorldImpl::RebuildBody(Rigidbody& b) {
  RemoveBodyFromWorld(b);
  const Transform& t = b.transform();
  const glm::vec3 pos = t.position();
  const glm::quat rot = t.rotation();
  const glm::quat invRot = glm::inverse(rot);

  using Placed = PlacedPart;
  std::vector<Placed>& placed = placedParts;
  placed.clear();
  glm::vec3 com(0.0f);
  float weight = 0;
  for (Collider* c : b._parts) {
    if (!c->EnsureShape()) continue;
    Placed pl{c, invRot * (c->WorldCenter() - pos), glm::normalize(invRot * c->transform().rotation())};
    // Parts weigh by volume: volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3.
    // The lower limit keeps the total above zero for flat parts.
    float w = std::max(c->Volume(glm::abs(c->transform().lossyScale())), 1e-6f);
    com += pl.p * w;
    weight += w;
    placed.push_back(pl);
  }
  com = placed.empty() ? glm::vec3(0.0f) : com / weight;

  btCollisionShape* shape = b._emptyShape.get();
  uint32_t layerBits = 0;
  // One part can serve as the body's shape directly if it is not turned against the body, since
  // its offset can be taken up by the centre of mass but a rotation cannot. The absolute value is
  // there because w = 1 and w = -1 mean the same rotation.
  const bool single = placed.size() == 1 && std::abs(std::abs(placed[0].r.w) - 1.0f) < 1e-6f;
  if (placed.empty() || single) b._compound.reset();
  if (single) {
    shape = placed[0].c->_shape.get();
    placed[0].c->_childIndex = 0;
    com = placed[0].p;
  } else if (!placed.empty()) {
    // With its child tree: the plain child loop of Bullet 3.24 drops resting child manifolds.
    // The body left the world above, so nothing holds on to its old children: the compound is
    // emptied (last first) and filled again rather than made anew.
    if (b._compound)
      for (int i = b._compound->getNumChildShapes() - 1; i >= 0; --i) b._compound->removeChildShapeByIndex(i);
    else
      b._compound = std::make_unique<btCompoundShape>(true);
    for (size_t i = 0; i < placed.size(); ++i) {
      // Bullet takes a body's origin as its centre of mass, so children are placed relative to
      // com. In the example above they end up at -3 and +1.
      b._compound->addChildShape(ToBt(placed[i].r, placed[i].p - com), placed[i].c->_shape.get());
      placed[i].c->_childIndex = static_cast<int>(i);
    }
    shape = b._compound.get();
  }
  // The union of the parts' layers, which ProxiesPass and the casts' first filter read.
  for (auto& pl : placed) layerBits |= 1u << (pl.c->gameObject().layer() & 31);
  b._comLocal = com;
  b._rb->setCollisionShape(shape);
  *b._proxy = PhysicsProxy{&b, nullptr, layerBits};
  b.ApplyMassProps();
  b.ApplyFlags();
  b.ApplyFactors();
  b.ApplyDamping();
  btTransform xf = ToBt(rot, pos + rot * com);
  b._rb->setWorldTransform(xf);
  // Bullet measures kinematic motion from the interpolation pose, so setting both keeps the new
  // placement from counting as movement.
  b._rb->setInterpolationWorldTransform(xf);
  world.addRigidBody(b._rb.get());
  b.ApplyFlags();  // adding resets gravity of bodies that use the world's
  if (b._isKinematic) b._rb->forceActivationState(DISABLE_DEACTIVATION);
  b._inWorld = true;
  ++b._serial;
  b._shapeDirty = false;
  // Marks the transform as already known, so PushPoses does not take the body for one moved by
  // code.
  b._writtenVersion = t.PoseVersion();
}

void PhysicsWorldImpl::PushPoses(float dt) {
  for (Rigidbody* b : bodies) {
    if (!b->_inWorld) continue;
    btRigidBody& rb = *b->_rb;
    const Transform& t = b->transform();
    if (b->_isKinematic) {
      // Bullet derives the kinematic velocity from this pose against the previous one.
      const glm::quat r = t.rotation();
      rb.setWorldTransform(ToBt(r, t.position() + r * b->_comLocal));
    } else if (t.PoseVersion() != b->_writtenVersion) {
      // Moved by code or by a moving parent: placed there before the step.
      const glm::quat r = t.rotation();
      btTransform xf = ToBt(r, t.position() + r * b->_comLocal);
      rb.setWorldTransform(xf);
      rb.setInterpolationWorldTransform(xf);
      rb.activate(true);
    }
    // Noted before the solver changes them; PreStepVelocityAt works out a contact's relative
    // velocity from these.
    b->_preVelocity = ToGlm(rb.getLinearVelocity());
    b->_preAngular = ToGlm(rb.getAngularVelocity());
    b->_preCom = ToGlm(rb.getCenterOfMassPosition());
  }
  for (Collider* c : colliders) {
    // Body parts have no object of their own and move with their body. Triggers are placed anew at
    // each step, static colliders only when their transform has changed.
    if (!c->_inWorld || !c->_object) continue;
    if (c->_mode == Collider::Mode::Trigger || c->transform().PoseVersion() != c->_poseVersion)
      SetColliderObjectPose(*c);
  }
}

// The reverse of PushPoses: with a centre at (0,1,0), no rotation and a Bullet origin of (5,3,0),
// the object goes to (5,2,0). Flush has ordered the bodies outer first, so a parent's write does
// not shift a child that has already been placed.
void PhysicsWorldImpl::PullPoses() {
  for (Rigidbody* b : bodies) {
    if (!b->_inWorld || b->_isKinematic || !b->_rb->isActive()) continue;
    const btTransform& xf = b->_rb->getWorldTransform();
    const glm::quat r = glm::normalize(ToGlm(xf.getRotation()));
    b->transform().SetPositionAndRotation(ToGlm(xf.getOrigin()) - r * b->_comLocal, r);
  }
  // After every write: a parent's write moves its children's versions too.
  for (Rigidbody* b : bodies) b->_writtenVersion = b->transform().PoseVersion();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(const LayerTable& layers)
    : _impl((BulletHeap::Install(), std::make_unique<PhysicsWorldImpl>(layers))) {}

PhysicsWorld::~PhysicsWorld() = default;

const LayerTable& PhysicsWorld::layers() const { return _impl->layers; }

// Detaching every collider makes the next Flush attach them all again, so pairs that were let
// through under the old table are judged anew.
void PhysicsWorld::SetLayers(const LayerTable& layers) {
  _impl->layers = layers;
  for (Collider* c : _impl->colliders) _impl->Detach(*c);
  _attachmentsDirty = true;
}

glm::vec3 PhysicsWorld::gravity() const { return _impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  _impl->gravity = g;
  _impl->world.setGravity(ToBt(g));
  // Bullet's setGravity also writes to the bodies in its world, so each body's own settings are
  // applied again.
  for (Rigidbody* b : _impl->bodies) b->ApplyFlags();
}

// Just registers; the Bullet side is made in the next Flush. The id orders pairs and body parts,
// and a collider that is removed and added again gets a new one.
void PhysicsWorld::AddCollider(Collider& c) {
  if (c._registered) return;
  c._registered = true;
  c._id = _impl->nextColliderId++;
  _impl->colliders.push_back(&c);
  _attachmentsDirty = true;
}

// Exits go out before Detach, which clears the body that the handlers' lookup and the Collision
// data still need. Handlers therefore run inside this call.
void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c._registered) return;
  _impl->DeliverExitsOf(c);
  _impl->Detach(c);
  c._registered = false;
  std::erase(_impl->colliders, &c);
}

// The id and the pair records stay, so a contact that lasts through the change goes on as a stay
// and not as an exit and a new enter.
void PhysicsWorld::ColliderChanged(Collider& c) {
  if (!c._registered) return;
  _impl->Detach(c);
  _attachmentsDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b._registered) return;
  b._registered = true;
  b._shapeDirty = true;
  if (!b._proxy) b._proxy = std::make_unique<PhysicsProxy>();
  b._rb->setUserPointer(b._proxy.get());
  _impl->bodies.push_back(&b);
  _impl->depthDirty = true;
  _attachmentsDirty = true;  // colliders below were static or parts of an outer body
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (!b._registered) return;
  _impl->RemoveBodyFromWorld(b);
  // A copy, because Detach erases from _parts while the loop runs.
  std::vector<Collider*> parts(b._parts.begin(), b._parts.end());
  for (Collider* c : parts) _impl->Detach(*c);
  for (Collider* c : _impl->colliders)
    if (c->_body == &b) _impl->Detach(*c);  // triggers riding it
  b._parts.clear();
  b._registered = false;
  std::erase(_impl->bodies, &b);
  _attachmentsDirty = true;
}

// A body out of the world is rebuilt by the next Flush. Depth is recomputed too, as the change may
// be a new parent.
void PhysicsWorld::BodyChanged(Rigidbody& b) {
  if (!b._registered) return;
  _impl->RemoveBodyFromWorld(b);
  _impl->depthDirty = true;
  // Its filter data lives on its parts and riding triggers as well.
  for (Collider* c : _impl->colliders)
    if (c->_body == &b && c->_mode == Collider::Mode::Trigger) {
      _impl->Detach(*c);
      _attachmentsDirty = true;
    }
}

void PhysicsWorld::AddJoint(Joint& j) {
  if (j._registered) return;
  j._registered = true;
  j._dirty = true;
  _impl->joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  if (!j._registered) return;
  j.DestroyConstraint();
  j._registered = false;
  std::erase(_impl->joints, &j);
  // A joint waiting in the broken list would otherwise leave a dangling pointer there.
  std::erase(_impl->broken, &j);
}

// The order matters: attaching marks bodies for rebuilding, so the rebuild comes last. With
// nothing pending it just checks flags, which is why casts can call it each time.
void PhysicsWorld::Flush() {
  PhysicsWorldImpl& m = *_impl;
  if (_attachmentsDirty) {
    _attachmentsDirty = false;
    for (Collider* c : m.colliders) {
      Rigidbody* body = m.FindBody(*c);
      const Collider::Mode want = c->_isTrigger ? Collider::Mode::Trigger
                                  : body        ? Collider::Mode::BodyPart
                                                : Collider::Mode::Static;
      // Also true for a collider that was detached, whose mode None matches none of the wanted
      // ones.
      if (c->_mode != want || c->_body != body) {
        if (c->_mode != Collider::Mode::None) m.Detach(*c);
        m.Attach(*c);
      }
    }
  }
  if (m.depthDirty) {
    for (Rigidbody* b : m.bodies) b->_depth = Depth(b->transform());
    // Stable, in place (stable_sort takes a buffer); the list is mostly in order already.
    for (size_t i = 1; i < m.bodies.size(); ++i)
      for (size_t k = i; k > 0 && m.bodies[k]->_depth < m.bodies[k - 1]->_depth; --k)
        std::swap(m.bodies[k], m.bodies[k - 1]);
    m.depthDirty = false;
  }
  for (Rigidbody* b : m.bodies)
    if (b->_shapeDirty || !b->_inWorld) m.RebuildBody(*b);
}

// Poses are pulled before the handlers run, so they see transforms from after the step.
// GatherPairs copies the manifolds before DiffAndDeliver calls handlers that may remove colliders
// and with them Bullet's data.
void PhysicsWorld::FixedStep(World& world, float dt) {
  PhysicsWorldImpl& m = *_impl;
  Flush();
  m.lastDt = dt;
  m.PushPoses(dt);
  m.StepJoints(dt);
  g_stepping = &m;
  const auto bulletStart = std::chrono::steady_clock::now();
  // With 0 substeps Bullet advances by exactly dt in one step, without its own clock or
  // interpolation.
  m.world.stepSimulation(dt, 0);
  _bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - bulletStart).count();
  g_stepping = nullptr;
  ++_steps;
  m.PullPoses();
  m.CheckBrokenJoints(dt);
  m.GatherPairs();
  m.DeliverJointBreaks();
  m.DiffAndDeliver();
}

// Frees just the constraints, while the bodies they refer to still exist; colliders and bodies
// stay registered.
void PhysicsWorld::Shutdown(World& world) {
  for (Joint* j : _impl->joints) j->DestroyConstraint();
}

}  // namespace wf
