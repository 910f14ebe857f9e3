// The asset validator's look at enemies that act: builds every template and reports the
// configuration faults of followers, guns, action owners and stage rules that play would only
// log.
#pragma once
#include <string>
#include <vector>

namespace wf {

class AssetDatabase;

// One line per fault: "<template>: <object path>: <field>: <message>".
std::vector<std::string> CheckEnemyConfiguration(AssetDatabase& db);

}  // namespace wf
