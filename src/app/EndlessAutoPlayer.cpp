/*
 * Plays the endless mode through pointer events, advancing a little on each Poll. In the main mode
 * it taps the endless button when that is on offer and otherwise passes the poll to the stage bot.
 * In a run it taps to start, then repeats a wait, hold, swipe and release cycle, and at the result
 * it taps continue. The phase, its frame count and the finger position carry a throw from one poll
 * to the next, while a cooldown after each tap keeps the bot still.
 */
#include "app/EndlessAutoPlayer.h"

#include <algorithm>

#include "app/BotScreen.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "endless/ButtonGoEndlessMode.h"
#include "endless/EndlessBattleResultUIManager.h"
#include "endless/EndlessBattleSegment.h"
#include "endless/EndlessBattleSubManager.h"
#include "foundation/GameDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/ui/UIRect.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"
#include "web/Player.h"

namespace wf {

namespace {
// At the start of a run one throw takes 14 + 20 + 8 + 1 = 43 polls, the last being the release.
constexpr int RUN_WAIT_FRAMES = 14;
constexpr int RUN_HOLD_FRAMES = 20;
constexpr int RUN_SWIPE_FRAMES = 8;
constexpr float RUN_SWIPE_PIXELS = 70;
constexpr int SETTLE_FRAMES = 45;  // after a press on the UI: the scene reloads, tweens play
constexpr double FATIGUE_FRAMES_PER_SECOND = 3.0;

}  // namespace

EndlessAutoPlayer::EndlessAutoPlayer(World& world, uint32_t seed)
    : _world(world), _stages(world, seed), _random(seed) {}

void EndlessAutoPlayer::Tap(PointerInput& input, glm::vec2 at) {
  input.Feed({PointerAction::Down, at.x, at.y});
  input.Feed({PointerAction::Up, at.x, at.y});
  _cooldown = SETTLE_FRAMES;
}

// Gathers at most one point per living enemy, the first of body, waist and head that is on screen,
// and presses the nearest. On false, press and fling are left unset.
bool EndlessAutoPlayer::PickThrow(glm::vec2& press, glm::vec2& fling) const {
  auto* run = _world.FindComponent<EndlessBattleSubManager>();
  Camera* camera = Camera::Main(_world);
  Player* player = GameDataManager::GetPlayer();
  if (!run || !camera || !player) return false;
  const glm::vec2 size = bot::ScreenSize(_world);
  const glm::vec3 eye = player->transform().position();
  std::vector<std::pair<float, glm::vec2>> targets;  // distance, screen point
  for (const Ref<EndlessBattleSegment>& ref : run->segmentList()) {
    EndlessBattleSegment* segment = ref.Get();
    if (!segment || segment->IsDestroyWait()) continue;
    for (int i = 0; i < segment->GetHumanNum(); ++i) {
      Human* h = segment->GetHuman(i);
      if (!h || h->IsDead() || !h->gameObject().activeInHierarchy()) continue;
      for (HumanParts part : {HumanParts::body, HumanParts::waist, HumanParts::head}) {
        HumanChild* c = h->GetParts(part);
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        const float d = glm::length(c->transform().position() - eye);
        // The first active part beyond REACH rules out the whole enemy; an off-screen part only
        // moves on to the next.
        if (d > REACH) break;
        glm::vec3 s = camera->WorldToScreenPoint(c->transform().position());
        if (bot::OnScreen(s, size)) {
          targets.emplace_back(d, glm::vec2(s));
          break;
        }
      }
    }
  }
  if (targets.empty()) return false;
  std::sort(targets.begin(), targets.end(), [](auto& a, auto& b) { return a.first < b.first; });
  press = targets.front().second;
  if (targets.size() > 1 && _throws % 2 == 1) {
    // The small offset keeps the vector from having zero length, which cannot be normalised, when
    // both enemies project to the same point.
    fling = glm::normalize(targets[1].second - press + glm::vec2(0.001f, 0));
  } else {
    // The fling goes down and leans toward the middle of the screen. A side of 0.6 normalises to
    // about (0.51, -0.86), so each swipe frame moves some 36 px across and 60 px down.
    const float side = (_throws % 3 == 2) ? 0.6f : 0.15f;
    fling = glm::normalize(glm::vec2(press.x < size.x / 2 ? side : -side, -1.0f));
  }
  return true;
}

bool EndlessAutoPlayer::StepFight(PointerInput& input) {
  const glm::vec2 size = bot::ScreenSize(_world);
  switch (_phase) {
    case Phase::Wait: {
      // The bot tires as a run goes on: three frames slower per second run, so that every run ends
      // (a bot that never slows would clear every stop for ever).
      const double runSeconds = _world.time().time - _runStart;
      // Twenty seconds into a run the wait is 14 + 60 = 74 polls. The count is not reset when no
      // target is found, so the search repeats on the next poll.
      if (++_phaseFrames < RUN_WAIT_FRAMES + static_cast<int>(runSeconds * FATIGUE_FRAMES_PER_SECOND)) return true;
      glm::vec2 press, dir;
      if (!PickThrow(press, dir)) return false;
      _pos = press;
      _swipeStep = dir * RUN_SWIPE_PIXELS;
      input.Feed({PointerAction::Down, _pos.x, _pos.y});
      _phase = Phase::Hold;
      _phaseFrames = 0;
      return true;
    }
    case Phase::Hold:
      // Twenty steps of 4 px raise a press at y 300 to 380. The cap is 672 on a 960 px screen, and
      // a press above it drops to it at once.
      _pos.y = std::min(_pos.y + 4.0f, size.y * 0.7f);
      input.Feed({PointerAction::Move, _pos.x, _pos.y});
      if (++_phaseFrames >= RUN_HOLD_FRAMES) {
        _phase = Phase::Swipe;
        _phaseFrames = 0;
      }
      return true;
    case Phase::Swipe:
      // Eight steps of 70 px could cover 560 px, so the clamp holds the finger on the screen.
      _pos = glm::clamp(_pos + _swipeStep, glm::vec2(1), size - 1.0f);
      input.Feed({PointerAction::Move, _pos.x, _pos.y});
      if (++_phaseFrames >= RUN_SWIPE_FRAMES) _phase = Phase::Release;
      return true;
    case Phase::Release:
      input.Feed({PointerAction::Up, _pos.x, _pos.y});
      ++_throws;
      _phase = Phase::Wait;
      _phaseFrames = 0;
      return true;
  }
  return false;
}

void EndlessAutoPlayer::Poll(uint64_t frame, double time, PointerInput& input) {
  Services* services = _world.GetSystem<Services>();
  // The cooldown and any throw in progress stay frozen until the ad closes.
  if (services && services->overlayActive()) return;  // an ad covers the game
  if (_cooldown > 0) {
    --_cooldown;
    return;
  }
  const GameMode mode = GameDataManager::GetGameMode();
  const GameState state = GameDataManager::GetGameState();
  const bool fighting = _phase != Phase::Wait;

  if (mode == GameMode::main) {
    auto* button = _world.FindComponent<ButtonGoEndlessMode>();
    if (!fighting && button && button->OffersPress() && !button->IsAddLifeAnimationPlaying()) {
      if (auto at = bot::ButtonCentre(button->button())) {
        Tap(input, *at);
        ++_endlessPresses;
        return;
      }
    }
    _stages.Poll(frame, time, input);
    return;
  }

  if (state == GameState::startWait) {
    // The first touch off the UI starts the run (and costs a life).
    _runStart = _world.time().time;
    const glm::vec2 size = bot::ScreenSize(_world);
    Tap(input, {size.x * 0.5f, size.y * 0.62f});
    // Replaces the long cooldown set by Tap, so that throwing starts soon; if the run is still
    // waiting by then, the tap is repeated.
    _cooldown = 2;
    return;
  }
  if (state == GameState::result) {
    auto* result = _world.FindComponent<EndlessBattleResultUIManager>();
    // The release must come before the tap below, whose press would otherwise arrive with the
    // finger still down.
    if (_phase != Phase::Wait) {  // let go of a held body first
      input.Feed({PointerAction::Up, _pos.x, _pos.y});
      _phase = Phase::Wait;
    }
    if (result && result->State() == ResultState::continueWait)
      if (auto at = bot::ButtonCentre(result->continueButton())) {
        Tap(input, *at);
        ++_continues;
      }
    return;
  }
  StepFight(input);
}

}  // namespace wf
