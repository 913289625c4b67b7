// One ImGui frame of the region editor's windows for every tool, drawn
// through the scene's UI layer: "Edit" at the top-left corner, sized to its
// contents, and each tool window directly below it.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <memory>
#include <string>

#include "scene/support/scene_drawing.h"
#include "renderer/support/gltest.h"
#include "scene/support/fake_game.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

constexpr unsigned kWindowWidth = 640;
constexpr unsigned kWindowHeight = 480;

class RegionEditorWindowDrawing : public SceneDrawingTest {
 protected:
  void SetUp() override {
    setUpDrawing(kWindowWidth, kWindowHeight);
    if (HasFatalFailure()) return;

    game = std::make_unique<FakeGame>();
    game->addRegion(RegionType::Town, 1, "First");
    game->addRegion(RegionType::ForestNew, 2, "Second");
    scene = std::make_unique<RegionScene>(game.get());
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    scene->mEditorOn = true;

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(kWindowWidth), static_cast<float>(kWindowHeight));
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  void TearDown() override {
    ImGui::DestroyContext();
    scene.reset();
    game.reset();
    SceneDrawingTest::TearDown();
  }

  // One frame of the UI layer inside an ImGui frame.
  void frame() {
    ImGui::NewFrame();
    {
      RenderContext context(&target, "ui layer");
      scene->drawHud(context);
    }
    ImGui::Render();
  }

  std::unique_ptr<FakeGame> game;
  std::unique_ptr<RegionScene> scene;
};

TEST_F(RegionEditorWindowDrawing, EveryToolDrawsEditAndItsWindowBelowIt) {
  const struct {
    int tool;
    const char* window;  // null: the tool's window is a palette (drawn elsewhere)
  } cases[] = {
      {ET_BLOCKS, nullptr}, {ET_OBJECTS, nullptr},   {ET_MOBS, nullptr},     {ET_ITEMS, nullptr},
      {ET_SOUNDS, nullptr}, {ET_FLUIDS, nullptr},    {ET_TEMPLATES, nullptr}, {ET_ELEMENTS, nullptr},
      {ET_LOOK, nullptr},   {ET_INF, "God Mode Shortcuts"}, {ET_REC, "Recording"}, {ET_MAP, "Regions"},
      {ET_CON, "Panels"},
  };
  for (const auto& c : cases) {
    scene->mEditorTool = c.tool;
    // Windows that fit themselves are measured on their first frame and
    // shown from the second.
    frame();
    frame();
    const ImGuiWindow* edit = ImGui::FindWindowByName("Edit");
    ASSERT_NE(edit, nullptr) << c.tool;
    EXPECT_TRUE(edit->Active) << c.tool;
    EXPECT_EQ(edit->Pos.x, 0.0f);
    EXPECT_EQ(edit->Pos.y, 0.0f);
    EXPECT_GT(edit->Size.x, 0.0f) << c.tool;
    EXPECT_EQ(scene->mEditWindowSize.y, edit->Size.y) << c.tool;
    if (c.window == nullptr) continue;
    const ImGuiWindow* tool = ImGui::FindWindowByName(c.window);
    ASSERT_NE(tool, nullptr) << c.window;
    EXPECT_TRUE(tool->Active) << c.window;
    EXPECT_EQ(tool->Pos.x, 0.0f) << c.window;
    EXPECT_EQ(tool->Pos.y, edit->Size.y) << c.window;
    EXPECT_EQ(tool->Size.x, edit->Size.x) << c.window;
    EXPECT_EQ(tool->Size.y, static_cast<float>(kWindowHeight) - edit->Size.y) << c.window;
  }
}

}  // namespace
}  // namespace tq::test
