// Bounded JSON parsing for files from outside: every reader and printer of a parsed document
// recurses, so nesting deeper than a limit is refused while parsing, before anything walks it.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wf {

struct JsonTooDeep : std::runtime_error {
  explicit JsonTooDeep(int limit)
      : std::runtime_error("nested deeper than " + std::to_string(limit) + " levels") {}
};

// Parses text, throwing JsonTooDeep past maxDepth levels of arrays and objects, and the
// library's exceptions otherwise (parse_error for bad text, out_of_range for a number no double
// holds).
template <class Json>
Json ParseBoundedJson(std::string_view text, int maxDepth, bool comments = false) {
  typename Json::parser_callback_t limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, Json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw JsonTooDeep(maxDepth);
    return true;
  };
  return Json::parse(text, limit, true, comments);
}

// A library exception's text without its "[json.exception.x.n] " prefix.
inline std::string JsonErrorText(const std::exception& e) {
  std::string what = e.what();
  if (what.rfind("[json.exception.", 0) == 0)
    if (size_t cut = what.find("] "); cut != std::string::npos) return what.substr(cut + 2);
  return what;
}

}  // namespace wf
