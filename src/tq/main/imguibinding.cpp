#include "tq/main/imguibinding.h"

#include <imgui.h>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tq::ImGuiBinding {

namespace {

sf::RenderWindow* sWindow = nullptr;
sf::Texture* sFontTexture = nullptr;
sf::Clock sClock;
// Left, right, middle: set by a press, cleared by a release and by update.
bool sMousePressed[3] = {false, false, false};

// ImGui asserts on a zero time step, which two quick updates could give.
constexpr float kShortestStep = 1.0e-6f;

ImVec2 TextureUV(float x, float y, const sf::Vector2u& textureSize) {
  return {x / static_cast<float>(textureSize.x), y / static_cast<float>(textureSize.y)};
}

ImVec4 ToImColour(const sf::Color& c) {
  return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
          static_cast<float>(c.a) / 255.0f};
}

void WriteKeyMap(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = sf::Keyboard::Tab;
  io.KeyMap[ImGuiKey_LeftArrow] = sf::Keyboard::Left;
  io.KeyMap[ImGuiKey_RightArrow] = sf::Keyboard::Right;
  io.KeyMap[ImGuiKey_UpArrow] = sf::Keyboard::Up;
  io.KeyMap[ImGuiKey_DownArrow] = sf::Keyboard::Down;
  io.KeyMap[ImGuiKey_Home] = sf::Keyboard::Home;
  io.KeyMap[ImGuiKey_End] = sf::Keyboard::End;
  io.KeyMap[ImGuiKey_Delete] = sf::Keyboard::Delete;
  io.KeyMap[ImGuiKey_Backspace] = sf::Keyboard::BackSpace;
  io.KeyMap[ImGuiKey_Enter] = sf::Keyboard::Return;
  io.KeyMap[ImGuiKey_Escape] = sf::Keyboard::Escape;
  io.KeyMap[ImGuiKey_A] = sf::Keyboard::A;
  io.KeyMap[ImGuiKey_C] = sf::Keyboard::C;
  io.KeyMap[ImGuiKey_V] = sf::Keyboard::V;
  io.KeyMap[ImGuiKey_X] = sf::Keyboard::X;
  io.KeyMap[ImGuiKey_Y] = sf::Keyboard::Y;
  io.KeyMap[ImGuiKey_Z] = sf::Keyboard::Z;
}

void UploadFontAtlas(ImGuiIO& io) {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  delete sFontTexture;
  sFontTexture = new sf::Texture();
  if (sFontTexture->create(static_cast<unsigned>(width), static_cast<unsigned>(height))) {
    sFontTexture->update(pixels);
  }
  io.Fonts->SetTexID(static_cast<ImTextureID>(sFontTexture));
  io.Fonts->ClearInputData();
  io.Fonts->ClearTexData();
}

}  // namespace

void init(sf::RenderWindow& window) {
  // A fresh context each time: the font atlas cannot be built twice over.
  if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
  ImGui::CreateContext();

  sWindow = &window;
  ImGuiIO& io = ImGui::GetIO();
  WriteKeyMap(io);

  sClock.restart();
  const sf::Vector2u size = window.getSize();
  io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));

  UploadFontAtlas(io);
  std::fill(std::begin(sMousePressed), std::end(sMousePressed), false);
}

void shutdown() {
  if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
  delete sFontTexture;
  sFontTexture = nullptr;
  sWindow = nullptr;
  std::fill(std::begin(sMousePressed), std::end(sMousePressed), false);
}

void processEvent(const sf::Event& event) {
  if (ImGui::GetCurrentContext() == nullptr) return;
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case sf::Event::TextEntered:
      if (event.text.unicode > 0 && event.text.unicode < 0x10000) io.AddInputCharacter(event.text.unicode);
      break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
      const int code = event.key.code;
      // The unknown key (-1) has no entry.
      if (code >= 0 && code < static_cast<int>(std::size(io.KeysDown))) {
        io.KeysDown[code] = event.type == sf::Event::KeyPressed;
      }
      io.KeyCtrl = event.key.control;
      io.KeyShift = event.key.shift;
      io.KeyAlt = event.key.alt;
      break;
    }
    case sf::Event::MouseWheelMoved:
      io.MouseWheel += static_cast<float>(event.mouseWheel.delta);
      break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
      // Left, right and middle only; the two extra buttons have no latch.
      const int button = event.mouseButton.button;
      if (button >= 0 && button < 3) sMousePressed[button] = event.type == sf::Event::MouseButtonPressed;
      break;
    }
    default:
      break;
  }
}

void update() {
  if (sWindow == nullptr || ImGui::GetCurrentContext() == nullptr) return;
  ImGuiIO& io = ImGui::GetIO();
  const sf::Vector2u size = sWindow->getSize();
  io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
  io.DeltaTime = std::max(sClock.restart().asSeconds(), kShortestStep);

  const sf::Vector2i mouse = sf::Mouse::getPosition(*sWindow);
  io.MousePos = ImVec2(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
  const sf::Mouse::Button buttons[3] = {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle};
  for (int i = 0; i < 3; ++i) {
    io.MouseDown[i] = sMousePressed[i] || sf::Mouse::isButtonPressed(buttons[i]);
    sMousePressed[i] = false;
  }

  ImGui::NewFrame();
}

void renderFrame() {
  if (ImGui::GetCurrentContext() == nullptr) return;
  ImGui::Render();
  render(ImGui::GetDrawData());
}

void render(ImDrawData* drawData) {
  if (drawData == nullptr || drawData->CmdListsCount == 0 || sWindow == nullptr) return;
  renderTo(drawData, *sWindow);
}

int renderTo(ImDrawData* drawData, sf::RenderTarget& target) {
  if (drawData == nullptr || drawData->CmdListsCount == 0) return 0;
  const float framebufferWidth = drawData->DisplaySize.x * drawData->FramebufferScale.x;
  const float framebufferHeight = drawData->DisplaySize.y * drawData->FramebufferScale.y;
  if (framebufferWidth == 0.0f || framebufferHeight == 0.0f) return 0;

  const sf::View previous = target.getView();
  target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, framebufferWidth, framebufferHeight)));

  int drawCalls = 0;
  for (int n = 0; n < drawData->CmdListsCount; ++n) {
    const ImDrawList* list = drawData->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    unsigned indexOffset = 0;
    for (int c = 0; c < list->CmdBuffer.Size; ++c) {
      const ImDrawCmd& command = list->CmdBuffer[c];
      if (command.UserCallback != nullptr) {
        // The reset marker asks a renderer to restore its state; there is no
        // state of ours to restore, and it is no function to call.
        if (command.UserCallback != ImDrawCallback_ResetRenderState) command.UserCallback(list, &command);
      } else {
        const auto* texture = static_cast<const sf::Texture*>(command.GetTexID());
        const sf::Vector2u textureSize = texture ? texture->getSize() : sf::Vector2u(0, 0);
        sf::VertexArray triangles(sf::Triangles, command.ElemCount);
        for (unsigned i = 0; i < command.ElemCount; ++i) {
          const ImDrawVert& v = vertices[indices[indexOffset + i]];
          sf::Vertex& out = triangles[i];
          out.position = {v.pos.x, v.pos.y};
          out.texCoords = {v.uv.x * static_cast<float>(textureSize.x), v.uv.y * static_cast<float>(textureSize.y)};
          out.color = sf::Color(static_cast<std::uint8_t>(v.col), static_cast<std::uint8_t>(v.col >> 8),
                                static_cast<std::uint8_t>(v.col >> 16), static_cast<std::uint8_t>(v.col >> 24));
        }
        sf::RenderStates states;
        states.texture = texture;
        target.draw(triangles, states);
        ++drawCalls;
      }
      indexOffset += command.ElemCount;
    }
  }

  target.setView(previous);
  return drawCalls;
}

void image(const sf::Texture* texture, const sf::Vector2f& size, sf::IntRect textureRect) {
  if (texture == nullptr) return;
  const sf::Vector2u textureSize = texture->getSize();
  const ImVec2 uv0 = TextureUV(static_cast<float>(textureRect.left), static_cast<float>(textureRect.top), textureSize);
  const ImVec2 uv1 = TextureUV(static_cast<float>(textureRect.left + textureRect.width),
                               static_cast<float>(textureRect.top + textureRect.height), textureSize);
  ImGui::Image(static_cast<ImTextureID>(const_cast<sf::Texture*>(texture)), ImVec2(size.x, size.y), uv0, uv1,
               ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
}

bool imageButton(const sf::Texture* texture, const sf::Vector2f& size, sf::IntRect textureRect, int framePadding,
                 const sf::Color& bgColor, const sf::Color& tintColor) {
  if (texture == nullptr) return false;
  const sf::Vector2u textureSize = texture->getSize();
  const sf::FloatRect rect(textureRect);
  const ImVec2 uv0 = TextureUV(rect.left, rect.top, textureSize);
  const ImVec2 uv1 = TextureUV(rect.left + rect.width, rect.top + rect.height, textureSize);
  return ImGui::ImageButton(static_cast<ImTextureID>(const_cast<sf::Texture*>(texture)), ImVec2(size.x, size.y), uv0,
                            uv1, framePadding, ToImColour(bgColor), ToImColour(tintColor));
}

}  // namespace tq::ImGuiBinding
