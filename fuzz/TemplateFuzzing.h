// Shared by the template and stage fuzzers: the shipped assets loaded once, then each input is
// read as one more template file of a folder and built in a scratch world, as the validator does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"

namespace wf::fuzz {

inline AssetDatabase& Shipped() {
  static std::unique_ptr<AssetDatabase> db = [] {
    Log::SetEchoToStderr(false);
    Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json"));
    auto d = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
    d->LoadAll(false);
    return d;
  }();
  return *db;
}

inline int CheckTemplate(const uint8_t* data, size_t size, const std::string& folder) {
  AssetDatabase& db = Shipped();
  std::vector<std::string> errors;
  auto prefab = db.AddPrefabFromText("FuzzInput", std::string(reinterpret_cast<const char*>(data), size), errors,
                                     folder);
  if (prefab && errors.empty()) {
    static World scratch(&db);
    LoadContext ctx(&db, prefab->name());
    BuildTemplate(scratch, *prefab, nullptr, ctx);
    scratch.Clear();
  }
  return 0;
}

}  // namespace wf::fuzz
