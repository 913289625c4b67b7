#include "tq/scene/creditsscene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Utf.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/common/screenrect.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/menu.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/scene/menuscreen.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {

namespace {

constexpr float kForwardSpeed = 9.5f;
constexpr float kBackwardSpeed = -8.5f;
constexpr float kShiftFactor = 8.0f;
constexpr double kStickStepSeconds = 0.1;
constexpr double kStickVerticalStepSeconds = 0.225;
// The pointer has to travel this far before keyboard mode ends.
constexpr int kPointerSlack = 21;

const char* const kAcknowledgement = "Made with the kind support of the Lanternfall Makers' Fund";
const char* const kLibraries =
    "Built with SFML, SDL2, Box2D, Dear ImGui, GLEW, JsonCpp, Boost, libzip and zlib. "
    "Fonts: DejaVu Sans and ProggyTiny.";
const char* const kClosing = "Thank you for playing Velmora!";

// Progress toward the end-of-roll unlock; it outlives every opening of the
// credits so that leaving early does not start it over.
float gUnlockProgress = 0.0f;

// The name lists keep to 16-bit characters outside the surrogate range; the
// rest (emoji and the like) are dropped.
bool FitsSixteenBits(sf::Uint32 c) { return c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF); }

// The continuation bytes a lead byte announces, as SFML's decoder counts them.
std::ptrdiff_t TrailingBytes(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

std::wstring DecodeUtf8(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  auto it = bytes.begin();
  while (it < bytes.end()) {
    // A sequence cut short by the end of the file ends the text.
    if (TrailingBytes(static_cast<unsigned char>(*it)) >= bytes.end() - it) break;
    sf::Uint32 c = 0;
    it = sf::Utf8::decode(it, bytes.end(), c, 0);
    if (FitsSixteenBits(c)) text.push_back(static_cast<wchar_t>(c));
  }
  return text;
}

InputManager* Input() { return gCore != nullptr ? gCore->inputManager : nullptr; }

bool Pressed(bool now, bool before) { return now && !before; }

}  // namespace

const CreditsScene::OpeningRow CreditsScene::sOpeningRows[10] = {
    {"A game by", false},        {"Quib Tallowmere", true},  {"with", false},
    {"Kelbo Fenwright", true},   {"Ysolde Marrick", true},   {"Tamsin Orrowby", true},
    {"Dov Kettleburn", true},    {"Nima Quarrendel", true},  {"and", false},
    {"Arlo Penhallowick", true},
};

std::function<sf::FloatRect(const sf::Text&)> CreditsScene::sTextBounds = [](const sf::Text& text) {
  return text.getGlobalBounds();
};

float CreditsUnlockProgress() { return gUnlockProgress; }
void ResetCreditsUnlockProgressForTests() { gUnlockProgress = 0.0f; }

std::vector<std::wstring> ReadTextLines(const std::string& fileName) {
  std::vector<std::wstring> lines;
  ResourcePackage* package = gCore != nullptr ? gCore->resourcePackage : nullptr;
  if (package == nullptr) return lines;
  const bool wasOpen = package->isArchiveOpen();
  package->openArchive();
  std::string bytes;
  // An archive treats a missing entry as fatal; a missing list is only empty.
  const bool read = package->hasFile(fileName) && package->readFile(fileName, bytes);
  if (!wasOpen) package->closeArchive();
  if (!read || bytes.empty()) return lines;

  const std::wstring text = DecodeUtf8(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

CreditsScene::~CreditsScene() = default;

bool CreditsScene::start() {
  mPause = 0.0f;
  mBackRequested = false;
  mScroll = 0.0f;
  mSpeed = kDefaultSpeed;
  clearLists();
  layout();
  mLogo = sf::Sprite();
  if (sf::Texture* texture = TextureManager::getTexture(GetResourceID(kLogoImage))) {
    mLogo.setTexture(*texture, true);
    const sf::Vector2u size = texture->getSize();
    mLogo.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
  }
  return true;
}

bool CreditsScene::shutdown() {
  clearLists();
  mLogo = sf::Sprite();
  TextureManager::releaseTexture(GetResourceID(kLogoImage));
  return true;
}

void CreditsScene::clearLists() {
  const float left = static_cast<float>(static_cast<int>(gui::GetGuiWindowSize().x) / 16);
  for (NameList* list : {&mThanks, &mTesters, &mCrowdfunders}) {
    list->texts.clear();
    list->bounds = sf::FloatRect(left, 0.0f, 0.0f, 0.0f);
  }
}

void CreditsScene::layout() {
  const unsigned w = gui::GetGuiWindowSize().x;
  mTextScale = w <= 800 ? 1 : w <= 1400 ? 2 : 3;
  mLineSpacing = 12.0f * static_cast<float>(mTextScale);
  buildList("thx.txt", mThanks, 1);
  buildList("testers.txt", mTesters, 3);
  buildList("ks.txt", mCrowdfunders, 3);
}

void CreditsScene::buildList(const std::string& fileName, NameList& list, int columns) {
  ResourcePackage* package = gCore != nullptr ? gCore->resourcePackage : nullptr;
  if (package == nullptr) return;
  const bool wasOpen = package->isArchiveOpen();
  const bool present = package->hasFile(fileName);
  if (!wasOpen) package->closeArchive();
  if (!present) return;

  const int w = static_cast<int>(gui::GetGuiWindowSize().x);
  const float contentWidth = static_cast<float>(w - 2 * (w / 16));
  list.bounds = sf::FloatRect(static_cast<float>(w / 16), 0.0f, 0.0f, 0.0f);
  float y = 0.0f;

  const std::vector<std::wstring> lines = ReadTextLines(fileName);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    sf::Text text = CreateText(lines[i], static_cast<float>(mTextScale)).text;
    text.setFillColor(sf::Color::White);
    text.setOutlineColor(sf::Color::White);
    float x = static_cast<float>(w / 2);
    if (columns > 1) {
      const float column = static_cast<float>(static_cast<int>(i) % columns);
      x = column * (contentWidth / 2.0f) / static_cast<float>(columns - 1) +
          (static_cast<float>(w) / 2.0f - contentWidth / 4.0f);
    }
    const float width = sTextBounds(text).width;
    text.setPosition(std::trunc(x - width / 2.0f), y);
    list.bounds = BoundingScreenRect(list.bounds, sTextBounds(text));
    list.texts.push_back(std::move(text));
    // One name per row, or a row of names per line.
    if (columns == 1 || (i + 1) % static_cast<std::size_t>(columns) == 0) y += mLineSpacing;
  }
  if (columns != 3) return;

  // Long names of neighbouring columns must not run into each other.
  const float gap = 10.0f * static_cast<float>(mTextScale);
  for (std::size_t i = 0; i < list.texts.size(); ++i) {
    sf::Text& text = list.texts[i];
    const sf::FloatRect box = sTextBounds(text);
    if (i % 3 == 0 && i + 1 < list.texts.size()) {
      const float limit = sTextBounds(list.texts[i + 1]).left - gap;
      if (box.left + box.width > limit) text.move(limit - (box.left + box.width), 0.0f);
    } else if (i % 3 == 2 && i >= 5) {
      const sf::FloatRect before = sTextBounds(list.texts[i - 1]);
      const float limit = before.left + before.width + gap;
      if (box.left < limit) text.move(limit - box.left, 0.0f);
    }
  }
}

void CreditsScene::update(float seconds) {
  mPause += seconds;
  if (mPause >= kPauseSeconds || mSpeed != kDefaultSpeed) {
    mPause = kPauseSeconds;
    mScroll = std::max(0.0f, mScroll + mSpeed * seconds);
  }

  mSpeed = kDefaultSpeed;
  InputManager* input = Input();
  if (input == nullptr) return;
  if (input->isKeyDown(input->keyForAction(IA_MOVE_DOWN))) {
    mSpeed = kForwardSpeed;
  } else if (input->isKeyDown(input->keyForAction(IA_MOVE_UP))) {
    mSpeed = kBackwardSpeed;
  }
  if (input->isKeyDown(sf::Keyboard::LShift)) mSpeed *= kShiftFactor;

  if (MenuControllerActive()) {
    const ControllerState& pad = input->mControllerState;
    const auto [x, y] = pad.getStickDirection();
    if (y == -1) {
      mSpeed = kForwardSpeed;
    } else if (y == 1) {
      mSpeed = kBackwardSpeed;
    }
    if (x != 0 || y != 0) {
      const double interval = y != 0 ? kStickVerticalStepSeconds : kStickStepSeconds;
      const double now = gui::Menu::sRepeatClock ? gui::Menu::sRepeatClock() : 0.0;
      if (!mStickRepeating || now - mLastStickStep > interval) {
        mStickRepeating = true;
        mLastStickStep = now;
        rememberPointer();
      }
    }
    bool touched = Pressed(pad.buttons[CB_A], pad.previousButtons[CB_A]);
    for (int d = 0; d < 4; ++d) touched = touched || Pressed(pad.dpad[d], pad.previousDpad[d]);
    const bool back = Pressed(pad.buttons[CB_B], pad.previousButtons[CB_B]) ||
                      Pressed(pad.buttons[CB_START], pad.previousButtons[CB_START]) ||
                      Pressed(pad.buttons[CB_BACK], pad.previousButtons[CB_BACK]);
    if (touched || back) rememberPointer();
    if (back) mBackRequested = true;
    return;
  }

  if (mKeyboardMode && gCore != nullptr) {
    const double dx = gCore->mousePosition.first - mPointerAtKeyboardModeX;
    const double dy = gCore->mousePosition.second - mPointerAtKeyboardModeY;
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) >= kPointerSlack) {
      rememberPointer();
      mKeyboardMode = false;
    }
  }
}

void CreditsScene::handleEvent(const sf::Event& event) {
  if (event.type != sf::Event::KeyPressed) return;
  setKeyboardMode(true);
  rememberPointer();
  InputManager* input = Input();
  if (input != nullptr && input->actionForKeyEvent(event) == IA_MENU) mBackRequested = true;
}

void CreditsScene::onWindowResized(unsigned /*width*/, unsigned /*height*/) {
  clearLists();
  layout();
}

void CreditsScene::onInputDeviceChanged() {
  mKeyboardMode = false;
  if (MenuControllerActive()) rememberPointer();
}

void CreditsScene::setKeyboardMode(bool keyboardMode) {
  mKeyboardMode = keyboardMode;
  if (keyboardMode) rememberPointer();
}

bool CreditsScene::showsMouseCursor() { return MenuScreenShowsCursor(mKeyboardMode); }

void CreditsScene::rememberPointer() {
  if (gCore == nullptr) return;
  mPointerAtKeyboardModeX = gCore->mousePosition.first;
  mPointerAtKeyboardModeY = gCore->mousePosition.second;
}

void CreditsScene::draw(RenderContext& context, int layer) {
  if (layer != 1) return;
  gui::ContextCanvas canvas(context);
  drawRoll(canvas);
}

void CreditsScene::drawRoll(gui::GuiCanvas& canvas) {
  const float d = static_cast<float>(mTextScale);
  const float L = mLineSpacing;
  const sf::Vector2f view = canvas.getViewSize();
  const float cx = view.x / 2.0f;
  const float cy = view.y / 2.0f;
  const float base = -2.0f * L * mScroll;
  const auto label = [&](sf::Vector2f position, sf::Vector2f anchor, const std::string& text, sf::Color colour) {
    return gui::DrawColouredRichText(canvas, position, anchor, d, text, colour, sf::Color::Transparent);
  };

  // The opening block.
  float y = -40.0f * d + base;
  sf::IntRect opening;
  bool first = true;
  for (const OpeningRow& row : sOpeningRows) {
    const sf::Color colour = row.emphasised ? sf::Color(255, 255, 255, 255) : sf::Color(255, 255, 255, 143);
    const sf::IntRect drawn = label({cx, cy + y}, {0.5f, 0.5f}, row.text, colour);
    opening = first ? drawn : BoundingScreenRect(opening, drawn);
    first = false;
    y += L;
  }
  const float openingBottom = static_cast<float>(opening.top + opening.height);

  // The lists start about a screen below the start of the roll.
  float Y = 16.0f * d + openingBottom + std::trunc(view.y - (openingBottom - base));
  drawHeading(canvas, Y + mThanks.bounds.top, "Quib's Special Thanks");
  drawList(canvas, mThanks, {0.0f, Y});
  Y = drawSection(canvas, "Beta Testers", mTesters, mThanks, Y);
  Y = drawSection(canvas, "Crowdfunders", mCrowdfunders, mTesters, Y);
  Y = mCrowdfunders.bounds.height + mCrowdfunders.bounds.top + 2.0f * L + Y;

  sf::IntRect drawn = label({cx, Y}, {0.5f, 0.0f}, kAcknowledgement, sf::Color::White);
  Y = static_cast<float>(drawn.top + drawn.height) + 2.0f * L;

  const float logoHeight = mLogo.getGlobalBounds().height;
  mLogo.setPosition(cx, Y + logoHeight / 2.0f);
  if (mLogo.getTexture() != nullptr) canvas.drawWithShader(mLogo, sf::RenderStates::Default);
  const sf::FloatRect logo = mLogo.getGlobalBounds();
  Y = logo.top + logo.height + 2.0f * L;

  drawn = label({cx, Y}, {0.5f, 0.0f}, kLibraries, sf::Color::White);
  Y = static_cast<float>(drawn.top + drawn.height) + 2.0f * L;
  drawn = label({cx, Y}, {0.5f, 0.0f}, kClosing, sf::Color::White);
  Y = static_cast<float>(drawn.top + drawn.height) + 20.0f * L;

  // The end of the roll is on screen: forward movement stops, and after
  // about a hundred frames the developers join the roster.
  if (Y < static_cast<float>(static_cast<int>(view.y) / 2)) {
    if (mSpeed > 0.0f) mSpeed = 0.0f;
    gUnlockProgress += 0.01f;
    if (gUnlockProgress > 1.0f) {
      gUnlockProgress = 0.0f;
      if (gCore != nullptr) {
        gCore->unlockCharacter(131, false);
        gCore->unlockCharacter(132, false);
      }
    }
  }
}

void CreditsScene::drawHeading(gui::GuiCanvas& canvas, float y, const std::string& text) {
  const float d = static_cast<float>(mTextScale);
  const float cx = canvas.getViewSize().x / 2.0f;
  // Three strokes side by side make the heading bolder.
  for (const float x : {cx, cx + 0.33f * d, cx + d - 0.33f}) {
    gui::DrawTextPanel(canvas, 3, {x, y}, {0.5f, 1.1f}, d, text, sf::Color::White, sf::Color::Transparent);
  }
}

void CreditsScene::drawList(gui::GuiCanvas& canvas, const NameList& list, sf::Vector2f offset) {
  sf::RenderStates states;
  states.transform.translate(offset);
  for (const sf::Text& text : list.texts) canvas.draw(text, states);
}

float CreditsScene::drawSection(gui::GuiCanvas& canvas, const std::string& heading, const NameList& list,
                                const NameList& previous, float y) {
  const float Y = previous.bounds.top + previous.bounds.height + 2.0f * mLineSpacing + y;
  drawHeading(canvas, Y + list.bounds.top, heading);
  drawList(canvas, list, {0.0f, Y});
  return Y;
}

}  // namespace tq
