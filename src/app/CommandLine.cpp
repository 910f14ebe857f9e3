/*
 * Turns argv into Options, using CLI11 to split the arguments and stricter parsers of its own to
 * convert them. AddOptions registers a callback per valued flag; during parsing each callback
 * checks its text and writes to Options, or throws through Refuse. ParseCommandLine catches these
 * exceptions together with CLI11's own and reduces them to one message. After a failure Options
 * may be partly filled, so it must not be used.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/StoredKeys.h"

namespace wf {

// Kept by hand apart from AddOptions: a flag registered there is listed here only if its line is
// added too.
const char* Usage() {
  return "usage: webfling [options]\n"
         "  --headless              run without a window (fixed 1/60 s frames)\n"
         "  --frames N              stop after N frames\n"
         "  --seconds S             stop after S seconds of game time\n"
         "  --window WxH            window size in pixels (default 540x960)\n"
         "  --gles                  draw with OpenGL ES 3.0 (as on phones and browsers)\n"
         "  --data-dir DIR          where settings, logs and records are kept\n"
         "  --reset                 move the data folder aside and start from a fresh one\n"
         "  --assets DIR            the assets folder (default: the one built with the game)\n"
         "  --set KEY=VALUE         write a stored value before start (int, float or text;\n"
         "                          a key the game reads must get a value of its type)\n"
         "  --seed N                seed for every random draw (default: a new one, logged)\n"
         "  --script FILE           replay timed pointer events (JSON lines)\n"
         "  --record FILE           record the pointer to FILE (JSON lines)\n"
         "  --autoplay              the bot plays (gunmen and bullets in flight first)\n"
         "  --bot-ignore-shooters   the bot leaves gunmen alone and never catches a bullet\n"
         "  --autoplay-endless      the bot plays the endless runs (the stages between them)\n"
         "  --screenshot PATH       write a PNG of the screen (at the last frame)\n"
         "  --at-frame N            take the screenshot at frame N\n"
         "  --scene NAME            open this scene instead of the game\n"
         "  --previews DIR          write a picture of every stage of every bundle and a contact sheet\n"
         "  --dump-state            print a JSON summary on exit\n"
         "  --validate-assets       check every asset and exit (2 on errors)\n"
         "  --help                  show this text\n";
}

namespace {

// The whole text must be a number: "12" passes, while "12x" leaves end at the x and fails. Empty
// text is refused first, because strtol would leave end on the terminator and look successful.
// errno is cleared since strtol sets it only on failure, such as overflow. On failure out is
// untouched.
bool ParseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// Works like ParseLong, but strtod also accepts "inf" and "nan", so the finite test is what keeps
// those out.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A flag's value refused: CLI11 reports it as "<flag>: <what>".
[[noreturn]] void Refuse(const std::string& flag, const std::string& what) {
  throw CLI::ValidationError(flag, what);
}

// Zero is a valid count; "-1" parses as a number but is refused here.
long FrameCount(const std::string& flag, const std::string& v) {
  long n = 0;
  if (!ParseLong(v, n) || n < 0) Refuse(flag, "not a frame count: \"" + v + "\"");
  return n;
}

// The checks on one --set: the KEY=VALUE shape, and the type of a key the game reads.
SetValue ReadSet(const std::string& v) {
  // Splits at the first '=', so "a=b=c" gives key "a" and text "b=c". "a=" is allowed with empty
  // text, "=5" is not.
  size_t eq = v.find('=');
  if (eq == std::string::npos || eq == 0) Refuse("--set", "expected KEY=VALUE, got \"" + v + "\"");
  SetValue set{v.substr(0, eq), v.substr(eq + 1)};
  StoredType want = StoredTypeOf(set.key);
  long long i = 0;
  double f = 0;
  SettingKind kind = SettingValueKind(set.text, i, f);
  // A float key also takes a whole number, so "3" fits it, but an int key refuses "3.5". It
  // refuses "3000000000" too, which is past 32 bits and therefore classed as Float. Only the kind
  // matters here; i and f are dropped and the text is stored as given.
  bool fits = want == StoredType::Unknown || want == StoredType::String ||
              (want == StoredType::Int && kind == SettingKind::Int) ||
              (want == StoredType::Float && kind != SettingKind::String);
  if (!fits)
    Refuse("--set", "\"" + set.key + "\" holds " + (want == StoredType::Int ? "an int" : "a float") +
                        " (a 32-bit " + (want == StoredType::Int ? "whole number" : "number") + "), got \"" +
                        set.text + "\"");
  return set;
}

// The callbacks hold a reference to o and run during parse, so o must outlive app.
void AddOptions(CLI::App& app, Options& o) {
  auto value = [&app](const char* name, std::function<void(const std::string&)> take) {
    // Given twice, the later value counts.
    app.add_option_function<std::string>(name, std::move(take))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  };
  app.add_flag("--help,-h", o.help);
  app.add_flag("--headless", o.headless);
  app.add_flag("--gles", o.gles);
  app.add_flag("--validate-assets", o.validateAssets);
  app.add_flag("--dump-state", o.dumpState);
  app.add_flag("--autoplay", o.autoplay);
  app.add_flag("--autoplay-endless", o.autoplayEndless);
  app.add_flag("--bot-ignore-shooters", o.botIgnoreShooters);
  app.add_flag("--reset", o.reset);
  value("--frames", [&o](const std::string& v) { o.frames = FrameCount("--frames", v); });
  value("--at-frame", [&o](const std::string& v) { o.screenshotFrame = FrameCount("--at-frame", v); });
  value("--seconds", [&o](const std::string& v) {
    double s = 0;
    // NaN would slip past s < 0, but ParseDouble has already refused it.
    if (!ParseDouble(v, s) || s < 0) Refuse("--seconds", "not a duration: \"" + v + "\"");
    o.seconds = s;
  });
  value("--seed", [&o](const std::string& v) {
    long n = 0;
    // The range is checked before the cast: 4294967296 is refused instead of wrapping to seed 0.
    if (!ParseLong(v, n) || n < 0 || n > 0xffffffffL) Refuse("--seed", "not a seed: \"" + v + "\"");
    o.seed = static_cast<uint32_t>(n);
  });
  value("--window", [&o](const std::string& v) {
    size_t x = v.find('x');
    long w = 0, h = 0;
    // "540x" fails on the empty height and "540x960x2" on the leftover text after 960. Both sides
    // must lie in 64 to 16384 inclusive, which also makes the casts to int lossless.
    if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
        h < 64 || w > 16384 || h > 16384)
      Refuse("--window", "expected WIDTHxHEIGHT, got \"" + v + "\"");
    o.windowWidth = static_cast<int>(w);
    o.windowHeight = static_cast<int>(h);
  });
  // Each --set takes one value, and all of them count, in order.
  app.add_option_function<std::vector<std::string>>("--set",
                                                    [&o](const std::vector<std::string>& all) {
                                                      for (const std::string& v : all)
                                                        o.sets.push_back(ReadSet(v));
                                                    })
      ->allow_extra_args(false);
  value("--data-dir", [&o](const std::string& v) { o.dataDir = v; });
  value("--assets", [&o](const std::string& v) { o.assetsDir = v; });
  value("--script", [&o](const std::string& v) { o.scriptFile = v; });
  value("--record", [&o](const std::string& v) { o.recordFile = v; });
  value("--screenshot", [&o](const std::string& v) { o.screenshotPath = v; });
  value("--scene", [&o](const std::string& v) { o.scene = v; });
  value("--previews", [&o](const std::string& v) { o.previewsDir = v; });
}

}  // namespace

// Int is tried first because every whole number would parse as a float as well. "7" is Int,
// "3000000000" is Float, and both "abc" and "1e300" are String, the latter because it exceeds
// FLT_MAX. asInt is meaningful only for Int and asFloat only for Float; "1e300" still overwrites
// asFloat.
SettingKind SettingValueKind(const std::string& text, long long& asInt, double& asFloat) {
  long v = 0;
  if (ParseLong(text, v) && v >= INT32_MIN && v <= INT32_MAX) {
    asInt = v;
    return SettingKind::Int;
  }
  if (ParseDouble(text, asFloat) && std::abs(asFloat) <= FLT_MAX) return SettingKind::Float;
  return SettingKind::String;
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
  CLI::App app("webfling");
  app.set_help_flag();  // ours: the usage text is the README's
  // Unknown arguments are collected instead of thrown, so that the check after parsing can name
  // them in its own words.
  app.allow_extras(true);
  app.positionals_at_end(false);
  AddOptions(app, o);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ArgumentMismatch& e) {
    // ArgumentMismatch derives from ParseError, so its handler has to come first. The text up to
    // the colon is the flag: a message starting "--frames:" becomes "--frames needs a value".
    std::string what = e.what();
    error = what.substr(0, what.find(':')) + " needs a value";
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  // Stray words without dashes land here too, and only the first leftover is named.
  if (!app.remaining().empty()) {
    error = "unknown flag \"" + app.remaining().front() + "\"";
    return false;
  }
  return true;
}

}  // namespace wf
