// SerializedDictionary: a dictionary that designers edit and scene files store as a list of
// {Key, Value} pairs (m_list). After loading, the pairs are added in order; a pair whose key is
// already present goes under DefaultKey instead. Enumeration keeps insertion order.
// SerializeList: one list field, so that lists of lists can be stored.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Reflection.h"

namespace wf {

template <class TKey, class TValue>
class SerializedDictionary {
 public:
  struct KeyValue {
    TKey Key{};
    TValue Value{};
    static void Describe(StructFields<KeyValue>& f) {
      f.Field("Key", &KeyValue::Key);
      f.Field("Value", &KeyValue::Value);
    }
  };

  // The key a duplicate lands under; none (the pair is dropped) for the plain form.
  virtual bool DefaultKey(TKey& out) const { return false; }
  virtual ~SerializedDictionary() = default;

  TValue& operator[](const TKey& k) {
    for (auto& e : _entries)
      if (e.first == k) return e.second;
    _entries.emplace_back(k, TValue{});
    return _entries.back().second;
  }
  const TValue* Find(const TKey& k) const {
    for (auto& e : _entries)
      if (e.first == k) return &e.second;
    return nullptr;
  }
  bool ContainsKey(const TKey& k) const { return Find(k) != nullptr; }
  void Add(const TKey& k, TValue v) { (*this)[k] = std::move(v); }
  void Clear() { _entries.clear(); }
  size_t Count() const { return _entries.size(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  auto begin() { return _entries.begin(); }
  auto end() { return _entries.end(); }

  // Before storing: m_list from the entries, in their order.
  void OnBeforeSerialize() {
    m_list.clear();
    for (auto& [k, v] : _entries) m_list.push_back(KeyValue{k, v});
  }
  // After loading: the entries from m_list, duplicates under DefaultKey.
  void OnAfterDeserialize() {
    _entries.clear();
    for (auto& kv : m_list) {
      if (!ContainsKey(kv.Key)) {
        _entries.emplace_back(kv.Key, kv.Value);
      } else if (TKey d{}; DefaultKey(d)) {
        (*this)[d] = kv.Value;
      }
    }
  }

  std::vector<KeyValue> m_list;

 private:
  std::vector<std::pair<TKey, TValue>> _entries;
};

// String keys; duplicates go under the empty string.
template <class TValue>
class SerializedStringDictionary : public SerializedDictionary<std::string, TValue> {
 public:
  bool DefaultKey(std::string& out) const override {
    out.clear();
    return true;
  }
};

// Any key; duplicates go under a default-constructed key.
template <class TKey, class TValue>
class SerializedDictionaryC : public SerializedDictionary<TKey, TValue> {
 public:
  bool DefaultKey(TKey& out) const override {
    out = TKey{};
    return true;
  }
};

template <class T>
struct SerializeList {
  std::vector<T> list;
  static void Describe(StructFields<SerializeList>& f) { f.Field("list", &SerializeList::list); }
};

// Scene files write a dictionary as its m_list: [{"Key": …, "Value": …}, …].
template <class TKey, class TValue>
void ReadValue(SerializedDictionary<TKey, TValue>& out, const AssetValue& v, LoadContext& ctx) {
  ReadValue(out.m_list, v, ctx);
  out.OnAfterDeserialize();
}
template <class TValue>
void ReadValue(SerializedStringDictionary<TValue>& out, const AssetValue& v, LoadContext& ctx) {
  ReadValue(out.m_list, v, ctx);
  out.OnAfterDeserialize();
}
template <class TKey, class TValue>
void ReadValue(SerializedDictionaryC<TKey, TValue>& out, const AssetValue& v, LoadContext& ctx) {
  ReadValue(out.m_list, v, ctx);
  out.OnAfterDeserialize();
}

}  // namespace wf
