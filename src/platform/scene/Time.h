// Time: the clocks the frame loop keeps. Game time scales with timeScale; real time does not.
#pragma once
#include <cstdint>

namespace wf {

struct Time {
  float deltaTime = 0;          // game seconds since the previous frame (the step inside FixedUpdate)
  float unscaledDeltaTime = 0;  // real seconds since the previous frame
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // at most this much game time is stepped per frame
  float timeScale = 1;
  double time = 0;          // game seconds since start
  double unscaledTime = 0;  // real seconds since start
  double fixedTime = 0;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

}  // namespace wf
