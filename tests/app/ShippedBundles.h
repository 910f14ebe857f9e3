// The stage bundles the game scene ships with: the template names of each bundle, read from
// assets/scenes/game.json.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wf::test {

// Searches the parsed scene depth first for a key, trying an object's own keys before its nested
// values, then copies the string lists found there into one vector per bundle. The pointer FindKey
// returns points into the document it was given, so that document must outlive it.
inline const nlohmann::json* FindKey(const nlohmann::json& j, const std::string& key) {
  if (j.is_object()) {
    if (auto it = j.find(key); it != j.end()) return &*it;
    for (auto& [k, v] : j.items())
      if (const nlohmann::json* f = FindKey(v, key)) return f;
  } else if (j.is_array()) {
    for (const nlohmann::json& v : j)
      if (const nlohmann::json* f = FindKey(v, key)) return f;
  }
  return nullptr;
}

inline std::vector<std::vector<std::string>> Bundles() {
  std::ifstream in(std::string(WEBFLING_SOURCE_ASSETS) + "/scenes/game.json");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, missing or bad text parses to a discarded value, where FindKey finds
  // nothing, so the result is empty.
  nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false, true);
  std::vector<std::vector<std::string>> bundles;
  if (const nlohmann::json* list = FindKey(scene, "_levelBundleList"))
    for (const nlohmann::json& b : *list) bundles.push_back(b["list"].get<std::vector<std::string>>());
  return bundles;
}

}  // namespace wf::test
