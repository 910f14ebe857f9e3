/*
 * Tracks ground contact and time aloft; being held clears both, so toughness does not fall in the
 * hand.
 */
#include "bodies/HumanHealth.h"

namespace wf {

void HumanHealth::UpdateGround(bool isCatch, bool standing, float deltaTime) {
  if (isCatch) {
    _isGround = false;
    _fallTime = 0;
  } else if (standing) {
    _isGround = true;
    _fallTime = 0;
  } else {
    _isGround = false;
    _fallTime += deltaTime;
  }
}

}  // namespace wf
