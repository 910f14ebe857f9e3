#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace wf {

const char* Usage() {
  return "usage: webfling [options]\n"
         "  --headless              run without a window (fixed 1/60 s frames)\n"
         "  --frames N              stop after N frames\n"
         "  --seconds S             stop after S seconds of game time\n"
         "  --window WxH            window size in pixels (default 540x960)\n"
         "  --data-dir DIR          where settings, logs and records are kept\n"
         "  --assets DIR            the assets folder (default: the one built with the game)\n"
         "  --set KEY=VALUE         write a stored value before start (int, float or text)\n"
         "  --seed N                seed for every random draw (default: a new one, logged)\n"
         "  --script FILE           replay timed pointer events (JSON lines)\n"
         "  --record FILE           record the pointer to FILE (JSON lines)\n"
         "  --autoplay              the bot plays\n"
         "  --screenshot PATH       write a PNG of the screen (at the last frame)\n"
         "  --at-frame N            take the screenshot at frame N\n"
         "  --scene NAME            open this scene instead of the game\n"
         "  --dump-state            print a JSON summary on exit\n"
         "  --validate-assets       check every asset and exit (2 on errors)\n"
         "  --help                  show this text\n";
}

namespace {
bool ParseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}
}  // namespace

SettingKind SettingValueKind(const std::string& text, long long& asInt, double& asFloat) {
  long v = 0;
  if (ParseLong(text, v) && v >= INT32_MIN && v <= INT32_MAX) {
    asInt = v;
    return SettingKind::Int;
  }
  if (ParseDouble(text, asFloat)) return SettingKind::Float;
  return SettingKind::String;
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--validate-assets") {
      o.validateAssets = true;
    } else if (a == "--dump-state") {
      o.dumpState = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frames" || a == "--at-frame") {
      long n = 0;
      if (!value(v)) return false;
      if (!ParseLong(v, n) || n < 0) {
        error = a + ": not a frame count: \"" + v + "\"";
        return false;
      }
      (a == "--frames" ? o.frames : o.screenshotFrame) = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      if (!ParseDouble(v, s) || s < 0) {
        error = "--seconds: not a duration: \"" + v + "\"";
        return false;
      }
      o.seconds = s;
    } else if (a == "--seed") {
      long n = 0;
      if (!value(v)) return false;
      if (!ParseLong(v, n) || n < 0 || n > 0xffffffffL) {
        error = "--seed: not a seed: \"" + v + "\"";
        return false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--window") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window: expected WIDTHxHEIGHT, got \"" + v + "\"";
        return false;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--set") {
      if (!value(v)) return false;
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set: expected KEY=VALUE, got \"" + v + "\"";
        return false;
      }
      o.sets.push_back({v.substr(0, eq), v.substr(eq + 1)});
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return false;
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return false;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else {
      error = "unknown flag \"" + a + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace wf
