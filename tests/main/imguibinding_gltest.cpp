// The binding on a real window under a display: the font atlas as a texture,
// one frame drawn, the mouse latches and the image helpers.

#include <gtest/gtest.h>
#include <imgui.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include "tq/main/imguibinding.h"

namespace tq {
namespace {

class ImGuiBindingGl : public ::testing::Test {
 protected:
  ImGuiBindingGl() : window(sf::VideoMode(320, 240), "imgui") {
    ImGuiBinding::init(window);
    ImGui::GetIO().IniFilename = nullptr;
  }
  ~ImGuiBindingGl() override { ImGuiBinding::shutdown(); }

  static sf::Event Button(sf::Event::EventType type, sf::Mouse::Button button) {
    sf::Event event;
    event.type = type;
    event.mouseButton = {button, 5, 5};
    return event;
  }

  static int CountNonBlack(const sf::Image& image) {
    int count = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) {
        const sf::Color c = image.getPixel(x, y);
        count += (c.r | c.g | c.b) != 0 ? 1 : 0;
      }
    }
    return count;
  }

  sf::RenderWindow window;
};

TEST_F(ImGuiBindingGl, InitUploadsTheFontAtlasAndMapsTheKeys) {
  ImGuiIO& io = ImGui::GetIO();
  const auto* font = static_cast<const sf::Texture*>(io.Fonts->TexID);
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->getSize().x, 0u);
  EXPECT_GT(font->getSize().y, 0u);
  EXPECT_EQ(io.Fonts->TexPixelsRGBA32, nullptr);  // the pixels live on the GPU only
  EXPECT_EQ(io.DisplaySize.x, 320.0f);
  EXPECT_EQ(io.DisplaySize.y, 240.0f);

  EXPECT_EQ(io.KeyMap[ImGuiKey_Tab], 60);
  EXPECT_EQ(io.KeyMap[ImGuiKey_LeftArrow], 71);
  EXPECT_EQ(io.KeyMap[ImGuiKey_DownArrow], 74);
  EXPECT_EQ(io.KeyMap[ImGuiKey_Home], 64);
  EXPECT_EQ(io.KeyMap[ImGuiKey_End], 63);
  EXPECT_EQ(io.KeyMap[ImGuiKey_Delete], 66);
  EXPECT_EQ(io.KeyMap[ImGuiKey_Backspace], 59);
  EXPECT_EQ(io.KeyMap[ImGuiKey_Enter], 58);
  EXPECT_EQ(io.KeyMap[ImGuiKey_Escape], 36);
  EXPECT_EQ(io.KeyMap[ImGuiKey_A], 0);
  EXPECT_EQ(io.KeyMap[ImGuiKey_Z], 25);
  EXPECT_EQ(io.KeyMap[ImGuiKey_PageUp], -1);  // left to ImGui
}

TEST_F(ImGuiBindingGl, OneFrameIsDrawnOnTheWindow) {
  window.clear(sf::Color::Black);
  ImGuiBinding::update();
  ImGui::SetNextWindowPos(ImVec2(10, 10));
  ImGui::SetNextWindowSize(ImVec2(200, 100));
  ImGui::Begin("Debug");
  ImGui::Text("Hello");
  ImGui::End();
  const sf::View before = window.getView();
  ImGuiBinding::renderFrame();
  EXPECT_EQ(window.getView().getCenter(), before.getCenter());

  sf::Texture capture;
  ASSERT_TRUE(capture.create(320, 240));
  capture.update(window);
  const sf::Image image = capture.copyToImage();
  EXPECT_GT(CountNonBlack(image), 1000);
  EXPECT_NE(image.getPixel(100, 60), sf::Color::Black);  // inside the ImGui window
  EXPECT_EQ(image.getPixel(300, 220), sf::Color::Black);  // outside it
}

TEST_F(ImGuiBindingGl, DrawDataGoesToAnyTargetAndEmptyDrawDataDrawsNothing) {
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(320, 240));
  target.clear(sf::Color::Black);

  ImDrawData empty;
  EXPECT_EQ(ImGuiBinding::renderTo(&empty, target), 0);
  EXPECT_EQ(ImGuiBinding::renderTo(nullptr, target), 0);

  ImGuiBinding::update();
  ImGui::SetNextWindowSize(ImVec2(200, 100));  // a window that fits itself stays hidden for its first frame
  ImGui::Begin("Debug");
  ImGui::Text("Hello");
  ImGui::End();
  ImGui::Render();
  EXPECT_GT(ImGuiBinding::renderTo(ImGui::GetDrawData(), target), 0);
  target.display();
  EXPECT_GT(CountNonBlack(target.getTexture().copyToImage()), 100);
}

TEST_F(ImGuiBindingGl, APressReleasedBeforeTheFrameIsNotSeen) {
  ImGuiIO& io = ImGui::GetIO();
  auto frame = [] {
    ImGuiBinding::update();
    ImGui::EndFrame();
  };

  ImGuiBinding::processEvent(Button(sf::Event::MouseButtonPressed, sf::Mouse::Left));
  frame();
  EXPECT_TRUE(io.MouseDown[0]);  // the latch holds a press that is over before the frame
  frame();
  EXPECT_FALSE(io.MouseDown[0]);  // latches are cleared by every frame

  ImGuiBinding::processEvent(Button(sf::Event::MouseButtonPressed, sf::Mouse::Right));
  ImGuiBinding::processEvent(Button(sf::Event::MouseButtonReleased, sf::Mouse::Right));
  ImGuiBinding::processEvent(Button(sf::Event::MouseButtonPressed, sf::Mouse::Middle));
  frame();
  EXPECT_FALSE(io.MouseDown[1]);
  EXPECT_TRUE(io.MouseDown[2]);
}

TEST_F(ImGuiBindingGl, TimeStepsAreNeverZero) {
  for (int i = 0; i < 5; ++i) {
    ImGuiBinding::update();  // back to back
    EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f);
    ImGui::EndFrame();
  }
}

TEST_F(ImGuiBindingGl, ImagesTakeTheirUVsFromTheRectangle) {
  sf::Texture texture;
  ASSERT_TRUE(texture.create(64, 32));
  ImGuiBinding::update();
  ImGui::SetNextWindowSize(ImVec2(200, 100));
  ImGui::Begin("Images");
  ImGuiBinding::image(&texture, {16, 16}, {16, 8, 32, 16});
  EXPECT_FALSE(ImGuiBinding::imageButton(&texture, {16, 16}, {0, 0, 64, 32}, 2, sf::Color::Black, sf::Color::White));
  ImGui::End();
  ImGui::Render();

  // The image's quad carries the texture and the UVs of the rectangle.
  const ImDrawData* data = ImGui::GetDrawData();
  bool found = false;
  for (int n = 0; n < data->CmdListsCount && !found; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    for (const ImDrawCmd& command : list->CmdBuffer) {
      if (command.TextureId != &texture) continue;
      found = true;
      float minU = 1.0f, minV = 1.0f, maxU = 0.0f, maxV = 0.0f;
      for (unsigned i = 0; i < command.ElemCount; ++i) {
        const ImDrawVert& v = list->VtxBuffer[list->IdxBuffer[command.IdxOffset + i]];
        minU = std::min(minU, v.uv.x);
        minV = std::min(minV, v.uv.y);
        maxU = std::max(maxU, v.uv.x);
        maxV = std::max(maxV, v.uv.y);
      }
      EXPECT_FLOAT_EQ(minU, 0.25f);
      EXPECT_FLOAT_EQ(minV, 0.25f);
      EXPECT_FLOAT_EQ(maxU, 0.75f);
      EXPECT_FLOAT_EQ(maxV, 0.75f);
      break;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(ImGuiBindingGl, ShutdownDestroysTheContextAndInitMakesAFreshOne) {
  ImGuiBinding::init(window);  // a second init, as after a failed first window
  EXPECT_NE(ImGui::GetCurrentContext(), nullptr);
  ImGuiBinding::update();
  ImGui::EndFrame();
  ImGuiBinding::shutdown();
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  ImGuiBinding::init(window);
  ImGui::GetIO().IniFilename = nullptr;
}

}  // namespace
}  // namespace tq
