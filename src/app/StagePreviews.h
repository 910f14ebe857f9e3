// StagePreviews: `webfling --previews DIR`. Opens every stage of every bundle in turn as a player
// first meets it (the game scene loaded on that stage, the rig settled on its look-at point),
// writes one PNG per stage and a contact sheet of all of them, and puts the stored values back as
// they were.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wf {

class World;
class Renderer;
class SettingsStore;

class StagePreviews {
 public:
  // Frames a stage runs before its picture: start-up, the rig turning to the stage, bodies settling.
  static constexpr int SETTLE_FRAMES = 45;
  static constexpr int SHEET_COLUMNS = 8;
  static constexpr int THUMB_DIVISOR = 4;  // thumbnails are a quarter of the window

  StagePreviews(World& world, Renderer& renderer, SettingsStore& store, std::string dir);
  // False with a message when a picture cannot be written.
  bool Run(std::string& error);

  struct Shot {
    int bundle = 0, index = 0;
    std::string template_, id, file;
  };
  const std::vector<Shot>& shots() const { return _shots; }

 private:
  bool Take(int bundle, int index, const std::string& templateName, std::string& error);
  bool WriteSheet(std::string& error) const;
  void WriteIndex() const;

  World& _world;
  Renderer& _renderer;
  SettingsStore& _store;
  std::string _dir;
  std::vector<Shot> _shots;
  struct Thumb {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  std::vector<Thumb> _thumbs;
  std::vector<int> _bundleSizes;
};

}  // namespace wf
