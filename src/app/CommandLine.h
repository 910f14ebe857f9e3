// CommandLine: the flags of `webfling` (see the README), parsed and checked. A bad flag or value
// is an error naming it; the caller prints the usage and exits 2.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wf {

struct SetValue {
  std::string key;
  std::string text;  // as given; typed by SettingValueKind
};

struct Options {
  bool help = false;
  bool headless = false;
  bool gles = false;  // an OpenGL ES 3.0 context instead of desktop GL
  bool validateAssets = false;
  bool dumpState = false;
  bool autoplay = false;
  bool autoplayEndless = false;
  // The bot leaves gunmen alone and lets their bullets fly.
  bool botIgnoreShooters = false;
  bool reset = false;  // move the data folder aside and start from a fresh one
  std::optional<long> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string assetsDir;
  std::vector<SetValue> sets;
  std::optional<uint32_t> seed;
  std::string scriptFile;
  std::string recordFile;
  std::string screenshotPath;
  std::optional<long> screenshotFrame;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string previewsDir;  // --previews: pictures of every stage, then exit
  std::string scene;        // scene to open (default: the game scene, else the demo)
};

// Fills options from argv; on failure returns false with a message naming the flag. A --set of a
// key whose type the game knows must hold a value of that type.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);
const char* Usage();

// How a --set value of a key the game does not know is stored: int when it parses as a 32-bit
// integer, float when it parses as a number a float holds, string otherwise.
enum class SettingKind { Int, Float, String };
SettingKind SettingValueKind(const std::string& text, long long& asInt, double& asFloat);

}  // namespace wf
