// Fixture for the asset tests: a database with no folder behind it, a world, and helpers that
// add templates from text and build them, failing the test on any unexpected error.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/TestComponents.h"
#include "platform/scene/World.h"

namespace wf::test {

inline std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (auto& l : v) s += l + "\n";
  return s;
}

class AssetTest : public ::testing::Test {
 protected:
  AssetDatabase db{"/nonexistent-assets"};
  World world{&db};

  const Prefab& Add(const std::string& name, const std::string& json) {
    std::vector<std::string> errors;
    auto p = db.AddPrefabFromText(name, json, errors);
    EXPECT_TRUE(errors.empty()) << Lines(errors);
    if (!p) throw std::runtime_error("template did not parse: " + name);
    return *p;
  }
  // Builds and runs the creation steps, as instantiating does; expects no errors.
  GameObject* Build(const Prefab& p, Transform* parent = nullptr) {
    LoadContext ctx(&db, p.name());
    std::vector<GameObject*> roots = BuildTemplate(world, p, parent, ctx);
    EXPECT_TRUE(ctx.ok()) << Lines(ctx.errors());
    world.FinishBuild(roots);
    return roots.empty() ? nullptr : roots.front();
  }
  GameObject* Make(const std::string& name, const std::string& json) { return Build(Add(name, json)); }
  GameObject* Copy(const GameObject& original, Transform* parent = nullptr) {
    LoadContext ctx(&db, original.name());
    GameObject* c = BuildCopy(world, original, parent, ctx);
    EXPECT_TRUE(ctx.ok()) << Lines(ctx.errors());
    if (c) world.FinishBuild({c});
    return c;
  }
  static GameObject* At(GameObject* root, const std::string& path) {
    if (path.empty()) return root;
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  static Probe* ProbeAt(GameObject* root, const std::string& path) {
    GameObject* o = At(root, path);
    return o ? o->GetComponent<Probe>() : nullptr;
  }
};

}  // namespace wf::test
