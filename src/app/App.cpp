#include "app/App.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/EnemyConfigCheck.h"
#include "app/GameSession.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/scene/Assets.h"
#include "platform/services/ServiceSettings.h"

namespace wf {

namespace {
std::string AssetsRoot(const Options& o) {
  return o.assetsDir.empty() ? std::string(WEBFLING_SOURCE_ASSETS) : o.assetsDir;
}

// --validate-assets: the layer table and the service defaults, then every template and scene.
int ValidateEverything(const std::string& root) {
  int status = 0;
  try {
    Layers::SetTable(LayerTable::FromFile(root + "/layers.json"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = 2;
  }
  std::string servicesFile = root + "/services.json";
  std::ifstream in(servicesFile);
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& e : ServiceSettings::Check(in ? text.str() : "", "services.json")) {
    std::fprintf(stderr, "%s\n", e.c_str());
    status = 2;
  }
  // The scenes a start without --scene opens, in order.
  if (ValidateAssets(root, {"game", "demo"}) != 0) status = 2;
  // Enemy faults only show in templates that build cleanly.
  AssetDatabase db(root);
  if (status == 0 && db.LoadAll().empty()) {
    const std::vector<std::string> faults = CheckEnemyConfiguration(db);
    for (const std::string& e : faults) std::fprintf(stderr, "%s\n", e.c_str());
    if (!faults.empty()) status = 2;
  }
  return status;
}
}  // namespace

// The software GL driver allocates and frees large blocks every frame; with glibc's defaults the
// heap top is handed back to the kernel and taken again each time (half the main thread in the
// kernel). Fixed thresholds keep those pages: a frame there went from about 39 to 24 ms.
void TuneHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

int RunApp(int argc, char** argv) {
  TuneHeap();
  Options options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "webfling: %s\n%s", error.c_str(), Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  if (options.validateAssets) return ValidateEverything(AssetsRoot(options));

  std::string dataDir = options.dataDir.empty() ? DefaultDataDirectory() : options.dataDir;
  std::string movedTo;
  if (options.reset) {
    movedTo = MoveDirectoryAside(dataDir, error);
    if (!error.empty()) {
      std::fprintf(stderr, "webfling: %s\n", error.c_str());
      return 1;
    }
  }
  if (!EnsureDirectory(dataDir, error)) {
    std::fprintf(stderr, "webfling: %s\n", error.c_str());
    return 1;
  }
  Log::OpenFile(dataDir);
  if (options.reset)
    Log::Info(movedTo.empty()
                  ? "--reset: no data folder yet; starting from a fresh one"
                  : "--reset: the old data folder is kept at " + movedTo + "; starting from a fresh one");
  GameSession session(options, dataDir, AssetsRoot(options));
  int status = session.Run();
  Log::CloseFile();
  return status;
}

}  // namespace wf
