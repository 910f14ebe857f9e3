/*
 * Makes the pictures by driving the real game: Take stores a bundle and stage number, loads the
 * current scene again, runs it for a while and reads the frame back. Run copies the settings store
 * before the first Take and restores it after the last, even when one fails. Each successful Take
 * adds one Shot and one Thumb, in bundle order. WriteSheet depends on that order, pairing the
 * thumbnails with the bundle sizes Run recorded, and is reached only when no Take failed.
 */
#include "app/StagePreviews.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"

namespace wf {

namespace {
constexpr float FRAME = 1.0f / 60.0f;
constexpr int GAP = 6;  // pixels between thumbnails, and between bundles' rows

// Averages divisor x divisor blocks (top row first, RGBA).
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int w, int h, int divisor, int& tw, int& th) {
  // Rounds down, so pixels left over at the right and bottom edges are dropped: a width of 1082
  // with divisor 4 gives 270 and ignores the last 2 columns.
  tw = w / divisor;
  th = h / divisor;
  std::vector<uint8_t> out(static_cast<size_t>(tw) * th * 4);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x)
      for (int c = 0; c < 4; ++c) {
        // Summed as int because a block overflows a byte: 16 samples of 255 make 4080, which
        // divides back to 255.
        int sum = 0;
        for (int dy = 0; dy < divisor; ++dy)
          for (int dx = 0; dx < divisor; ++dx)
            sum += rgba[(static_cast<size_t>(y * divisor + dy) * w + (x * divisor + dx)) * 4 + c];
        out[(static_cast<size_t>(y) * tw + x) * 4 + c] = static_cast<uint8_t>(sum / (divisor * divisor));
      }
  return out;
}
}  // namespace

StagePreviews::StagePreviews(World& world, Renderer& renderer, SettingsStore& store, std::string dir)
    : _world(world), _renderer(renderer), _store(store), _dir(std::move(dir)) {}

bool StagePreviews::Run(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(_dir, ec);
  if (ec) {
    error = "--previews: cannot make the folder \"" + _dir + "\": " + ec.message();
    return false;
  }
  // Must be taken before the first Take, which overwrites the bundle and stage keys and runs game
  // code that may store more.
  const std::map<std::string, SettingsStore::Value> kept = _store.All();
  StageManager* manager = _world.FindComponent<StageManager>();
  if (!manager) {
    error = "--previews: the scene \"" + _world.sceneName() + "\" has no stage list";
    return false;
  }
  // The names are copied out because Take loads the scene again, and this manager belongs to the
  // scene that gets replaced.
  std::vector<std::vector<std::string>> bundles;
  for (auto& b : manager->levelBundleList()) {
    bundles.emplace_back();
    for (auto& t : b.list) bundles.back().push_back(t.name());
  }
  // A failed stage ends both loops but does not return, so the restore below still runs.
  bool ok = true;
  for (size_t b = 0; b < bundles.size() && ok; ++b) {
    _bundleSizes.push_back(static_cast<int>(bundles[b].size()));
    for (size_t i = 0; i < bundles[b].size() && ok; ++i)
      ok = Take(static_cast<int>(b), static_cast<int>(i), bundles[b][i], error);
  }
  // The player's own progress and flags come back as they were.
  _store.DeleteAll();
  for (auto& [key, value] : kept) {
    // Each value goes back through the setter of its own type, so an int does not return as a
    // float or a string.
    if (auto* v = std::get_if<int32_t>(&value))
      _store.SetInt(key, *v);
    else if (auto* f = std::get_if<float>(&value))
      _store.SetFloat(key, *f);
    else
      _store.SetString(key, std::get<std::string>(value));
  }
  _store.Flush();
  if (!ok) return false;
  if (!WriteSheet(error)) return false;
  WriteIndex();
  Log::Info("previews: " + std::to_string(_shots.size()) + " stages written to " + _dir);
  return true;
}

bool StagePreviews::Take(int bundle, int index, const std::string& templateName, std::string& error) {
  // Both keys have to be stored before the scene loads, since they choose the stage it opens on.
  _store.SetInt("Level_Bundle", bundle);
  _store.SetInt("currentStage", index);
  const std::string scene = _world.sceneName();
  if (!_world.LoadSceneNow(scene)) {
    error = "--previews: cannot open the scene \"" + scene + "\"";
    return false;
  }
  // Only the last settling frame is drawn: it is the picture.
  _renderer.SetDrawing(false);
  // Runs SETTLE_FRAMES - 1 = 44 frames undrawn; the drawn one below is the 45th, 0.75 seconds into
  // the stage.
  for (int f = 0; f + 1 < SETTLE_FRAMES; ++f) _world.Frame(FRAME);
  _renderer.SetDrawing(true);
  _world.Frame(FRAME);
  Shot shot;
  shot.bundle = bundle;
  shot.index = index;
  shot.template_ = templateName;
  // Looked up afresh, because the load above replaced the scene's objects.
  StageManager* manager = _world.FindComponent<StageManager>();
  GameStage* stage = manager ? manager->GetCurrentStage() : nullptr;
  shot.id = stage ? stage->GetStageId() : "none";
  char name[96];
  // The stage number is written from 1: bundle 0, index 4 gives "bundle0_05_" and the template
  // name. A name too long for the buffer is cut short.
  std::snprintf(name, sizeof name, "bundle%d_%02d_%s.png", bundle, index + 1, templateName.c_str());
  shot.file = name;
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = _renderer.ReadPixels(w, h);
  if (pixels.empty()) {
    error = "--previews: nothing was drawn for " + templateName;
    return false;
  }
  if (!PngWriter::Write((std::filesystem::path(_dir) / name).string(), w, h, pixels, error)) return false;
  Thumb t;
  t.rgba = Shrink(pixels, w, h, THUMB_DIVISOR, t.width, t.height);
  _thumbs.push_back(std::move(t));
  _shots.push_back(shot);
  return true;
}

bool StagePreviews::WriteSheet(std::string& error) const {
  if (_thumbs.empty()) return true;
  // The first thumbnail sets the cell size for the whole sheet; the copy loop below clips any
  // larger one to it.
  const int tw = _thumbs[0].width, th = _thumbs[0].height;
  int rows = 0;
  // Rounds up, as each bundle starts on a new row: 10 stages in 8 columns take (10 + 7) / 8 = 2
  // rows.
  for (int n : _bundleSizes) rows += (n + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
  const int width = SHEET_COLUMNS * (tw + GAP) + GAP;
  const int height = rows * (th + GAP) + GAP * static_cast<int>(_bundleSizes.size());
  std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 0);
  // Makes the black background opaque; the buffer starts with alpha 0.
  for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
  int row = 0, k = 0, y0 = GAP;
  for (int n : _bundleSizes) {
    // k runs on across the bundles while i starts again at 0 for each.
    for (int i = 0; i < n; ++i, ++k) {
      const Thumb& t = _thumbs[k];
      int x0 = GAP + (i % SHEET_COLUMNS) * (tw + GAP);
      // With bundles of 10 and 5 stages, the second starts at row 2 with y0 = 12, so its top is 12
      // + 2 * (th + 6).
      int top = y0 + (row + i / SHEET_COLUMNS) * (th + GAP);
      for (int y = 0; y < std::min(th, t.height); ++y)
        for (int x = 0; x < std::min(tw, t.width); ++x)
          for (int c = 0; c < 4; ++c)
            sheet[(static_cast<size_t>(top + y) * width + x0 + x) * 4 + c] =
                t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + c];
    }
    row += (n + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    y0 += GAP;  // a wider gap marks the next bundle
  }
  return PngWriter::Write((std::filesystem::path(_dir) / "contact-sheet.png").string(), width, height, sheet,
                          error);
}

void StagePreviews::WriteIndex() const {
  std::ofstream out(std::filesystem::path(_dir) / "index.txt");
  out << "bundle\tstage\ttemplate\tid\tpicture\n";
  for (const Shot& s : _shots)
    out << s.bundle << "\t" << s.index + 1 << "\t" << s.template_ << "\t" << s.id << "\t" << s.file << "\n";
}

}  // namespace wf
