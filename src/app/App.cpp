#include "app/App.h"

#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/GameSession.h"
#include "platform/log/Log.h"
#include "platform/scene/Assets.h"

namespace wf {

namespace {
std::string AssetsRoot(const Options& o) {
  return o.assetsDir.empty() ? std::string(WEBFLING_SOURCE_ASSETS) : o.assetsDir;
}
}  // namespace

int RunApp(int argc, char** argv) {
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
  if (options.validateAssets) return ValidateAssets(AssetsRoot(options));

  std::string dataDir = options.dataDir.empty() ? DefaultDataDirectory() : options.dataDir;
  if (!EnsureDirectory(dataDir, error)) {
    std::fprintf(stderr, "webfling: %s\n", error.c_str());
    return 1;
  }
  Log::OpenFile(dataDir);
  GameSession session(options, dataDir, AssetsRoot(options));
  int status = session.Run();
  Log::CloseFile();
  return status;
}

}  // namespace wf
