// Helpers for the animation and audio tests: controllers read from text through the real
// asset loader, and a temporary assets folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Assets.h"

namespace wf::test {

// A fresh folder under the system temp directory, removed with the object.
class TempAssets {
 public:
  explicit TempAssets(const std::string& tag) {
    static int counter = 0;
    _root = std::filesystem::temp_directory_path() /
            ("webfling-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    auto p = _root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string root() const { return _root.string(); }
  std::filesystem::path path(const std::string& relative) const { return _root / relative; }

 private:
  std::filesystem::path _root;
};

// Loads one controller file through the asset database: the asset, or null with the errors.
struct LoadedController {
  std::shared_ptr<const AnimatorController> controller;
  std::vector<std::string> errors;
};
inline LoadedController LoadControllerText(const std::string& name, const std::string& json) {
  TempAssets dir("anim");
  dir.Write("anim/" + name + ".json", json);
  AssetDatabase db(dir.root());
  LoadedController out;
  out.errors = db.LoadAll();
  out.controller = db.Find<AnimatorController>(name);
  return out;
}

}  // namespace wf::test
