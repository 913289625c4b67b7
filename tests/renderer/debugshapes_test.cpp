// The renderer's debug shapes and frame-dump folders, without a window.
#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>

#include <filesystem>
#include <regex>

#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/main/folders.h"
#include "tq/renderer/renderer.h"

namespace tq {
namespace {

TEST(DebugShapes, AgeByTheirDuration) {
  Renderer r;
  const int forever = r.spawnDebugShape(new sf::RectangleShape, 0.f, 1.0, 2.0);
  const int half = r.spawnDebugShape(new sf::RectangleShape, 0.5f, 3.0, 4.0);
  EXPECT_NE(forever, Renderer::kInvalidDebugShape);
  EXPECT_NE(half, Renderer::kInvalidDebugShape);
  EXPECT_NE(forever, half);

  r.updateDebugShapes(0.25);
  ASSERT_EQ(r.mDebugShapes.size(), 2u);
  r.updateDebugShapes(0.25);
  ASSERT_EQ(r.mDebugShapes.size(), 1u);
  EXPECT_EQ(r.mDebugShapes[0].id, forever);
  for (int i = 0; i < 10; ++i) r.updateDebugShapes(1.0);
  EXPECT_EQ(r.mDebugShapes.size(), 1u);
}

TEST(DebugShapes, TheSameShapeTwiceIsRefused) {
  Renderer r;
  auto* shape = new sf::RectangleShape;
  r.spawnDebugShape(shape, 1.f, 0.0, 0.0);
  test::LogCapture log;
  EXPECT_EQ(r.spawnDebugShape(shape, 1.f, 0.0, 0.0), Renderer::kInvalidDebugShape);
  EXPECT_TRUE(log.contains("spawnDebugShape: Trying to add same shape more than once"));
  EXPECT_EQ(r.mDebugShapes.size(), 1u);

  TQ_EXPECT_FATAL(r.spawnDebugShape(nullptr, 1.f, 0.0, 0.0), "Check failed: (shape != nullptr): ");
  EXPECT_EQ(r.mDebugShapes.size(), 1u);
}

class FrameDumpFolders : public testing::Test {
 protected:
  void SetUp() override {
    detail::ResetFolders();
    SetWorkingDir(folder.path().string());
    SetLaunchMode("portable");
  }
  void TearDown() override { detail::ResetFolders(); }

  test::TempFolder folder;
};

TEST_F(FrameDumpFolders, EachRequestMakesAFreshFolder) {
  Renderer r;
  EXPECT_FALSE(std::filesystem::exists(folder / "debug"));

  test::LogCapture log;
  r.requestFrameDump();
  const std::string first = r.getFrameWritePath();
  r.requestFrameDump();
  const std::string second = r.getFrameWritePath();
  EXPECT_TRUE(r.mDumpFrame);
  EXPECT_NE(first, second);
  EXPECT_TRUE(log.contains("Renderer: setting frame write path to " + second));

  const std::regex name("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}");
  for (const std::string& path : {first, second}) {
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    const std::filesystem::path p(path.substr(0, path.size() - 1));
    EXPECT_TRUE(std::filesystem::is_directory(p)) << path;
    EXPECT_EQ(p.parent_path(), folder / "debug");
    EXPECT_TRUE(std::regex_match(p.filename().string(), name)) << path;
  }
}

}  // namespace
}  // namespace tq
