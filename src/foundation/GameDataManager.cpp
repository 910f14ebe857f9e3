/*
 * Keeps the shared state of a run in static members and passes events through lists that other
 * parts add handlers to. References to components are checked for life at each read, so a
 * destroyed stage, player or catchable reads as none. Kills, lives and the gauge live in the
 * settings store instead: each change reads the stored value, adds to it and writes it back, and a
 * change of lives or gauge ends in the same update event.
 */
#include "foundation/GameDataManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace wf {

std::unique_ptr<std::unordered_map<Ref<GameObject>, GameDataManager::Slot<CatchableObj>>>
    GameDataManager::catchableObjDic;
GameDataManager::Slot<GameStage> GameDataManager::_stage;
int GameDataManager::_mutekiTime = 0;
float GameDataManager::_killShockStrength = 7.0f;
bool GameDataManager::_isCatchSomething = false;
bool GameDataManager::_waitEventStageStart = false;
Ref<Transform> GameDataManager::_lookAtTransform;
glm::vec3 GameDataManager::_lookAtShift{0.0f};
bool GameDataManager::_isGimmickKill = false;
bool GameDataManager::_debugIsShowUi = true;
bool GameDataManager::_eventIsDefeat = false;
GameDataManager::LazyList<> GameDataManager::_onStageStart;
GameDataManager::LazyList<GameMode> GameDataManager::_onChangeGameMode;
GameDataManager::LazyList<GameState> GameDataManager::_onChangeGameState;
GameDataManager::LazyList<Human&> GameDataManager::_onHumanDie;
GameDataManager::LazyList<> GameDataManager::_onUpdateEndlessLife;
size_t GameDataManager::_catchablePruneAt = GameDataManager::CATCHABLE_PRUNE_MIN;
GameDataManager::LazyList<bool> GameDataManager::_onMainGameStart;
GameMode GameDataManager::_gameMode = GameMode::main;
GameState GameDataManager::_gameState = GameState::main;
GameDataManager::Slot<InGameMainEventManager> GameDataManager::_inGameMainEventManager;
GameDataManager::Slot<Player> GameDataManager::_player;
float GameDataManager::_addPlayerMoveLength = 0;
bool GameDataManager::_endlessUnLimit = false;
bool GameDataManager::_isMainGameStart = false;
GameDataManager::LazyList<const std::string&> GameDataManager::_onDebugChangeUserSegment;
std::function<void()> GameDataManager::_stageStartSender;

namespace {
SettingsStore& Store() { return SaveDataManager::Store(); }
}  // namespace

void GameDataManager::SetIsMainGameStart(bool flag) {
  // Only the main mode can be started. In endlessBattle a true becomes false, which still tells
  // the handlers if the flag was set before.
  if (_gameMode != GameMode::main) flag = false;
  if (flag == _isMainGameStart) return;
  _isMainGameStart = flag;
  // Raised on a real change only, and after the flag is stored, so a handler that reads
  // IsMainGameStart sees the new value.
  _onMainGameStart.Raise(flag);
}

void GameDataManager::AddOnMainGameStart(Object* owner, std::function<void(bool)> h) {
  _onMainGameStart.Add(owner, std::move(h));
}
void GameDataManager::AddOnChangeGameMode(Object* owner, std::function<void(GameMode)> h) {
  _onChangeGameMode.Add(owner, std::move(h));
}
// Tells the handlers but stores nothing, while SetGameMode stores and tells no one: a caller that
// changes the mode needs both. The state's pair works the same way.
void GameDataManager::OnChangeGameMode(GameMode mode) { _onChangeGameMode.Raise(mode); }
void GameDataManager::AddOnChangeGameState(Object* owner, std::function<void(GameState)> h) {
  _onChangeGameState.Add(owner, std::move(h));
}
void GameDataManager::OnChangeGameState(GameState state) { _onChangeGameState.Raise(state); }

void GameDataManager::AddCatchable(GameObject& key, Component& owner, CatchableObj* value) {
  if (!catchableObjDic) catchableObjDic = std::make_unique<decltype(catchableObjDic)::element_type>();
  (*catchableObjDic)[Ref<GameObject>(&key)] = Slot<CatchableObj>{Ref<Component>(&owner), value};
  // The endless run never reloads its stage: entries of removed segments are dropped here, each
  // time the registry has doubled, so it stays as large as what lives.
  if (catchableObjDic->size() >= _catchablePruneAt) {
    // An entry goes when either its key object or its component is gone. With 300 survivors the
    // next sweep waits for 600 entries, with 100 it waits for the minimum of 256, so adding does
    // not scan the map each time.
    std::erase_if(*catchableObjDic, [](const auto& entry) { return !entry.first || !entry.second.Get(); });
    _catchablePruneAt = std::max<size_t>(CATCHABLE_PRUNE_MIN, 2 * catchableObjDic->size());
  }
}

size_t GameDataManager::CatchableEntryCount() { return catchableObjDic ? catchableObjDic->size() : 0; }

CatchableObj* GameDataManager::GetCatchableObj(const GameObject* key) {
  if (!catchableObjDic || !key) return nullptr;
  // The map's keys refer to non-const objects, so const is cast away for the lookup alone; the
  // object is not changed.
  auto it = catchableObjDic->find(Ref<GameObject>(const_cast<GameObject*>(key)));
  return it == catchableObjDic->end() ? nullptr : it->second.Get();
}

size_t GameDataManager::CatchableCount() {
  if (!catchableObjDic) return 0;
  size_t n = 0;
  // Dead entries stay in the map until a sweep, so its size would count too many.
  for (auto& [k, v] : *catchableObjDic)
    if (k && v.Get()) ++n;
  return n;
}

void GameDataManager::ResetGamePlayData() {
  catchableObjDic = std::make_unique<decltype(catchableObjDic)::element_type>();
  _catchablePruneAt = CATCHABLE_PRUNE_MIN;
  _stage = {};
  // Each UpdateMutekiTime call takes one off, so ten calls bring this to 0 and further calls go
  // below it. It counts calls, not seconds.
  _mutekiTime = 10;
  _addPlayerMoveLength = 0;
}

// With nothing stored the flag reads as 0, so this call replaces the initial 7 by 8.
void GameDataManager::UpdatekillShockStrength() { SetkillShockStrength(Store().GetInt("killShockStrength", 0)); }

// Takes a flag from 0 to 2. SetKillShockStrength, which differs by the case of one letter, takes
// the strength itself.
void GameDataManager::SetkillShockStrength(int no) {
  switch (no) {
    case 0:
      _killShockStrength = 8.0f;
      break;
    case 1:
      _killShockStrength = 10.0f;
      break;
    case 2:
      _killShockStrength = 12.0f;
      break;
    default:
      break;  // an unknown flag value keeps the strength as it is
  }
}

glm::vec3 GameDataManager::GetLookAtPos() {
  // Without a living target the catch flag is cleared as well, and the caller gets the origin,
  // which looks like any other position.
  if (!_lookAtTransform) {
    _isCatchSomething = false;
    Log::Info("何を見ればいいか登録されてないよ");
    return glm::vec3(0.0f);
  }
  return _lookAtTransform->position() + _lookAtShift;
}

void GameDataManager::TryEventStageStart() {
  // Armed by SetWaitEventStageStart. The sender runs before the handlers, and the flag falls only
  // after both, so further calls do nothing until it is armed again.
  if (_waitEventStageStart) {
    if (_stageStartSender) _stageStartSender();
    _onStageStart.Raise();
  }
  _waitEventStageStart = false;
}

void GameDataManager::AddOnStageStart(Object* owner, std::function<void()> h) {
  _onStageStart.Add(owner, std::move(h));
}

void GameDataManager::SetDebugEndlessUnLimit(bool on) {
  _endlessUnLimit = on;
  // Shares the lives' event, so its handlers must expect to run when the number of lives has not
  // changed.
  _onUpdateEndlessLife.Raise();
}

void GameDataManager::AddOnHumanDie(Object* owner, std::function<void(Human&)> h) {
  _onHumanDie.Add(owner, std::move(h));
}
void GameDataManager::OnHumanDie(Human& human) { _onHumanDie.Raise(human); }

// Five units for each section after the first, plus the length of this run: a stored 3 with 12
// added gives (3 - 1) * 5 + 12 = 22.
float GameDataManager::GetPlayerMoveLength() {
  // In 64 bits: the lowest stored section minus one is no int.
  return static_cast<float>(static_cast<long long>(Store().GetInt("LevelStartPos", 1)) - 1) * 5.0f +
         _addPlayerMoveLength;
}

void GameDataManager::CountUpEnemyKill(float addGuage) {
  SettingsStore& s = Store();
  s.SetInt("humanKillNum", SaveDataManager::SaturatingAdd(s.GetInt("humanKillNum", 0), 1, "humanKillNum"));
  AddEndlessLifeGuage(addGuage);
}

void GameDataManager::AddEndlessLifeGuage(float addGuage) {
  SettingsStore& s = Store();
  float stored = s.GetFloat("endlessLifeGuage", 0.0f);
  // The gauge is a fraction of a life in [0, 1): a stored value outside that (hand-edited, or
  // not a number) is mended first, whole lives going to the lives, and said once.
  if (!std::isfinite(stored) || stored < 0.0f) {
    Log::Warning("\"endlessLifeGuage\" " + std::to_string(stored) + " is no fraction of a life; read as 0");
    stored = 0.0f;
  }
  // A stored 0.75 plus 0.5 gives 1.25: one life, and 0.25 stays. A stored 0.25 minus 0.5 gives
  // -0.25, whose floor is -1: one life is taken and 0.75 stays.
  double g = static_cast<double>(stored) + (std::isfinite(addGuage) ? addGuage : 0.0f);
  double whole = std::floor(g);
  // The upper bound is the largest float below 1; a rest closer to 1 would round up to a full life
  // in the cast. The gauge is stored before AddEndlessLife, whose event fires even for 0 lives, so
  // handlers read the new rest.
  s.SetFloat("endlessLifeGuage", static_cast<float>(std::clamp(g - whole, 0.0, 0.99999994)));
  // Past a billion lives there is nothing left to count; the sum holds at the top.
  AddEndlessLife(static_cast<int>(std::min(whole, 1e9)));
}

void GameDataManager::AddEndlessLife(int addLife) {
  SettingsStore& s = Store();
  // Lives stop at 0: one stored life and an addLife of -3 leave 0, not -2.
  s.SetInt("endlessLife",
           std::max(0, SaveDataManager::SaturatingAdd(s.GetInt("endlessLife", 0), addLife, "endlessLife")));
  _onUpdateEndlessLife.Raise();
}

void GameDataManager::AddOnUpdateEndlessLife(Object* owner, std::function<void()> h) {
  _onUpdateEndlessLife.Add(owner, std::move(h));
}

int GameDataManager::ShowEndlessBattleButtonStage() {
  switch (Store().GetInt("Endless_Start_Stage", 0)) {
    case 0:
      return 10;
    case 1:
      return 30;
    default:
      return 40;  // 2, and any value out of range
  }
}

void GameDataManager::AddOnDebugChangeUserSegment(Object* owner, std::function<void(const std::string&)> h) {
  _onDebugChangeUserSegment.Add(owner, std::move(h));
}
void GameDataManager::OnDebugChangeUserSegment(const std::string& name) { _onDebugChangeUserSegment.Raise(name); }

// Repeats the initial values of the definitions above, so a new static member needs a line in both
// places, or one test leaks into the next. Stored settings are not touched.
void GameDataManager::ResetForTests() {
  catchableObjDic.reset();
  _catchablePruneAt = CATCHABLE_PRUNE_MIN;
  _stage = {};
  _mutekiTime = 0;
  _killShockStrength = 7.0f;
  _isCatchSomething = false;
  _waitEventStageStart = false;
  _lookAtTransform = {};
  _lookAtShift = glm::vec3(0.0f);
  _isGimmickKill = false;
  _debugIsShowUi = true;
  _eventIsDefeat = false;
  _onStageStart = {};
  _onChangeGameMode = {};
  _onChangeGameState = {};
  _onHumanDie = {};
  _onUpdateEndlessLife = {};
  _onMainGameStart = {};
  _gameMode = GameMode::main;
  _gameState = GameState::main;
  _inGameMainEventManager = {};
  _player = {};
  _addPlayerMoveLength = 0;
  _endlessUnLimit = false;
  _isMainGameStart = false;
  _onDebugChangeUserSegment = {};
  _stageStartSender = nullptr;
}

}  // namespace wf
