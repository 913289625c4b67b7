// Each palette window of the region editor drawn in one ImGui frame on a
// real window, with a block icon that has a texture.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/main/imguibinding.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"

namespace tq::test {
namespace {

class EditorPalettesGl : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("brick_wall");
    blocks.fg("stone").wall("brick_wall");
    installWorld();
    window = std::make_unique<sf::RenderWindow>(sf::VideoMode(320, 240), "palettes");
    ImGuiBinding::init(*window);
    ImGui::GetIO().IniFilename = nullptr;
    sf::Image pixels;
    pixels.create(8, 8, sf::Color::Red);
    texture.loadFromImage(pixels);
    scene = std::make_unique<RegionScene>(&game);
  }
  void TearDown() override {
    scene.reset();
    ImGuiBinding::shutdown();
    window.reset();
    PhysicsWorldTest::TearDown();
  }

  // The tool windows begin below "Edit"; a host window stands in for a
  // beginning that draws nothing, and is ended here if the palette did not.
  void drawFrame() {
    ImGuiBinding::update();
    const int depth = ImGui::GetCurrentContext()->CurrentWindowStack.Size;
    ImGui::Begin("host");
    scene->drawEditorPalette();
    if (ImGui::GetCurrentContext()->CurrentWindowStack.Size > depth) ImGui::End();
    ImGuiBinding::renderFrame();
  }

  FakeGame game;
  std::unique_ptr<sf::RenderWindow> window;
  sf::Texture texture;
  std::unique_ptr<RegionScene> scene;
};

TEST_F(EditorPalettesGl, EveryPaletteDrawsInOneFrame) {
  scene->mForegroundPalette = {0, blocks.id("stone")};
  scene->mBackgroundPalette = {0, blocks.wallId("brick_wall")};
  scene->fillBlockPalette();
  for (PaletteEntry& entry : scene->mPalette) {
    if (entry.used && entry.block != 0) entry.icon.setTexture(texture, true);
  }
  scene->mPalette[1].selected = true;
  scene->mKindNames = {"animal", "human_town"};
  scene->mEditorElements.resize(2);
  scene->mEditorElements[1].mKind = EEK_ANCHOR;

  for (int tool = ET_BLOCKS; tool <= ET_CON; ++tool) {
    scene->mEditorTool = tool;
    drawFrame();
    EXPECT_EQ(ImGui::GetCurrentContext()->CurrentWindowStack.Size, 0) << "tool " << tool;
  }
  // The grid's columns were worked out from the window's width.
  EXPECT_GE(scene->mPaletteColumns, 4);
}

TEST_F(EditorPalettesGl, TheObjectsListIsBuiltOnceForTheScene) {
  scene->mEditorTool = ET_OBJECTS;
  drawFrame();
  ASSERT_TRUE(scene->mObjectPaletteEntries.has_value());
  const std::size_t count = scene->mObjectPaletteEntries->size();
  PlantInfo fern;
  fern.id = 1;
  fern.spriteName = "sprite/wo/fern";
  fern.species = "fern";
  gCore->plantManager->plants.push_back(fern);
  drawFrame();
  EXPECT_EQ(scene->mObjectPaletteEntries->size(), count);
  // A new scene (as a new package brings) lists what the tables hold now.
  scene = std::make_unique<RegionScene>(&game);
  scene->mEditorTool = ET_OBJECTS;
  drawFrame();
  EXPECT_EQ(scene->mObjectPaletteEntries->size(), count + 1);
  EXPECT_EQ(scene->mObjectPaletteEntries->back().label, "sprite/wo/fern (plant)");
  gCore->plantManager->plants.clear();
}

}  // namespace
}  // namespace tq::test
