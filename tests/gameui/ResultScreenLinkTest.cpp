// The in-game UI hands the endless result to the result screen it is configured with (a higher
// folder implements the screen): initialise once, every distance shown, the result and its record.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/GameDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/IEndlessBattleResultUIManager.h"
#include "ui/InGameUIManager.h"

namespace wf {

// Records what the in-game UI tells the result screen.
class ResultScreenProbe : public Behaviour, public IEndlessBattleResultUIManager {
  // Together with the registration below the class, this lets the prefab text in the test create
  // the probe by its type name.
  WF_COMPONENT(ResultScreenProbe)
 public:
  void Initialize() override { ++initializes; }
  void SetTextPlayerMoveLength(float length) override { lengths.push_back(length); }
  void ShowResult(bool isNewRecord) override { results.push_back(isNewRecord); }

  // A count is enough for the set-up call; the other two calls keep their arguments in order, so a
  // repeated, lost or altered call shows up in the comparison.
  int initializes = 0;
  std::vector<float> lengths;
  std::vector<bool> results;
};

// The probe has no fields to fill from a prefab, so its description is empty.
void ResultScreenProbe::Describe(ComponentFields<ResultScreenProbe>&) {}
WF_REGISTER_COMPONENT(ResultScreenProbe)

namespace {

TEST(ResultScreenLink, TheUIHandsDistanceAndResultToTheResultScreen) {
  GameDataManager::ResetForTests();
  SettingsStore store("");
  SettingsStore::SetCurrent(&store);
  {
    // This block destroys the world and then the database while the store is still alive and
    // current; only afterwards is the store unset.
    AssetDatabase db("/nonexistent-assets");
    World world(&db);
    world.AddSystem<PointerInput>();
    world.AddSystem<UIEventSystem>(world);
    world.AddSystem<TweenScheduler>();
    std::vector<std::string> errors;
    // The manager's one configured field names the child "Result", and the probe sits on that
    // child. The link under test is therefore made by the prefab, with no call in the test that
    // connects the two.
    auto p = db.AddPrefabFromText("ui", R"({"name": "UI",
        "components": [{"type": "InGameUIManager", "_endlessBattleResultUI": "Result"}],
        "children": [{"name": "Result", "components": [{"type": "ResultScreenProbe"}]}]})",
                                  errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(p);
    GameObject* root = world.Instantiate(*p);
    auto* ui = root->GetComponent<InGameUIManager>();
    auto* probe = world.Find("UI/Result")->GetComponent<ResultScreenProbe>();
    ASSERT_TRUE(ui && probe);

    ui->Initialize();
    ui->Initialize();
    ui->SetTextPlayerMoveLength(12.5f);
    ui->ShowResult(true);
    ui->ShowResult(false);
    // Two calls to the UI's Initialize reach the screen as one.
    EXPECT_EQ(probe->initializes, 1);
    // The screen gets the raw 12.5, not the rounded number of a distance text.
    EXPECT_EQ(probe->lengths, std::vector<float>({12.5f}));
    EXPECT_EQ(probe->results, std::vector<bool>({true, false}));
    world.Clear();
  }
  SettingsStore::SetCurrent(nullptr);
  GameDataManager::ResetForTests();
}

}  // namespace
}  // namespace wf
