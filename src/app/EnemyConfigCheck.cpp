/*
 * Builds each prefab of the database in a scratch world, asks its components for their
 * configuration faults and returns them as text. The faults are strings of their own, so they
 * outlive the objects they describe. A further component type joins with one more Collect call,
 * provided it has ConfigurationFaults().
 */
#include "app/EnemyConfigCheck.h"

#include "bodies/Human.h"
#include "bodies/HumanPartsFollow.h"
#include "enemies/EndlessBattleHuman.h"
#include "enemies/EnemyGun.h"
#include "enemies/HumanActiveAction.h"
#include "enemies/HumanActiveActionHandler.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "stages/stagerules/CrankFloorRules.h"
#include "stages/stagerules/Stage10SubManager.h"

namespace wf {

namespace {
template <class T>
void Collect(GameObject& root, const std::string& name, std::vector<std::string>& out) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found, true);
  for (T* c : found)
    for (const std::string& fault : c->ConfigurationFaults())
      out.push_back(name + ": " + ObjectPath(c->gameObject()) + ": " + fault);
}
}  // namespace

std::vector<std::string> CheckEnemyConfiguration(AssetDatabase& db) {
  std::vector<std::string> out;
  World scratch(&db);
  for (const std::string& name : db.Names(Prefab::kAssetKind)) {
    auto prefab = db.FindPrefab(name);
    GameObject* root = prefab ? scratch.Instantiate(*prefab) : nullptr;
    // A name that yields no object is skipped without a line of its own.
    if (!root) continue;
    std::vector<Human*> humans;
    root->GetComponentsInChildren(humans, true);
    // Having no follower is no fault; having one without a target is.
    for (Human* h : humans)
      if (HumanPartsFollow* follow = h->GetPartsFollow(); follow && !follow->FollowTarget())
        out.push_back(name + ": " + ObjectPath(h->gameObject()) +
                      ": _humanPartsFollow: its follower has no ghost skeleton");
    Collect<HumanPartsFollow>(*root, name, out);
    Collect<EnemyGun>(*root, name, out);
    Collect<HumanActiveAction>(*root, name, out);
    Collect<HumanActiveActionHandler>(*root, name, out);
    Collect<EndlessBattleHuman>(*root, name, out);
    Collect<Stage10SubManager>(*root, name, out);
    Collect<CrankFloorRules>(*root, name, out);
    // Destroys the template's objects, so root and humans must not be used after this.
    scratch.Clear();
  }
  return out;
}

}  // namespace wf
