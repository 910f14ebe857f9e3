// The asset validator's look at enemies that act: builds every template and reports the
// configuration faults of followers, guns and action owners that play would only log (and of
// stage rules whose stage lacks the enemy they need).
#pragma once
#include <string>
#include <vector>

namespace wf {

class AssetDatabase;

// One line per fault: "<template>: <object path>: <field>: <message>".
std::vector<std::string> CheckEnemyConfiguration(AssetDatabase& db);

}  // namespace wf
