// HumanEvents: the callback lists a Human publishes to its parts, its shield, enemy behaviour,
// stages and gimmicks: catch, release, the switch to ragdoll, a change of the parts' masses,
// flinch and its end, an action run on every part, damage, and the one-shot wait for the next
// moment the human may change its action. A list is made by its first handler; raising or
// clearing one that was never made does nothing.
#pragma once
#include <functional>
#include <memory>

#include "platform/scene/CallbackList.h"

namespace wf {

class HumanChild;

// What PartsActiion hands to every registered part.
using HumanPartsAction = std::function<void(HumanChild&)>;

class HumanEvents {
 public:
  template <class... A>
  class List {
   public:
    using Id = typename CallbackList<A...>::Id;
    // owner: the handler is skipped once it is gone (none: always run).
    Id Add(Object* owner, std::function<void(A...)> handler) {
      if (!_list) _list = std::make_unique<CallbackList<A...>>();
      return owner ? _list->Add(Ref<Object>(owner), std::move(handler)) : _list->Add(std::move(handler));
    }
    void Raise(A... args) {
      if (_list) _list->Raise(args...);
    }
    void Clear() {
      if (_list) _list->Clear();
    }
    void Remove(Id id) {
      if (_list) _list->Remove(id);
    }

   private:
    std::unique_ptr<CallbackList<A...>> _list;
  };

  List<> onCatch;
  List<> onRelease;
  List<> onDesableAnimation;
  List<> onChangePartsMass;
  List<> onFlinch;
  List<> onFlinchEnd;
  List<const HumanPartsAction&> onPartsActiion;
  List<float> onDamage;
  // Raised once, then emptied, when the human may change its action again.
  List<> actionChangeWait;
};

}  // namespace wf
