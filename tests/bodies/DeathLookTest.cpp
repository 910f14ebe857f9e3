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
  std::vector<MeshRenderer*> renderers;
  o->GetComponentsInChildren(renderers);
  ASSERT_EQ(renderers.size(), 13u);
  for (MeshRenderer* r : renderers) EXPECT_NE(r->sharedMaterial()->name(), "HumanDead");
  h->OnBreak();
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->sharedMaterial()->name(), "HumanDead") << r->gameObject().name();
  world.Clear();
  SettingsStore::SetCurrent(nullptr);
  GameDataManager::ResetForTests();
}

}  // namespace
}  // namespace wf
