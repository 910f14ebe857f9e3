/*
 * Walks the flag table and leaves a listed value in the store for each flag that has candidates,
 * then reports the flags that offer a real choice. The settings store must be set first, since
 * Store throws without one.
 */
#include "foundation/UserSegment.h"

#include <algorithm>
#include <random>

#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace wf {

void UserSegment::Describe(ComponentFields<UserSegment>& f) {
  f.Field("_userPropertyDic", &UserSegment::_userPropertyDic);
}
WF_REGISTER_COMPONENT(UserSegment)

void UserSegment::Initialize() {
  SettingsStore& store = SaveDataManager::Store();
  for (auto& [key, values] : _userPropertyDic) {
    int current = store.GetInt(key, -1);
    if (values.empty()) {
      Log::Error("値が未設定のABテストフラグがあります!! :" + key);
      continue;
    }
    // A stored value that is still listed is kept, so a device stays in its group. A flag never
    // stored reads as -1 and is drawn, unless -1 is itself a candidate.
    if (std::find(values.begin(), values.end(), current) == values.end()) {
      std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
      store.SetInt(key, values[pick(world().random())]);
    }
    if (values.size() >= 2) {
      if (Services* s = world().GetSystem<Services>())
        s->analytics().SetUserProperty(key, std::to_string(store.GetInt(key, -1)));
    }
  }
}

}  // namespace wf
