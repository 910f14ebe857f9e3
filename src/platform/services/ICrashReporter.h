// ICrashReporter: the crash-reporting service: errors the game caught and went on after
// (non-fatal), and the one that ends the process (fatal), each with its type, message and where.
#pragma once
#include <string>

namespace wf {

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  // Records an error the game survived.
  virtual void RecordNonFatal(const std::string& type, const std::string& message, const std::string& where) = 0;
  // Records the error that ends the process; written before it returns.
  virtual void RecordFatal(const std::string& type, const std::string& message, const std::string& where) = 0;
};

}  // namespace wf
