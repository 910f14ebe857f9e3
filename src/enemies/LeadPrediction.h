// The intercept lead shared by gunmen and their bullets: where to aim so that a shot at a given
// speed meets a target that keeps moving as it did over the last physics step.
#pragma once
#include <glm/glm.hpp>

namespace wf::lead {

// The smallest non-negative of two roots, 0 when neither is.
float PlusMin(float a, float b);
// targetPosition + (motion per step) × steps to meet; step is the physics step length.
glm::vec3 LinePrediction(const glm::vec3& shotPosition, const glm::vec3& targetPosition,
                         const glm::vec3& targetPrePosition, float bulletSpeed, float step);

}  // namespace wf::lead
