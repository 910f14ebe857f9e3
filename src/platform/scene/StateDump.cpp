/*
 * Builds a JSON tree in memory and prints it as text. The setters parse any JSON text first, then
 * ask Impl::At for the slot at a dotted path, which it creates if absent, and overwrite or extend
 * that slot. A later write replaces an earlier value of another shape, so call order matters.
 */
#include "platform/scene/StateDump.h"

#include <nlohmann/json.hpp>

namespace wf {

struct StateDump::Impl {
  nlohmann::json root = nlohmann::json::object();
  // For "a.b" the first pass steps into root["a"] and sets start to 2; the second returns
  // root["a"]["b"].
  nlohmann::json& At(const std::string& path) {
    nlohmann::json* cur = &root;
    size_t start = 0;
    while (true) {
      size_t dot = path.find('.', start);
      std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      // A scalar or list in the way is dropped, since indexing it by a string key would throw.
      if (!cur->is_object()) *cur = nlohmann::json::object();
      cur = &(*cur)[key];
      if (dot == std::string::npos) return *cur;
      start = dot + 1;
    }
  }
};

StateDump::StateDump() : _impl(std::make_unique<Impl>()) {}
StateDump::~StateDump() = default;
void StateDump::Set(const std::string& path, int64_t v) { _impl->At(path) = v; }
void StateDump::Set(const std::string& path, double v) { _impl->At(path) = v; }
void StateDump::Set(const std::string& path, const std::string& v) { _impl->At(path) = v; }
void StateDump::Set(const std::string& path, bool v) { _impl->At(path) = v; }

void StateDump::SetKey(const std::string& path, const std::string& key, int64_t v) {
  auto& o = _impl->At(path);
  if (!o.is_object()) o = nlohmann::json::object();
  o[key] = v;
}
void StateDump::SetKey(const std::string& path, const std::string& key, double v) {
  auto& o = _impl->At(path);
  if (!o.is_object()) o = nlohmann::json::object();
  o[key] = v;
}
void StateDump::SetKey(const std::string& path, const std::string& key, const std::string& v) {
  auto& o = _impl->At(path);
  if (!o.is_object()) o = nlohmann::json::object();
  o[key] = v;
}

bool StateDump::SetRaw(const std::string& path, const std::string& json) {
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return false;
  _impl->At(path) = std::move(parsed);
  return true;
}

bool StateDump::Append(const std::string& path, const std::string& json) {
  // Parsed before At creates path entries, so invalid text leaves the tree unchanged.
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return false;
  auto& list = _impl->At(path);
  if (!list.is_array()) list = nlohmann::json::array();
  list.push_back(std::move(parsed));
  return true;
}

std::string StateDump::ToString(int indent) const {
  // Invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return _impl->root.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonQuoted(const std::string& text) {
  static const char* HEX = "0123456789abcdef";
  std::string out = "\"";
  // Unsigned, because UTF-8 bytes from 0x80 up could otherwise be negative and pass the control
  // character test.
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      out += "\\u00";
      // A newline, 0x0A, gives the digits 0 and a.
      out += HEX[ch >> 4];
      out += HEX[ch & 15];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

}  // namespace wf
