/*
 * Joins a caught body to the hand with a spring and draws the web between them. A catch shows the
 * web at zero scale, attaches the spring, then grows the web; FollowFinger moves the spring and
 * bends the rope; a release empties the spring and takes the web objects back. These hang under
 * other objects during a catch, so BeforeObjDestroy has to pull them out ahead of a removal, and a
 * respawned clone replaces the cached transform. CacheTransforms comes before InitAttachments,
 * which compares against its result.
 */
#include "web/WebRig.h"

#include "bodies/CatchableObj.h"
#include "foundation/CloneSpawner.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/RopeRenderer.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "web/InGameManager.h"

namespace wf {

namespace {
constexpr float CATCH_WEB_GROW_TIME = 0.3f;
constexpr float CATCH_WEB_SCALE = 0.055f;
}  // namespace

SpringJoint* WebRig::Springjoint() const { return _springjoint.Get(); }

void WebRig::CacheTransforms() {
  if (_springjoint) _springjointTransform = &_springjoint->transform();
  if (_webLineEndPos) _webLineEndPosTransform = &_webLineEndPos->transform();
  if (_catchWeb) _catchWebTransform = &_catchWeb->transform();
}

void WebRig::InitRopeMaterial() {
  if (!_webRope) return;
  _webRopeMaterial = _webRope->material();
  _webRopeMaterial2 = _webRopeMaterial;
  // Saved before hiding, because hiding overwrites the colour with transparent white and
  // SetEnableWebRope restores it from these bytes.
  _webRopeColor = _webRopeMaterial->color().ToBytes();
  HideWebRope();
}

void WebRig::InitAttachments() {
  if (_catchWeb) _catchWeb->gameObject().SetActive(false);

  if (_webRope) {
    _webRopeSimulation = _webRope->gameObject().GetComponent<Rope>();
    // Finds which attachment follows the end point, so that a respawned end point can take its
    // place. With no match the index stays -1 and the simulation's targets are left as they are.
    if (Rope* rope = _webRopeSimulation.Get())
      for (size_t i = 0; i < rope->attachmentCount(); ++i)
        if (_webLineEndPosTransform && rope->GetAttachmentTarget(i) == _webLineEndPosTransform.Get())
          _webEndAttachment = static_cast<int>(i);
  }
  RebuildRopePoints();

  if (_webLineEndPos) {
    _webLineEndPos->Initialize();
    _webLineEndPos->AddOnDestroy(&_manager, [this](CloneSpawner& clone) { OnEndPointRespawn(clone); });
  }
  if (_catchWeb) {
    _catchWeb->Initialize();
    _catchWeb->AddOnDestroy(&_manager, [this](CloneSpawner& clone) { OnCatchWebRespawn(clone); });
  }
}

void WebRig::StopRespawns() {
  if (_webLineEndPos) _webLineEndPos->SetIsCloneSpawn(false);
  if (_catchWeb) _catchWeb->SetIsCloneSpawn(false);
}

void WebRig::RebuildRopePoints() {
  if (Rope* rope = _webRopeSimulation.Get()) {
    if (_webEndAttachment >= 0 && static_cast<size_t>(_webEndAttachment) < rope->attachmentCount())
      rope->SetAttachmentTarget(static_cast<size_t>(_webEndAttachment), _webLineEndPosTransform.Get());
    return;
  }
  // Without a simulation the renderer draws start, way points and end point as listed.
  if (!_webRope) return;
  std::vector<Ref<Transform>> points;
  points.push_back(_webLineStartPos);
  for (auto& w : _webLineWayPosList) points.push_back(w);
  points.push_back(_webLineEndPosTransform);
  _webRope->SetPoints(std::move(points));
}

bool WebRig::IsRespawnOwnerGone() const {
  return _manager.IsDestroyRequested() || _manager.gameObject().IsDestroyRequested();
}

// The clone takes its position from the old transform before the reference moves to the clone, and
// the rope is rebuilt last because it reads the new reference. If the controller is going away,
// both objects are barred from spawning again.
void WebRig::OnEndPointRespawn(CloneSpawner& clone) {
  if (IsRespawnOwnerGone()) {
    if (_webLineEndPos) _webLineEndPos->SetIsCloneSpawn(false);
    clone.SetIsCloneSpawn(false);
    return;
  }
  if (_webLineEndPosTransform) clone.transform().SetPosition(_webLineEndPosTransform->position());
  clone.transform().SetParent(&_manager.transform(), true);
  _webLineEndPosTransform = &clone.transform();
  _webLineEndPos = &clone;
  RebuildRopePoints();
}

void WebRig::OnCatchWebRespawn(CloneSpawner& clone) {
  if (IsRespawnOwnerGone()) {
    if (_catchWeb) _catchWeb->SetIsCloneSpawn(false);
    clone.SetIsCloneSpawn(false);
    return;
  }
  if (_catchWebTransform) clone.transform().SetPosition(_catchWebTransform->position());
  clone.transform().SetParent(&_manager.transform(), true);
  clone.transform().SetLocalScale(glm::vec3(1.0f));
  _catchWebTransform = &clone.transform();
  _catchWeb = &clone;
}

void WebRig::HideWebRope() {
  if (_webRopeMaterial) _webRopeMaterial->SetColor(Color(1, 1, 1, 0));
}

void WebRig::SetEnableWebRope(bool isEnable) {
  if (!_webRopeMaterial) return;
  if (isEnable) {
    _webRopeMaterial->SetColor(
        Color::FromBytes(_webRopeColor[0], _webRopeColor[1], _webRopeColor[2], _webRopeColor[3]));
  } else {
    _webRopeMaterial->SetColor(Color(1, 1, 1, 0));
  }
}

// The rope gets a copy because hiding and showing recolour its material; on the shared one that
// would also fade the missed-shot ropes. The new colour is stored before the final hide, and the
// rope stays hidden until SetEnableWebRope(true).
void WebRig::UpdateWebRopeMaterial(const MaterialRef& material) {
  if (!material) return;
  if (_webRope) {
    GameObject& ropeObj = _webRope->gameObject();
    ropeObj.SetActive(false);
    // The old copy is dropped with its last reference.
    MaterialRef copy = Material::Instantiate(*material);
    _webRope->SetSharedMaterial(copy);
    _webRopeMaterial = copy;
    _webRopeColor = copy->color().ToBytes();
    ropeObj.SetActive(true);
  }
  _webRopeMaterial2 = material;
  for (auto& r : _listCatchRpllWebRope)
    if (r) r->SetSharedMaterial(material);
  HideWebRope();
}

void WebRig::FollowFinger(const glm::vec3& f) {
  if (_springjointTransform) _springjointTransform->SetPosition(f);
  if (_handParent) _handParent->LookAt(f);

  // The rope bends from the hand toward the finger, then on to the caught point.
  const glm::vec3 S = _webLineStartPos ? _webLineStartPos->position() : f;
  const glm::vec3 E = _webLineEndPosTransform ? _webLineEndPosTransform->position() : f;
  const size_t n = _webLineWayPosList.size();
  bool madePoint = false;
  for (size_t i = 0; i < n; ++i) {
    // An empty slot gets a new object; the drawn point list still holds the empty reference, so it
    // is rebuilt once after the loop.
    if (!_webLineWayPosList[i]) {
      _webLineWayPosList[i] = &_manager.world().CreateObject("webWayPoint")->transform();
      madePoint = true;
    }
    // The weights 1 - t, t(1 - t) and t * t add up to 1. A single way point has t = 0.5: half the
    // hand, a quarter the finger, a quarter the end point. With three, t runs 0.25, 0.5, 0.75.
    const float t = float(i + 1) / float(n + 1);
    _webLineWayPosList[i]->SetPosition((1 - t) * S + t * (1 - t) * f + t * t * E);
  }
  if (madePoint) RebuildRopePoints();
}

void WebRig::ShowCatchWeb() {
  if (!_catchWebTransform) return;
  _catchWebTransform->gameObject().SetActive(true);
  _catchWebTransform->SetLocalScale(glm::vec3(0.0f));
}

// Needs a spring joint, and a non-null c whenever part is set; WebShot::FindTarget sees to both. A
// body part is held at its origin, or at its fixed anchor if it has one; a plain body is held
// where the cast hit.
glm::vec3 WebRig::AttachSpring(CatchableObj*& c, HumanChild* part, const RaycastHit& hit) {
  SpringJoint& spring = *_springjoint;
  Transform* endPoint = _webLineEndPosTransform.Get();
  if (part) {
    // A body part may hand the web another part to hold.
    if (CatchableObj* alternate = c->GetAlternate()) c = alternate;
    spring.SetConnectedBody(c->GetRigidbody());
    spring.SetConnectedAnchor(glm::vec3(0.0f));
    if (endPoint) {
      endPoint->SetParent(&c->transform(), true);
      endPoint->SetLocalPosition(glm::vec3(0.0f));
    }
    if (c->FixConnectedAnchor()) {
      spring.SetConnectedAnchor(c->GetConnectedAnchor());
      if (endPoint) endPoint->SetLocalPosition(c->GetConnectedAnchor());
    }
    if (_catchWebTransform) {
      Transform* webParent = c->GetCatchWebParent();
      _catchWebTransform->SetParent(webParent ? webParent : &c->transform(), true);
    }
  } else {
    if (endPoint) {
      // World position first, then the parent: the local position read below is then the hit point
      // relative to the hit object, which becomes the spring's anchor.
      endPoint->SetPosition(hit.point);
      endPoint->SetParent(hit.transform, true);
    }
    spring.SetConnectedBody(hit.rigidbody);
    spring.SetConnectedAnchor(endPoint ? endPoint->localPosition() : glm::vec3(0.0f));
    if (_catchWebTransform) _catchWebTransform->SetParent(hit.transform, true);
  }
  return spring.connectedAnchor();
}

void WebRig::SetSpringForMass() {
  SpringJoint& spring = *_springjoint;
  Rigidbody* body = spring.connectedBody();
  const float mass = body ? body->mass() : 0.0f;
  // Stiffness jumps at mass 10: 9 gives 90, 10 gives 450, 20 gives 900. No body counts as mass 0
  // and gets 90.
  spring.SetSpring(mass >= 10.0f ? 45.0f * mass : 90.0f);
}

// Runs after AttachSpring, as position and angles are local to the parent set there. A web scale
// of 2 ends at 2 * 0.055 = 0.11; a plain body uses 1 and keeps the web's current rotation.
void WebRig::GrowCatchWeb(CatchableObj* c) {
  if (!_catchWebTransform) return;
  glm::vec3 target(1.0f);
  if (c) {
    _catchWebTransform->SetLocalPosition(c->GetWebPosition());
    _catchWebTransform->SetLocalEulerAngles(c->GetWebRotate());
    target = c->GetWebScale();
  } else {
    _catchWebTransform->SetLocalPosition(glm::vec3(0.0f));
  }
  if (auto* tweens = _manager.world().GetSystem<TweenScheduler>())
    tweens->Scale(_catchWebTransform, target * CATCH_WEB_SCALE, CATCH_WEB_GROW_TIME).SetEase(Ease::OutBack);
}

Ref<Rigidbody> WebRig::DisconnectSpring() {
  Ref<Rigidbody> body;
  if (_springjoint) {
    // Read before the spring is emptied; the Ref lets the caller tell whether the body still
    // exists.
    body = _springjoint->connectedBody();
    _springjoint->SetConnectedBody(nullptr);
  }
  return body;
}

void WebRig::ReturnRopeToHand() {
  if (!_webLineStartPos) return;
  const glm::vec3 start = _webLineStartPos->position();
  if (_webLineEndPosTransform) _webLineEndPosTransform->SetPosition(start);
  for (auto& w : _webLineWayPosList)
    if (w) w->SetPosition(start);
}

void WebRig::ParkCatchWeb() {
  if (!_catchWebTransform) return;
  // Moved out of the held body, so that destroying that body no longer takes the web along.
  _catchWebTransform->SetParent(&_manager.transform(), true);
  _catchWebTransform->gameObject().SetActive(false);
}

void WebRig::ParkEndPoint() {
  if (_webLineEndPosTransform) _webLineEndPosTransform->SetParent(&_manager.transform(), true);
}

void WebRig::BeforeObjDestroy(Transform& destroyObj, const std::string& tag) {
  RescueFrom(_catchWebTransform.Get(), destroyObj, tag);
  RescueFrom(_webLineEndPosTransform.Get(), destroyObj, tag);
}

void WebRig::RescueFrom(Transform* webObj, Transform& destroyObj, const std::string& tag) {
  if (!webObj) return;
  // Never walk past another root of the same kind (another stage or segment).
  for (Transform* t = webObj->parent(); t; t = t->parent()) {
    // Tested before the tag, since the object being destroyed may carry that tag itself.
    if (t == &destroyObj) {
      webObj->SetParent(&_manager.transform(), true);
      return;
    }
    if (t->gameObject().CompareTag(tag)) return;
  }
}

}  // namespace wf
