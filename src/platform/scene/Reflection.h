// The component registry: each component class registers its type name and its configurable
// fields once (named exactly as the game names them), so the asset loader can create it by name
// and bind field values. Value conversion for every field type lives here and in Reflection.cpp.
//
//   class Human : public Behaviour { WF_COMPONENT(Human) ... float _hp; };
//   void Human::Describe(ComponentFields<Human>& f) { f.Field("_hp", &Human::_hp); }
//   WF_REGISTER_COMPONENT(Human)
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/AssetValue.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace wf {

// ---- enums: a name table makes an enum readable by name or by number
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};
#define WF_ENUM_NAMES(E, ...)                                                  \
  template <>                                                                  \
  struct wf::EnumNames<E> {                                                    \
    static constexpr bool defined = true;                                      \
    static const std::vector<std::pair<const char*, int>>& Table() {           \
      static const std::vector<std::pair<const char*, int>> t = {__VA_ARGS__}; \
      return t;                                                                \
    }                                                                          \
  };

// ---- assets by name (materials, clips, controllers, templates): T::kAssetKind names the kind
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::shared_ptr<const T> p, std::string name = {})
      : _p(std::move(p)), _name(std::move(name)) {}
  const T* get() const { return _p.get(); }
  const T* operator->() const { return _p.get(); }
  const T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  const std::shared_ptr<const T>& shared() const { return _p; }
  const std::string& name() const { return _name; }

 private:
  std::shared_ptr<const T> _p;
  std::string _name;
};

// Looks an asset up by kind and name; defined by the asset database.
std::shared_ptr<const void> FindAssetErased(AssetDatabase* db, const char* kind, const std::string& name);

// ---- plain structs read field by field: give the struct `static void Describe(StructFields<T>&)`
template <class T>
class StructFields;

// ---- value readers
void ReadValue(bool& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(int& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(int64_t& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(uint32_t& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(float& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(double& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(std::string& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(glm::vec2& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(glm::vec3& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(glm::vec4& out, const AssetValue& v, LoadContext& ctx);
void ReadValue(glm::quat& out, const AssetValue& v, LoadContext& ctx);  // Euler degrees [x, y, z]
void ReadValue(Color& out, const AssetValue& v, LoadContext& ctx);
int ReadEnumValue(const std::vector<std::pair<const char*, int>>* names, const AssetValue& v, LoadContext& ctx);
// Reads a reference path ("a/b", "a/b#1") and defers it until the tree is built; the setter gets
// the object at the path and n of "#n" (0 without), and returns false when it holds no fitting
// component (reported as a dangling reference).
void DeferRefRead(const AssetValue& v, LoadContext& ctx, std::function<bool(GameObject*, size_t)> setter);

template <class T>
void ReadValue(T& out, const AssetValue& v, LoadContext& ctx);

template <class T, class A>
void ReadValue(std::vector<T, A>& out, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsArray()) {
    ctx.Error("expected a list, got " + v.Dump());
    return;
  }
  out.clear();
  out.resize(v.Size());
  std::string outer = ctx.field;
  for (size_t i = 0; i < v.Size(); ++i) {
    ctx.field = outer + "[" + std::to_string(i) + "]";
    if constexpr (std::is_same_v<T, bool>) {  // vector<bool> has no bool& elements
      bool b = false;
      ReadValue(b, v.At(i), ctx);
      out[i] = b;
    } else {
      ReadValue(out[i], v.At(i), ctx);
    }
  }
  ctx.field = outer;
}

template <class T>
void ReadValue(std::map<std::string, T>& out, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsObject()) {
    ctx.Error("expected a dictionary, got " + v.Dump());
    return;
  }
  out.clear();
  std::string outer = ctx.field;
  for (auto& k : v.Keys()) {
    ctx.field = outer + "." + k;
    ReadValue(out[k], v.Get(k), ctx);
  }
  ctx.field = outer;
}

template <class T>
void ReadValue(Ref<T>& out, const AssetValue& v, LoadContext& ctx) {
  out = Ref<T>();
  if (v.IsNull()) return;
  Ref<T>* target = &out;
  // The field lives inside a component that outlives loading, so the address stays valid.
  DeferRefRead(v, ctx, [target](GameObject* o, size_t nth) {
    if constexpr (std::is_same_v<T, GameObject>) {
      if (nth != 0) return false;
      *target = Ref<T>(o);
      return true;
    } else {
      std::vector<T*> found;
      o->GetComponents(found);
      if (nth >= found.size()) return false;
      *target = Ref<T>(found[nth]);
      return true;
    }
  });
}

template <class T>
void ReadValue(AssetRef<T>& out, const AssetValue& v, LoadContext& ctx) {
  out = AssetRef<T>();
  if (v.IsNull()) return;
  if (!v.IsString()) {
    ctx.Error(std::string("expected the name of a ") + T::kAssetKind + ", got " + v.Dump());
    return;
  }
  std::string name = v.AsString();
  auto p = FindAssetErased(ctx.assets(), T::kAssetKind, name);
  if (!p) {
    ctx.Error(std::string("missing ") + T::kAssetKind + " asset \"" + name + "\"");
    return;
  }
  out = AssetRef<T>(std::static_pointer_cast<const T>(p), name);
}

template <class T>
void ReadValue(T& out, const AssetValue& v, LoadContext& ctx) {
  if constexpr (std::is_enum_v<T>) {
    if constexpr (EnumNames<T>::defined) {
      out = static_cast<T>(ReadEnumValue(&EnumNames<T>::Table(), v, ctx));
    } else {
      out = static_cast<T>(ReadEnumValue(nullptr, v, ctx));
    }
  } else {
    StructFields<T> fields;
    T::Describe(fields);
    fields.Read(out, v, ctx);
  }
}

template <class T>
class StructFields {
 public:
  template <class F>
  StructFields& Field(const char* name, F T::*member) {
    _fields.push_back(
        {name, [member](T& t, const AssetValue& v, LoadContext& ctx) { ReadValue(t.*member, v, ctx); }});
    return *this;
  }
  void Read(T& out, const AssetValue& v, LoadContext& ctx) const {
    if (!v.IsObject()) {
      ctx.Error("expected an object, got " + v.Dump());
      return;
    }
    std::string outer = ctx.field;
    for (auto& k : v.Keys()) {
      ctx.field = outer + "." + k;
      bool found = false;
      for (auto& f : _fields)
        if (k == f.name) {
          f.read(out, v.Get(k), ctx);
          found = true;
        }
      if (!found) ctx.Error("unknown field");
    }
    ctx.field = outer;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(T&, const AssetValue&, LoadContext&)> read;
  };
  std::vector<Entry> _fields;
};

// ---- component types
struct FieldInfo {
  std::string name;
  std::function<void(Component*, const AssetValue&, LoadContext&)> read;
  // Set for a reference the component cannot work without: true when it names something.
  std::function<bool(const Component*)> isSet;
};

// Whether a required field names something (overloads for other reference kinds sit beside them).
template <class T>
bool IsFieldSet(const Ref<T>& r) {
  return r.Get() != nullptr;
}
template <class T>
bool IsFieldSet(const AssetRef<T>& r) {
  return static_cast<bool>(r);
}
template <class T, class A>
bool IsFieldSet(const std::vector<T, A>& list) {
  return !list.empty();
}

// What a level-data check found wrong with a built component: the field at fault and why.
struct FieldProblem {
  std::string field;
  std::string message;
};

class ComponentType {
 public:
  std::string name;
  std::function<Component*(GameObject&)> add;  // constructs the component on the object
  std::vector<FieldInfo> fields;
  // Rules across fields and objects that --validate-assets runs on the built component (a stage
  // rule that needs more targets than its stage lists, say); each returns the problems it finds.
  std::vector<std::function<std::vector<FieldProblem>(const Component*)>> checks;
  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  ComponentType& Add(const std::string& name);
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _types;
};

template <class T>
class ComponentFields {
 public:
  explicit ComponentFields(ComponentType& type) : _type(type) {}
  template <class F, class C>
  ComponentFields& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    _type.fields.push_back({name,
                            [member](Component* c, const AssetValue& v, LoadContext& ctx) {
                              ReadValue(static_cast<C*>(static_cast<T*>(c))->*member, v, ctx);
                            },
                            {}});
    return *this;
  }
  // A field that must name something: --validate-assets reports it when it is left empty.
  template <class F, class C>
  ComponentFields& RequiredField(const char* name, F C::*member) {
    Field(name, member);
    _type.fields.back().isSet = [member](const Component* c) {
      return IsFieldSet(static_cast<const C*>(static_cast<const T*>(c))->*member);
    };
    return *this;
  }
  // A field of a part the component holds by value (the part's class lists the component as a
  // friend, or the member is public).
  template <class F, class P, class C>
  ComponentFields& Field(const char* name, P C::*part, F P::*member) {
    static_assert(std::is_base_of_v<C, T>);
    _type.fields.push_back({name,
                            [part, member](Component* c, const AssetValue& v, LoadContext& ctx) {
                              ReadValue((static_cast<C*>(static_cast<T*>(c))->*part).*member, v, ctx);
                            },
                            {}});
    return *this;
  }
  // A level-data rule that --validate-assets checks once the component is built and its
  // references resolved.
  ComponentFields& Check(std::function<std::vector<FieldProblem>(const T&)> check) {
    _type.checks.push_back(
        [check = std::move(check)](const Component* c) { return check(*static_cast<const T*>(c)); });
    return *this;
  }
  // A required reference of a part held by value (as RequiredField).
  template <class F, class P, class C>
  ComponentFields& RequiredField(const char* name, P C::*part, F P::*member) {
    Field(name, part, member);
    _type.fields.back().isSet = [part, member](const Component* c) {
      return IsFieldSet((static_cast<const C*>(static_cast<const T*>(c))->*part).*member);
    };
    return *this;
  }
  // Takes the fields a base class describes.
  template <class Base>
  ComponentFields& Inherit() {
    ComponentFields<Base> base(_type);
    Base::Describe(base);  // its readers cast Component* to Base*, which a T is
    return *this;
  }

 private:
  ComponentType& _type;
};

template <class T>
bool RegisterComponent(const char* name) {
  ComponentType& t = ComponentRegistry::Get().Add(name);
  t.add = [&t](GameObject& o) -> Component* {
    T* c = o.AddComponent<T>();
    SetComponentType(c, &t);
    return c;
  };
  ComponentFields<T> f(t);
  T::Describe(f);
  return true;
}

}  // namespace wf

// Inside a component class: declares the field description (defined in the .cpp).
#define WF_COMPONENT(T)                                   \
 public:                                                  \
  static void Describe(::wf::ComponentFields<T>& fields); \
                                                          \
 private:

// In the component's .cpp, at namespace scope: registers the type under its class name.
#define WF_REGISTER_COMPONENT(T) static const bool wf_registered_##T = ::wf::RegisterComponent<T>(#T);
