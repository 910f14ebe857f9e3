// The window's context fallback: when no desktop core context can be had, the window opens on
// OpenGL ES 3.0, says so in the log, and the renderer runs on it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

TEST(WindowContext, NoCoreContextFallsBackToEsAndSaysSo) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("window_context_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(Log::OpenFile(dir.string()));
  Window window;
  Window::Options o;
  o.hidden = true;
  o.vsync = false;
  o.refuseCore = true;
  const bool opened = window.Open(o);
  Log::CloseFile();
  std::ifstream in(dir / "log.txt");
  std::stringstream log;
  log << in.rdbuf();
  std::filesystem::remove_all(dir);
  if (!opened) GTEST_SKIP() << "no ES context here either: " << window.error();

  EXPECT_TRUE(window.gles());
  EXPECT_NE(log.str().find("no OpenGL 3.3 core context (refused on purpose): trying OpenGL ES 3.0"),
            std::string::npos)
      << log.str();
  World world;
  Renderer& renderer = world.AddSystem<Renderer>(window);
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  EXPECT_TRUE(renderer.gles());
}

}  // namespace
}  // namespace wf
