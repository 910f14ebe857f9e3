// The joint half of PhysicsWorld: joints (re)built against the bodies as they stand, spring
// forces before the step, breaks found after it and delivered before triggers and contacts.
#include <cmath>

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

// Runs between PushPoses and Bullet's step. A joint with a Bullet constraint is left to the
// solver; one whose MakeConstraint gave null applies its own force here each step and can break at
// once. Broken joints are skipped until DeliverJointBreaks destroys them.
void PhysicsWorldImpl::StepJoints(float dt) {
  for (Joint* j : joints) {
    if (j->_broken) continue;
    Rigidbody* own = j->ownBody();
    Rigidbody* other = j->_connectedBody.Get();
    const bool usable = own && own->_inWorld && (!other || other->_inWorld);
    if (!usable) {
      j->DestroyConstraint();
      continue;
    }
    if (j->_breakForce <= 0 || j->_breakTorque <= 0) {
      // Zero strength: gone at this step whatever it carries.
      j->_broken = true;
      j->_currentForce = 0;
      broken.push_back(j);
      continue;
    }
    // Worked out once, at the first step where both ends are usable; with no other body the anchor
    // is kept in world space.
    if (!j->_autoConfigured && j->_autoConfigureConnectedAnchor) {
      const glm::vec3 w = j->WorldAnchor();
      j->_connectedAnchor = other ? other->transform().InverseTransformPoint(w) : w;
    }
    j->_autoConfigured = true;
    // Comparing pointers is not enough: a body keeps its address through a rebuild, while its
    // serial rises each time it leaves or enters the world.
    const bool stale = j->_dirty || j->_builtOwn != own || j->_builtConnected != other ||
                       j->_builtOwnSerial != own->_serial || (other && j->_builtConnectedSerial != other->_serial);
    if (stale) {
      j->DestroyConstraint();
      j->_dirty = false;
      j->_builtOwn = own;
      j->_builtConnected = other;
      j->_builtOwnSerial = own->_serial;
      j->_builtConnectedSerial = other ? other->_serial : 0;
      btRigidBody& b = other ? *other->_rb : btTypedConstraint::getFixedBody();
      if (btTypedConstraint* c = j->MakeConstraint(*own->_rb, b)) {
        j->_constraint.reset(c);
        // Bullet has one threshold, and it is an impulse, so the smaller strength is multiplied by
        // dt: force 500, torque 800 and dt 0.02 give 10.
        const float limit = std::min(j->_breakForce, j->_breakTorque);
        c->setBreakingImpulseThreshold(std::isfinite(limit) ? limit * dt : SIMD_INFINITY);
        world.addConstraint(c, !j->_enableCollision);
        j->_constraintWorld = &world;
      }
    }
    if (!j->_constraint) {
      j->_currentForce = j->ApplyForces(dt);
      if (j->_currentForce >= j->_breakForce) {
        j->_broken = true;
        broken.push_back(j);
      }
    }
  }
}

// Bullet disables a constraint that passes its threshold, so the enabled flag tells of the break.
// Impulse over dt gives force: 10 / 0.02 = 500.
void PhysicsWorldImpl::CheckBrokenJoints(float dt) {
  for (Joint* j : joints) {
    if (!j->_constraint || j->_broken) continue;
    j->_currentForce = std::abs(j->_constraint->getAppliedImpulse()) / dt;
    if (!j->_constraint->isEnabled()) {
      j->_broken = true;
      broken.push_back(j);
    }
  }
}

void PhysicsWorldImpl::DeliverJointBreaks() {
  if (broken.empty()) return;
  // Callbacks may destroy joints, so the list is held as refs and checked again before use.
  std::vector<Ref<Joint>> list(broken.begin(), broken.end());
  broken.clear();
  for (auto& ref : list) {
    Joint* j = ref.Get();
    if (!j) continue;
    j->DestroyConstraint();
    const float force = j->_currentForce;
    GameObject& o = j->gameObject();
    const size_t n = o.components().size();
    for (size_t k = 0; k < n && k < o.components().size(); ++k) {
      auto* b = AsBehaviour(o.components()[k].get());
      if (!b || !o.activeInHierarchy() || b->IsDestroyRequested()) continue;
      try {
        b->OnJointBreak(force);
      } catch (const std::exception& e) {
        ReportException(e.what(), "OnJointBreak");
      } catch (...) {
        ReportException("unknown exception", "OnJointBreak");
      }
    }
    if (Joint* still = ref.Get()) still->world().Destroy(still);
  }
}

}  // namespace wf
