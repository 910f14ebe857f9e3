// CallbackList<Args...>: ordered handlers raised together. Each handler may be bound to an owner
// (any Object); raising skips handlers whose owner is gone. Handlers may add handlers, remove
// handlers or destroy objects while the list runs: handlers added during a raise wait for the
// next raise, and the list stays valid. A one-shot list is emptied by each raise.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"

namespace wf {

// Reports an exception that escaped a handler; defined by the frame loop's error boundary.
void ReportCallbackException(const char* where);

template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;
  struct Id {
    uint64_t value = 0;
  };

  explicit CallbackList(bool oneShot = false) : _oneShot(oneShot) {}

  // Adds an unowned handler: it is never skipped.
  Id Add(Handler h) { return Add(Ref<Object>(), std::move(h), false); }
  // Adds a handler that runs only while its owner exists.
  Id Add(const Ref<Object>& owner, Handler h) { return Add(owner, std::move(h), true); }
  // A null owner means an unowned handler.
  template <class T>
  Id Add(T* owner, Handler h) {
    if (!owner) return Add(Ref<Object>(), std::move(h), false);
    return Add(Ref<Object>(static_cast<Object*>(owner)), std::move(h), true);
  }

  void Remove(Id id) {
    for (auto& e : _entries)
      if (e.id == id.value) e.removed = true;
    if (_raising == 0) Compact();
  }
  void Clear() {
    for (auto& e : _entries) e.removed = true;
    if (_raising == 0) Compact();
  }

  // Number of handlers that would run now.
  size_t Count() const {
    size_t n = 0;
    for (auto& e : _entries)
      if (!e.removed && (!e.owned || e.owner)) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  // Runs each live handler in order. An exception from a handler goes to the error boundary and
  // the next handler still runs.
  void Raise(Args... args) {
    size_t n = _entries.size();  // handlers added while raising wait for the next raise
    ++_raising;
    for (size_t i = 0; i < n; ++i) {
      if (_entries[i].removed) continue;
      if (_entries[i].owned && !_entries[i].owner) {
        _entries[i].removed = true;
        continue;
      }
      if (_oneShot) _entries[i].removed = true;
      Handler h = _entries[i].handler;  // a copy: the handler may clear the list
      try {
        h(args...);
      } catch (...) {
        ReportCallbackException("callback list");
      }
    }
    --_raising;
    if (_raising == 0) Compact();
  }

 private:
  struct Entry {
    uint64_t id;
    Ref<Object> owner;
    bool owned;
    bool removed;
    Handler handler;
  };

  Id Add(const Ref<Object>& owner, Handler h, bool owned) {
    Id id{++_nextId};
    _entries.push_back(Entry{id.value, owner, owned, false, std::move(h)});
    return id;
  }
  void Compact() {
    std::erase_if(_entries, [](const Entry& e) { return e.removed || (e.owned && !e.owner); });
  }

  std::vector<Entry> _entries;
  uint64_t _nextId = 0;
  int _raising = 0;
  bool _oneShot;
};

}  // namespace wf
