// GlobalExceptionHandler: reports every exception that escapes game code: an error log line and
// a crash report; the game goes on.
#pragma once

namespace wf {

class GlobalExceptionHandler {
 public:
  // Adds the handler to the process-wide unhandled-error event (once per scene load).
  static void Init();
};

}  // namespace wf
