// WebRig: the in-game controller's web: the hand parent that aims, the spring joint that holds
// the caught body, the rope from the hand to its end point (bent through way points, or run by a
// rope simulation), the catch web shown on the caught body, and the rope's material and colour.
// The end point and the catch web come back as clones when a stage destroys them. Owned by
// InGameManager, which registers its configuration.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Ref.h"

namespace wf {

class CatchableObj;
class CloneSpawner;
class HumanChild;
class InGameManager;
class Rigidbody;
class Rope;
class RopeRenderer;
class SpringJoint;
class Transform;
struct RaycastHit;

class WebRig {
 public:
  explicit WebRig(InGameManager& manager) : _manager(manager) {}

  // ---- the controller's initialisation, in its order
  void CacheTransforms();
  // Takes the rope's material and colour and hides the rope.
  void InitRopeMaterial();
  // Catch web off, the rope simulation's end attachment, the respawning web objects.
  void InitAttachments();
  // Unloading the scene must spawn no copies of the web objects.
  void StopRespawns();

  // ---- the rope
  void HideWebRope();
  void SetEnableWebRope(bool isEnable);
  // A hand skin's web material: the rope takes a copy, missed shots the material itself.
  void UpdateWebRopeMaterial(const MaterialRef& material);
  // Spring anchor and hand at the finger's world point; the rope bends from the hand toward it.
  void FollowFinger(const glm::vec3& f);

  // ---- catch and release
  // The catch web appears, still at scale zero.
  void ShowCatchWeb();
  // The spring takes the caught body: a body part (which may hand over another part: c becomes
  // that one) or the plain body the cast hit. Returns the spring's connected anchor.
  glm::vec3 AttachSpring(CatchableObj*& c, HumanChild* part, const RaycastHit& hit);
  // Heavier bodies get a stiffer spring.
  void SetSpringForMass();
  // The catch web grows on the caught object.
  void GrowCatchWeb(CatchableObj* c);
  // Drops the spring's body; returns it.
  Ref<Rigidbody> DisconnectSpring();
  // End point and way points back at the hand.
  void ReturnRopeToHand();
  // Web objects back under the controller (the catch web hidden), out of any stage.
  void ParkCatchWeb();
  void ParkEndPoint();
  // Before a stage or a segment is destroyed: the web objects on it come back to the controller.
  void BeforeObjDestroy(Transform& destroyObj, const std::string& tag);

  SpringJoint* Springjoint() const;
  Transform* HandParent() const { return _handParent.Get(); }
  Transform* MissWebLineStartPos() const { return _missWebLineStartPos.Get(); }
  const MaterialRef& WebRopeMaterial() const { return _webRopeMaterial; }
  const MaterialRef& WebRopeMaterial2() const { return _webRopeMaterial2; }
  std::array<uint8_t, 4> WebRopeColor() const { return _webRopeColor; }

 private:
  friend class InGameManager;  // registers the configuration

  // Points the rope's end at the current end point (its attachment, or the drawn point list).
  void RebuildRopePoints();
  // The controller is gone or going: respawned web objects must not come back.
  bool IsRespawnOwnerGone() const;
  void OnEndPointRespawn(CloneSpawner& clone);
  void OnCatchWebRespawn(CloneSpawner& clone);
  void RescueFrom(Transform* webObj, Transform& destroyObj, const std::string& tag);

  InGameManager& _manager;
  // Configuration.
  Ref<Transform> _handParent;
  Ref<SpringJoint> _springjoint;
  Ref<Transform> _webLineStartPos;
  Ref<Transform> _missWebLineStartPos;
  Ref<CloneSpawner> _webLineEndPos;
  std::vector<Ref<Transform>> _webLineWayPosList;
  Ref<RopeRenderer> _webRope;
  std::vector<Ref<RopeRenderer>> _listCatchRpllWebRope;
  Ref<CloneSpawner> _catchWeb;
  // Run-time state.
  MaterialRef _webRopeMaterial;
  MaterialRef _webRopeMaterial2;
  std::array<uint8_t, 4> _webRopeColor{255, 255, 255, 255};
  Ref<Transform> _webLineEndPosTransform;
  Ref<Transform> _catchWebTransform;
  Ref<Transform> _springjointTransform;
  // The rope simulation on the rope renderer's object and the index of its attachment that
  // follows the end point (-1: none; the renderer then draws the listed points).
  Ref<Rope> _webRopeSimulation;
  int _webEndAttachment = -1;
};

}  // namespace wf
