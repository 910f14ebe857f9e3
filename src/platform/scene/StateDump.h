// StateDump: the JSON summary `--dump-state` prints, assembled by the app and the systems.
// Keys are dotted paths ("settings.currentStage"); raw values are JSON texts made elsewhere.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace wf {

class StateDump {
 public:
  StateDump();
  ~StateDump();
  void Set(const std::string& path, int64_t v);
  void Set(const std::string& path, double v);
  void Set(const std::string& path, const std::string& v);
  void Set(const std::string& path, const char* v) { Set(path, std::string(v)); }
  void Set(const std::string& path, bool v);
  // Sets one key of the object at path, the key taken literally (it may hold dots).
  void SetKey(const std::string& path, const std::string& key, int64_t v);
  void SetKey(const std::string& path, const std::string& key, double v);
  void SetKey(const std::string& path, const std::string& key, const std::string& v);
  // Parses json as a JSON text and stores it at path; false (and nothing stored) when invalid.
  bool SetRaw(const std::string& path, const std::string& json);
  // Appends a JSON text to the list at path.
  bool Append(const std::string& path, const std::string& json);
  std::string ToString(int indent = -1) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// text as a JSON string literal: quotes and backslashes escaped, control characters as \u00XX.
std::string JsonQuoted(const std::string& text);

}  // namespace wf
