// The binding's event handling without a display: an ImGui context of the
// test's own and no window.

#include <gtest/gtest.h>
#include <imgui.h>

#include <SFML/Window/Event.hpp>

#include "tq/main/imguibinding.h"

namespace tq {
namespace {

class ImGuiEvents : public ::testing::Test {
 protected:
  ImGuiEvents() {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
  }
  ~ImGuiEvents() override { ImGui::DestroyContext(); }

  static sf::Event Key(sf::Event::EventType type, sf::Keyboard::Key code, bool control, bool shift, bool alt) {
    sf::Event event;
    event.type = type;
    event.key = {code, alt, control, shift, false};
    return event;
  }
  static sf::Event Text(sf::Uint32 unicode) {
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = unicode;
    return event;
  }
};

TEST_F(ImGuiEvents, TypedCharactersOfTheBasicPlaneOnly) {
  for (const sf::Uint32 c : {sf::Uint32{'a'}, sf::Uint32{0}, sf::Uint32{0xE9}, sf::Uint32{0xFFFF},
                             sf::Uint32{0x10000}, sf::Uint32{0x1F600}}) {
    ImGuiBinding::processEvent(Text(c));
  }
  const ImVector<ImWchar>& queue = ImGui::GetIO().InputQueueCharacters;
  ASSERT_EQ(queue.Size, 3);
  EXPECT_EQ(queue[0], ImWchar('a'));
  EXPECT_EQ(queue[1], ImWchar(0xE9));
  EXPECT_EQ(queue[2], ImWchar(0xFFFF));
}

TEST_F(ImGuiEvents, KeysAndModifiers) {
  ImGuiIO& io = ImGui::GetIO();
  ImGuiBinding::processEvent(Key(sf::Event::KeyPressed, sf::Keyboard::C, true, false, false));
  EXPECT_TRUE(io.KeysDown[sf::Keyboard::C]);
  EXPECT_TRUE(io.KeyCtrl);
  EXPECT_FALSE(io.KeyShift);

  ImGuiBinding::processEvent(Key(sf::Event::KeyReleased, sf::Keyboard::C, false, true, true));
  EXPECT_FALSE(io.KeysDown[sf::Keyboard::C]);
  EXPECT_FALSE(io.KeyCtrl);
  EXPECT_TRUE(io.KeyShift);
  EXPECT_TRUE(io.KeyAlt);

  // The unknown key has no entry; its modifiers still count.
  ImGuiBinding::processEvent(Key(sf::Event::KeyPressed, sf::Keyboard::Unknown, true, false, false));
  EXPECT_TRUE(io.KeyCtrl);
  for (bool down : io.KeysDown) EXPECT_FALSE(down);
}

TEST_F(ImGuiEvents, TheWheelAddsUp) {
  sf::Event event;
  event.type = sf::Event::MouseWheelMoved;
  event.mouseWheel = {2, 0, 0};
  ImGuiBinding::processEvent(event);
  event.mouseWheel = {-3, 0, 0};
  ImGuiBinding::processEvent(event);
  EXPECT_FLOAT_EQ(ImGui::GetIO().MouseWheel, -1.0f);
}

TEST_F(ImGuiEvents, OtherEventsAndExtraButtonsChangeNothing) {
  sf::Event event;
  event.type = sf::Event::MouseButtonPressed;
  event.mouseButton = {sf::Mouse::XButton2, 0, 0};
  ImGuiBinding::processEvent(event);
  event.type = sf::Event::Resized;
  event.size = {10, 10};
  ImGuiBinding::processEvent(event);
  EXPECT_FLOAT_EQ(ImGui::GetIO().MouseWheel, 0.0f);
}

TEST(ImGuiBindingWithoutContext, EventsAndFramesAreIgnored) {
  ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
  sf::Event event;
  event.type = sf::Event::TextEntered;
  event.text.unicode = 'x';
  ImGuiBinding::processEvent(event);
  ImGuiBinding::update();
  ImGuiBinding::renderFrame();
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

TEST_F(ImGuiEvents, ANullTextureDrawsNoImageAndTakesNoPlace) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0;
  int h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.DisplaySize = ImVec2(640, 480);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  ImGui::Begin("test");
  const ImVec2 before = ImGui::GetCursorPos();
  ImGuiBinding::image(nullptr, {32, 32}, {0, 0, 16, 16});
  EXPECT_FALSE(ImGuiBinding::imageButton(nullptr, {32, 32}, {0, 0, 16, 16}, 1, sf::Color::Black, sf::Color::White));
  const ImVec2 after = ImGui::GetCursorPos();
  EXPECT_EQ(before.x, after.x);
  EXPECT_EQ(before.y, after.y);
  ImGui::End();
  ImGui::Render();
  // Draw data without a window to draw on: nothing happens.
  ImGuiBinding::render(ImGui::GetDrawData());
}

}  // namespace
}  // namespace tq
