// Rope: a particle rope (Verlet particles with distance constraints) pinned to an ordered list
// of attachments: the start point, way points and the end point. Each attachment's target
// transform can be changed at run time; a target that is destroyed lets its particle go free.
// Simulated after the frame's updates (LateUpdate); the renderer draws RenderPoints().
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/IPointSource.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Rope final : public Behaviour, public IPointSource {
  WF_COMPONENT(Rope)
 public:
  struct Attachment {
    Ref<Transform> target;
    static void Describe(StructFields<Attachment>& f);
  };

  size_t attachmentCount() const { return _attachments.size(); }
  Transform* GetAttachmentTarget(size_t i) const;
  void SetAttachmentTarget(size_t i, Transform* target);
  void AddAttachment(Transform* target);
  void ClearAttachments();

  // Free particles between two neighbouring attachments.
  int segmentsPerSpan() const { return _segmentsPerSpan; }
  void SetSegmentsPerSpan(int n);
  // Extra length over the straight distance between attachments (0 = taut).
  float slack() const { return _slack; }
  void SetSlack(float s) { _slack = s; }
  float radius() const { return _radius; }
  void SetRadius(float r) { _radius = r; }

  // Particle positions in world space, start to end.
  const std::vector<glm::vec3>& points() const { return _points; }
  const std::vector<glm::vec3>& RenderPoints() const override { return _points; }
  float RenderRadius() const override { return _radius; }

  // Advances the rope by dt (LateUpdate calls it with the frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Layout();
  size_t PinnedIndex(size_t attachment) const { return attachment * static_cast<size_t>(_segmentsPerSpan + 1); }

  std::vector<Attachment> _attachments;
  int _segmentsPerSpan = 6;
  float _slack = 0;
  float _radius = 0.02f;
  float _gravityScale = 1;
  float _damping = 0.98f;
  int _iterations = 12;

  std::vector<glm::vec3> _points, _previous;
  std::vector<glm::vec3> _lastTargets;  // where each attachment was, for a freed particle
  std::vector<float> _rest;             // scratch of Simulate, kept between frames
  std::vector<uint8_t> _pinned;
  bool _laidOut = false;
};

}  // namespace wf
