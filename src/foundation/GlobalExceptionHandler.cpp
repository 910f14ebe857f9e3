#include "foundation/GlobalExceptionHandler.h"

#include "foundation/GameMainManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"

namespace wf {

void GlobalExceptionHandler::Init() {
  // Init runs at every scene load; one handler is enough: more would log and report each error
  // once per load so far.
  static bool installed = false;
  if (installed) return;
  installed = true;
  UnhandledErrors().Add([](const std::string& message, const std::string& where) {
    Log::Error("Unhandled Exception: " + message);
    // Reported through the services of the game scene's world, when there is one.
    GameMainManager* main = GameMainManager::instance();
    if (Services* s = main ? main->world().GetSystem<Services>() : nullptr)
      s->crashReporter().RecordNonFatal("UnhandledException", message, where);
  });
}

}  // namespace wf
