#include "app/AutoPlayer.h"

#include <algorithm>

#include "app/ArmedEnemyScout.h"
#include "app/BotScreen.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "enemies/EnemyGunBurret.h"
#include "foundation/GameDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/ui/UIRect.h"
#include "stages/GameStage.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"

namespace wf {

namespace {
constexpr int WAIT_FRAMES = 20;     // between throws: the last body lands, the UI settles
constexpr int HOLD_FRAMES = 24;     // the caught body rises to the hold depth
constexpr int SWIPE_FRAMES = 8;     // fast frames of the fling
constexpr float SWIPE_PIXELS = 70;  // per frame, well above the fast-swipe threshold
constexpr float LIFT_PIXELS = 4;    // per frame of the hold
// A body lying flat, caught, still drags a foot or a hand over the floor after the usual lift, and
// a floor the body still touches does not count as a blow: such a body is lifted further, clear
// of the floor, before the slam.
constexpr float LYING_LIFT_PIXELS = 10;
// Lying: head, trunk and feet within this height of one another (metres).
constexpr float LYING_HEIGHT = 0.6f;

// Whether the enemy lies flat (on a floor, or on whatever it came to rest on) rather than
// stands or hangs.
bool IsLying(Human& h) {
  float low = 1e9f, high = -1e9f;
  for (HumanParts part :
       {HumanParts::head, HumanParts::body, HumanParts::waist, HumanParts::footL, HumanParts::footR}) {
    HumanChild* c = h.GetParts(part);
    if (!c) return false;
    const float y = c->transform().position().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return high - low < LYING_HEIGHT;
}

}  // namespace

AutoPlayer::AutoPlayer(World& world, uint32_t seed, bool ignoreShooters)
    : _world(world), _random(seed), _tactics(world), _ignoreShooters(ignoreShooters) {}

bool AutoPlayer::PickThrow(glm::vec2& press, glm::vec2& fling) {
  GameStage* stage = GameDataManager::GetStage();
  Camera* camera = Camera::Main(_world);
  if (!stage || !camera) return false;
  const glm::vec2 size = bot::ScreenSize(_world);
  // Both lists are kept between polls, so a poll takes no memory.
  std::vector<glm::vec2>& targets = _targets;  // one on-screen part of each live target
  targets.clear();
  size_t shooters = 0;  // how many of them, at the front, are gunmen
  std::vector<Human*>& order = _order;
  order.clear();
  _targetHumans.clear();
  // Gunmen first, each group in stage order; told to ignore them, the bot leaves them alone
  // (their bullets land).
  for (bool gunmen : {true, false}) {
    if (gunmen && _ignoreShooters) continue;
    for (int i = 0; i < stage->GetHumanNum(); ++i)
      if (Human* h = stage->GetHuman(i); h && !h->IsDead() && ArmedEnemyScout::IsShooter(*h) == gunmen)
        order.push_back(h);
  }
  for (Human* h : order) {
    std::optional<glm::vec2> best;
    for (HumanParts part : {HumanParts::body, HumanParts::waist, HumanParts::head}) {
      HumanChild* c = h->GetParts(part);
      if (!c || !c->gameObject().activeInHierarchy()) continue;
      glm::vec3 s = camera->WorldToScreenPoint(c->transform().position());
      if (bot::OnScreen(s, size)) {
        best = glm::vec2(s);
        break;
      }
    }
    if (best) {
      targets.push_back(*best);
      _targetHumans.push_back(h);
      if (!_ignoreShooters && ArmedEnemyScout::IsShooter(*h)) ++shooters;
    }
  }
  if (targets.empty()) return false;
  // The seed picks which target (a gunman while there is one) and how the fling leans, so that
  // runs with other seeds land bodies in other places.
  const size_t choices = shooters > 0 ? shooters : targets.size();
  size_t pick = std::uniform_int_distribution<size_t>(0, choices - 1)(_random);
  press = targets[pick];
  // An enemy hanging from a rope that lies on the floor at the rope's end keeps the usual lift: a
  // higher one only pulls against the rope.
  _lying = !_targetHumans[pick]->IsOtherCatch() && IsLying(*_targetHumans[pick]);
  // Fling into another enemy when there is one, else down into the floor.
  if (targets.size() > 1 && _throws % 2 == 1) {
    fling = glm::normalize(targets[(pick + 1) % targets.size()] - press + glm::vec2(0.001f, 0));
  } else {
    float side = std::uniform_real_distribution<float>(0.05f, 0.7f)(_random);
    fling = glm::normalize(glm::vec2(press.x < size.x / 2 ? side : -side, -1.0f));
  }
  return true;
}

bool AutoPlayer::PickBullet(glm::vec2& press, glm::vec2& fling) {
  Camera* camera = Camera::Main(_world);
  if (_ignoreShooters || !camera) return false;
  const glm::vec2 size = bot::ScreenSize(_world);
  for (EnemyGunBurret* bullet : ArmedEnemyScout::BulletsInFlight(_world)) {
    glm::vec3 s = camera->WorldToScreenPoint(bullet->transform().position());
    if (!bot::OnScreen(s, size)) continue;
    press = glm::vec2(s);
    glm::vec2 target, ignored;
    // Thrown back at an enemy when one is on screen, else down into the floor.
    if (PickThrow(target, ignored) && glm::distance(target, press) > 1)
      fling = glm::normalize(target - press);
    else
      fling = glm::vec2(0, -1);
    return true;
  }
  return false;
}

std::optional<glm::vec2> AutoPlayer::UndoButton() const {
  InGameUIManager* ui = _world.FindComponent<InGameUIManager>();
  return bot::ButtonCentre(ui ? ui->buttonUndo() : nullptr);
}

void AutoPlayer::Poll(uint64_t, double, PointerInput& input) {
  GameStage* stage = GameDataManager::GetStage();
  if (stage != _stage) {
    _stage = stage;
    _stageStart = _world.time().time;
  }
  const glm::vec2 size = bot::ScreenSize(_world);
  // A full-screen ad covers the game: a player waits for it to close.
  Services* services = _world.GetSystem<Services>();
  const bool covered = services && services->overlayActive();
  switch (_phase) {
    case Phase::Wait: {
      if (covered) {
        _stageStart += _world.time().deltaTime;  // time behind an ad is not the stage's
        return;
      }
      if (++_phaseFrames < WAIT_FRAMES || !stage || stage->IsClear()) return;
      if (_world.time().time - _stageStart > UNDO_AFTER_SECONDS) {
        if (auto undo = UndoButton()) {
          input.Feed({PointerAction::Down, undo->x, undo->y});
          input.Feed({PointerAction::Up, undo->x, undo->y});
          ++_undos;
          _stageStart = _world.time().time;
          _phaseFrames = 0;
          return;
        }
      }
      glm::vec2 press, dir;
      _aim.reset();
      _lying = false;
      if (PickBullet(press, dir)) {
        ++_bulletCatches;
        _lying = false;  // picking the bullet's target looked at an enemy
      } else {
        switch (_tactics.Plan(_throws, press, dir)) {
          case GimmickTactics::Advice::Wait:
            return;
          case GimmickTactics::Advice::Throw:
            _aim = dir;
            dir = glm::vec2(0, -1);
            break;
          case GimmickTactics::Advice::None:
            if (!PickThrow(press, dir)) return;
            break;
        }
      }
      _pos = press;
      _swipeStep = dir * SWIPE_PIXELS;
      input.Feed({PointerAction::Down, _pos.x, _pos.y});
      _phase = Phase::Hold;
      _phaseFrames = 0;
      return;
    }
    case Phase::Hold:
      // Lift a little while the body rises, so that it swings clear of the floor.
      _pos.y = std::min(_pos.y + (_lying ? LYING_LIFT_PIXELS : LIFT_PIXELS), size.y * 0.7f);
      input.Feed({PointerAction::Move, _pos.x, _pos.y});
      if (++_phaseFrames >= HOLD_FRAMES) {
        _phase = Phase::Swipe;
        _phaseFrames = 0;
      }
      return;
    case Phase::Swipe:
      // Toward the gimmick's target as it stands now, from where the finger is.
      if (_phaseFrames == 0 && _aim && glm::distance(*_aim, _pos) > 1.0f)
        _swipeStep = glm::normalize(*_aim - _pos) * SWIPE_PIXELS;
      _pos = glm::clamp(_pos + _swipeStep, glm::vec2(1), size - 1.0f);
      input.Feed({PointerAction::Move, _pos.x, _pos.y});
      if (++_phaseFrames >= SWIPE_FRAMES) _phase = Phase::Release;
      return;
    case Phase::Release:
      input.Feed({PointerAction::Up, _pos.x, _pos.y});
      ++_throws;
      _phase = Phase::Wait;
      _phaseFrames = 0;
      return;
  }
}

}  // namespace wf
