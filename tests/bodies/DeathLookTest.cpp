// The death material on every body renderer of the template (kept apart from the physics
// headers, whose bounds type clashes with the renderer's).
#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "foundation/GameDataManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"

namespace wf {
namespace {

TEST(HumanDeathLook, EveryBodyRendererTakesTheDeathMaterial) {
  GameDataManager::ResetForTests();
  SettingsStore store("");
  SettingsStore::SetCurrent(&store);
  AssetDatabase db(WEBFLING_SOURCE_ASSETS);
  db.LoadAll();
  World world(&db);
  GameObject* o = world.Instantiate(*db.FindPrefab("HumanVariant4"));
  Human* h = o->GetComponent<Human>();
  h->Initialize();
  world.Frame(1.0f / 60.0f);  // the breakable pieces copy their part's mesh and materials
  std::vector<MeshRenderer*> renderers;
  o->GetComponentsInChildren(renderers, true);
  ASSERT_EQ(renderers.size(), 13u + 11u) << "13 body meshes and the static copies of 11 breakable pieces";
  for (MeshRenderer* r : renderers) EXPECT_NE(r->sharedMaterial()->name(), "HumanDead");
  h->OnBreak();
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->sharedMaterial()->name(), "HumanDead") << r->gameObject().name();
  world.Clear();
  SettingsStore::SetCurrent(nullptr);
  GameDataManager::ResetForTests();
}

}  // namespace
}  // namespace wf
