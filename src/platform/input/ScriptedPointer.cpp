/*
 * Reads a pointer script and replays it. Load fetches the text and Parse checks it line by line,
 * using ReadEntry for the fields and its own checks for the order, and builds a script only when
 * no line failed. Poll then walks the entries with a cursor that only moves forward, feeding those
 * that are due into the input queue.
 */
#include "platform/input/ScriptedPointer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/PointerInput.h"
#include "platform/scene/JsonLimits.h"

namespace wf {

using nlohmann::json;

// The recorder writes these words and ReadEntry accepts the same three, so a change here must be
// made there too. A value outside the enum reads as "move".
const char* PointerActionName(PointerAction a) {
  switch (a) {
    case PointerAction::Down:
      return "down";
    case PointerAction::Up:
      return "up";
    case PointerAction::Move:
      break;
  }
  return "move";
}

namespace {

// A time a little short of its line still counts: frame times are sums of float steps.
constexpr double TIME_TOLERANCE = 1e-6;
// A line is one flat object; anything nested is refused before it is walked.
constexpr int MAX_LINE_DEPTH = 4;
// A script is replayed frame by frame: a moment past a day of play would never come.
constexpr uint64_t MAX_FRAME = 24ull * 60 * 60 * 60;
// 86400 seconds, the same day that MAX_FRAME counts as 5184000 frames at 60 per second.
constexpr double MAX_TIME = 24.0 * 60 * 60;
// What an error message quotes of a bad value.
constexpr size_t MAX_QUOTE = 60;

// Invalid UTF-8 is replaced, because dump would otherwise throw while an error message is being
// built. Longer text is cut to 57 bytes plus three dots.
std::string Quote(const json& v) {
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return s.size() > MAX_QUOTE ? s.substr(0, MAX_QUOTE - 3) + "..." : s;
}

// On failure out keeps its old value and error is set.
bool ReadCoordinate(const json& line, const char* key, float& out, std::string& error) {
  auto it = line.find(key);
  if (it == line.end()) {
    error = std::string("missing \"") + key + "\" (screen pixels)";
    return false;
  }
  // A pixel is a float: a double beyond its range would become infinity.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || std::abs(it->get<double>()) > FLT_MAX) {
    error = std::string("\"") + key + "\" must be a number of pixels, got " + Quote(*it);
    return false;
  }
  out = static_cast<float>(it->get<double>());
  return true;
}

// Fills entry from one parsed line, or says what is wrong with it.
bool ReadEntry(const json& line, ScriptedPointer::Entry& entry, std::string& error) {
  if (!line.is_object()) {
    error = "expected a JSON object, got " + Quote(line);
    return false;
  }
  static const char* const known[] = {"t", "frame", "type", "x", "y"};
  for (auto& item : line.items()) {
    const std::string& key = item.key();
    // A misspelt key is reported by its own name, before the checks below could call the intended
    // field missing.
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
        std::end(known)) {
      error = "unknown field \"" + key + "\" (expected t or frame, type, x, y)";
      return false;
    }
  }

  bool hasT = line.contains("t"), hasFrame = line.contains("frame");
  // Equal flags mean both or neither is present; past this point exactly one is.
  if (hasT == hasFrame) {
    error = hasT ? "give either \"t\" or \"frame\", not both"
                 : "missing \"t\" (seconds) or \"frame\" (frame number)";
    return false;
  }
  if (hasT) {
    const json& t = line["t"];
    if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0 || t.get<double>() > MAX_TIME) {
      error = "\"t\" must be a number of seconds from 0 to " + std::to_string(int(MAX_TIME)) + ", got " + Quote(t);
      return false;
    }
    entry.time = t.get<double>();
  } else {
    const json& f = line["frame"];
    // Negative and fractional numbers are not frames.
    if (!f.is_number_unsigned() || f.get<uint64_t>() > MAX_FRAME) {
      error = "\"frame\" must be a whole number from 0 to " + std::to_string(MAX_FRAME) + ", got " + Quote(f);
      return false;
    }
    entry.byFrame = true;
    entry.frame = f.get<uint64_t>();
  }

  auto type = line.find("type");
  if (type == line.end()) {
    error = "missing \"type\" (down, move or up)";
    return false;
  }
  // A type that is not a string is turned into its JSON text, so 5 ends as unknown type "5"
  // instead of throwing in get.
  std::string name = type->is_string() ? type->get<std::string>() : Quote(*type);
  if (name.size() > MAX_QUOTE) name = name.substr(0, MAX_QUOTE - 3) + "...";
  if (name == "down") {
    entry.event.action = PointerAction::Down;
  } else if (name == "move") {
    entry.event.action = PointerAction::Move;
  } else if (name == "up") {
    entry.event.action = PointerAction::Up;
  } else {
    error = "unknown type \"" + name + "\" (expected down, move or up)";
    return false;
  }
  // y is read only when x was good, so the message about x is not overwritten.
  return ReadCoordinate(line, "x", entry.event.x, error) && ReadCoordinate(line, "y", entry.event.y, error);
}

}  // namespace

std::unique_ptr<ScriptedPointer> ScriptedPointer::Load(const std::string& path, std::vector<std::string>& errors) {
  std::error_code ec;
  // On Linux a folder can be opened as a stream and fails only when read, so it is caught here
  // with a clearer message.
  if (std::filesystem::is_directory(path, ec)) {
    errors.push_back(path + ": is a folder, not a pointer script");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot read the pointer script");
    return nullptr;
  }
  std::ostringstream text;
  // For an empty file this sets the fail bit on text, not on in; Parse then gets an empty string
  // and returns a script without entries.
  text << in.rdbuf();
  if (in.bad()) {
    errors.push_back(path + ": cannot read the pointer script");
    return nullptr;
  }
  return Parse(text.str(), path, errors);
}

std::unique_ptr<ScriptedPointer> ScriptedPointer::Parse(std::string_view text, const std::string& fileName,
                                                        std::vector<std::string>& errors) {
  std::vector<Entry> entries;
  // The caller's list may already hold messages, so success is judged by whether it grew.
  size_t errorsBefore = errors.size();
  // The last line of each kind, to keep lines in order (copies: the vector moves).
  std::optional<Entry> lastByFrame, lastByTime;
  int lineNumber = 0;
  size_t pos = 0;
  // With "a\nb" pos goes 0, 2, 4 and the loop ends after two lines. A trailing newline leaves pos
  // equal to the size, which gives one more empty line that is skipped below.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // Blank lines are skipped after being counted, so reported numbers match the file. The \r
    // covers blank lines with Windows line ends.
    if (raw.find_first_not_of(" \t\r") == std::string_view::npos) continue;

    auto fail = [&](const std::string& what) {
      errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + what);
    };
    json line;
    try {
      line = ParseBoundedJson<json>(raw, MAX_LINE_DEPTH);
    } catch (const std::exception& e) {  // bad text, a number no double holds, deep nesting
      fail("not valid JSON: " + JsonErrorText(e));
      continue;
    }
    Entry entry;
    entry.line = lineNumber;
    std::string error;
    if (!ReadEntry(line, entry, error)) {
      fail(error);
      // Parsing goes on after a bad line, so one run reports the bad lines together. A refused
      // line never becomes the one later lines are compared with.
      continue;
    }
    // Out-of-order lines would silently hold back everything after them.
    if (entry.byFrame && lastByFrame && entry.frame < lastByFrame->frame) {
      // Order is checked within each kind only: frame 10, t 0.5, frame 5 fails on the third line
      // against the first. Equal frames or times pass.
      fail("frame " + std::to_string(entry.frame) + " comes after frame " + std::to_string(lastByFrame->frame) +
           " on line " + std::to_string(lastByFrame->line) + ": lines must be in order");
      continue;
    }
    if (!entry.byFrame && lastByTime && entry.time < lastByTime->time) {
      std::ostringstream m;
      m << "time " << entry.time << " comes after time " << lastByTime->time << " on line " << lastByTime->line
        << ": lines must be in order";
      fail(m.str());
      continue;
    }
    (entry.byFrame ? lastByFrame : lastByTime) = entry;
    entries.push_back(entry);
  }
  if (errors.size() != errorsBefore) return nullptr;
  return std::make_unique<ScriptedPointer>(std::move(entries));
}

// Feeds as many entries as are due, so a long frame catches up in one call. PointerInput then
// spreads presses and releases over samples.
void ScriptedPointer::Poll(uint64_t frame, double time, PointerInput& input) {
  while (_next < _entries.size()) {
    const Entry& e = _entries[_next];
    // With the tolerance, t 0.5 is due at time 0.4999995 and does not slip to the next frame.
    bool due = e.byFrame ? frame >= e.frame : time + TIME_TOLERANCE >= e.time;
    if (!due) break;
    input.Feed(e.event);
    ++_next;
  }
}

// Timed lines are left out, so the result is 0 when no line names a frame.
uint64_t ScriptedPointer::lastFrame() const {
  uint64_t f = 0;
  for (auto& e : _entries)
    if (e.byFrame) f = std::max(f, e.frame);
  return f;
}

// Looks at timed lines only, and is 0 when there are none.
double ScriptedPointer::lastTime() const {
  double t = 0;
  for (auto& e : _entries)
    if (!e.byFrame) t = std::max(t, e.time);
  return t;
}

}  // namespace wf
