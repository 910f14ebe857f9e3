// The contact and trigger half of PhysicsWorld: manifolds gathered into one record per collider
// pair, diffed against the previous step, and delivered to behaviours after the step.
#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

namespace {
// A solid pair counts as touching within this gap (Bullet keeps points a little apart).
constexpr float CONTACT_OFFSET = 0.01f;
}  // namespace

Transform& Collision::transform() const { return _gameObject->transform(); }

glm::vec3 PhysicsWorldImpl::PreStepVelocityAt(const Collider& c, const glm::vec3& p) {
  const Rigidbody* b = c._body;
  if (!b) return glm::vec3(0.0f);
  return b->_preVelocity + glm::cross(b->_preAngular, p - b->_preCom);
}

void PhysicsWorldImpl::GatherPairs() {
  newPairs.clear();
  newPoints.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const btManifoldPoint& p0 = m->getContactPoint(0);
    Collider* c0 = ColliderOf(m->getBody0(), p0.m_index0);
    Collider* c1 = ColliderOf(m->getBody1(), p0.m_index1);
    if (!c0 || !c1 || c0 == c1 || !c0->_registered || !c1->_registered) continue;
    const bool trigger = c0->_mode == Collider::Mode::Trigger || c1->_mode == Collider::Mode::Trigger;
    const bool swap = c1->_id < c0->_id;
    Collider* ca = swap ? c1 : c0;
    Collider* cb = swap ? c0 : c1;
    PairRecord r;
    r.a = ca;
    r.b = cb;
    r.key = (uint64_t(ca->_id) << 32) | cb->_id;
    r.trigger = trigger;
    r.firstPoint = static_cast<uint32_t>(newPoints.size());
    const float limit = trigger ? 0.0f : CONTACT_OFFSET;
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > limit) continue;
      ++r.pointCount;
      if (trigger) continue;
      // Bullet's normal points from body 1 towards body 0; a's view wants it towards a.
      const glm::vec3 nrm = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      const glm::vec3 at = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
      newPoints.push_back(ContactPoint{at, nrm, pt.getDistance(), ca, cb});
      r.impulse += nrm * pt.getAppliedImpulse();
    }
    if (r.pointCount == 0) {
      newPoints.resize(r.firstPoint);
      continue;
    }
    if (!trigger) {
      // Deepest first; a manifold holds at most four points (and stable_sort would allocate).
      for (size_t x = r.firstPoint + 1; x < newPoints.size(); ++x)
        for (size_t y = x; y > r.firstPoint && newPoints[y].separation < newPoints[y - 1].separation; --y)
          std::swap(newPoints[y], newPoints[y - 1]);
      const glm::vec3 p = newPoints[r.firstPoint].point;
      r.relativeVelocity = PreStepVelocityAt(*cb, p) - PreStepVelocityAt(*ca, p);
    }
    newPairs.push_back(r);
  }
  std::sort(newPairs.begin(), newPairs.end(),
            [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
  // One record per collider pair: a pair seen in several manifolds keeps its first points.
  size_t w = 0;
  for (size_t i = 0; i < newPairs.size(); ++i) {
    if (w > 0 && newPairs[w - 1].key == newPairs[i].key) {
      newPairs[w - 1].impulse += newPairs[i].impulse;
      continue;
    }
    newPairs[w++] = newPairs[i];
  }
  newPairs.resize(w);
}

void PhysicsWorldImpl::RefreshTargets(Collider& self) {
  GameObject* own = &self.gameObject();
  GameObject* carrier = self._body ? &self._body->gameObject() : nullptr;
  if (carrier == own) carrier = nullptr;
  // A signature of both objects' components: cheap to take, and it changes with any add or
  // removal, so the casts below run only then.
  uint64_t sig = reinterpret_cast<uintptr_t>(carrier) * 0x9E3779B97F4A7C15ull;
  for (GameObject* o : {own, carrier})
    if (o)
      for (auto& c : o->components())
        sig = (sig ^ ((uint64_t(c->SlotIndex()) << 32) | c->SlotGeneration())) * 0x100000001B3ull;
  if (sig == self._targetsSignature || self._targetsInUse > 0) return;
  self._targetsSignature = sig;
  self._targets.clear();
  size_t count = 0;  // counted first: one block of the right size instead of a growing list
  for (GameObject* o : {own, carrier})
    if (o) count += o->components().size();
  self._targets.reserve(count);
  for (GameObject* o : {own, carrier})
    if (o)
      for (auto& c : o->components())
        if (auto* b = AsBehaviour(c.get())) self._targets.emplace_back(b);
}

template <class F>
void PhysicsWorldImpl::ForEachTarget(Collider& self, const char* where, F&& call) {
  RefreshTargets(self);
  ++self._targetsInUse;  // a handler's additions wait for the next delivery
  const size_t n = self._targets.size();
  for (size_t k = 0; k < n; ++k) {
    Behaviour* b = self._targets[k].Get();
    if (!b || !b->gameObject().activeInHierarchy() || b->IsDestroyRequested()) continue;
    try {
      call(*b);
    } catch (const std::exception& e) {
      ReportException(e.what(), where);
    } catch (...) {
      ReportException("unknown exception", where);
    }
  }
  --self._targetsInUse;
}

void PhysicsWorldImpl::DeliverPair(const PairRecord& r, PairEventKind kind, const ContactPoint* pts) {
  Collider* pa = r.a.Get();
  Collider* pb = r.b.Get();
  if (!pa || !pb) return;  // a side is gone (its exit went out when it was removed)
  Collider& a = *pa;
  Collider& b = *pb;
  if (r.trigger) {
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    const char* where = names[static_cast<int>(kind)];
    auto send = [&](Collider& self, Collider& other) {
      ForEachTarget(self, where, [&](Behaviour& h) {
        if (kind == PairEventKind::Enter)
          h.OnTriggerEnter(other);
        else if (kind == PairEventKind::Stay)
          h.OnTriggerStay(other);
        else
          h.OnTriggerExit(other);
      });
    };
    send(a, b);
    if (b._registered || kind == PairEventKind::Exit) send(b, a);
    return;
  }
  static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  const char* where = names[static_cast<int>(kind)];
  auto send = [&](Collider& self, Collider& other, const ContactPoint* p, size_t count, float sign) {
    Collision c;
    c._collider = &other;
    c._rigidbody = other._body;
    c._gameObject = other._body ? &other._body->gameObject() : &other.gameObject();
    c._contacts = p;
    c._contactCount = count;
    c.relativeVelocity = r.relativeVelocity * sign;
    c.impulse = r.impulse * sign;
    ForEachTarget(self, where, [&](Behaviour& h) {
      if (kind == PairEventKind::Enter)
        h.OnCollisionEnter(c);
      else if (kind == PairEventKind::Stay)
        h.OnCollisionStay(c);
      else
        h.OnCollisionExit(c);
    });
  };
  const size_t count = kind == PairEventKind::Exit ? 0 : r.pointCount;
  send(a, b, count ? pts : nullptr, count, 1.0f);
  if (!b._registered && kind != PairEventKind::Exit) return;  // removed by a's handler
  // b's view of the points. A handler may deliver more pairs (removing a collider sends its
  // exits), so each delivery in progress keeps its own buffer, reused by depth.
  if (flippedByDepth.size() <= deliveryDepth) flippedByDepth.resize(deliveryDepth + 1);
  std::vector<ContactPoint>& flipped = flippedByDepth[deliveryDepth];
  flipped.clear();
  for (size_t i = 0; i < count; ++i) {
    ContactPoint p = pts[i];
    p.normal = -p.normal;
    std::swap(p.thisCollider, p.otherCollider);
    flipped.push_back(p);
  }
  ++deliveryDepth;
  // The buffer's storage stays put while deeper deliveries grow the outer list (a move).
  const ContactPoint* mine = count ? flipped.data() : nullptr;
  send(b, a, mine, count, -1.0f);
  --deliveryDepth;
}

void PhysicsWorldImpl::DiffAndDeliver() {
  events.clear();
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < newPairs.size()) {
    if (i < pairs.size() && pairs[i].dead) {
      ++i;
      continue;
    }
    if (j >= newPairs.size() || (i < pairs.size() && pairs[i].key < newPairs[j].key)) {
      events.push_back({PairEventKind::Exit, static_cast<uint32_t>(i++)});
    } else if (i >= pairs.size() || newPairs[j].key < pairs[i].key) {
      events.push_back({PairEventKind::Enter, static_cast<uint32_t>(j++)});
    } else {
      events.push_back({PairEventKind::Stay, static_cast<uint32_t>(j++)});
      ++i;
    }
  }
  oldPairs.swap(pairs);
  pairs.swap(newPairs);
  oldPoints.swap(points);
  points.swap(newPoints);
  // Triggers first, then contacts; each in pair order.
  for (int pass = 0; pass < 2; ++pass) {
    const bool triggers = pass == 0;
    for (const PairEvent& e : events) {
      const bool exit = e.kind == PairEventKind::Exit;
      const PairRecord& r = exit ? oldPairs[e.index] : pairs[e.index];
      if (r.trigger != triggers || r.dead) continue;
      Collider* a = r.a.Get();
      Collider* b = r.b.Get();
      if (!a || !b) continue;                                       // destroyed meanwhile
      if (!exit && (!a->_registered || !b->_registered)) continue;  // removed meanwhile
      DeliverPair(r, e.kind, exit ? nullptr : points.data() + r.firstPoint);
    }
  }
}

void PhysicsWorldImpl::DeliverExitsOf(Collider& c) {
  const bool quiet = c.world().IsUnloading();  // a scene going away tells nobody
  for (size_t i = 0; i < pairs.size(); ++i) {
    PairRecord& r = pairs[i];
    if (r.dead || (r.a != &c && r.b != &c)) continue;
    r.dead = true;
    if (quiet) continue;
    const PairRecord copy = r;  // a handler may remove more colliders
    DeliverPair(copy, PairEventKind::Exit, nullptr);
  }
}

}  // namespace wf
