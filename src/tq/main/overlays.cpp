#include "tq/main/overlays.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/main/frameloop.h"
#include "tq/main/sceneswitch.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/scene.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {

CursorSprites* gCursorSprites = nullptr;

namespace {

constexpr std::size_t kCursorReserve = 2000;
constexpr double kHintSeconds = 0.5;
constexpr double kBounceSeconds = 0.15;

struct CursorCut {
  int left;
  int top;
  float originX;
  float originY;
};

// Sprite 6 is a copy of sprite 5.
constexpr CursorCut kCursorCuts[CursorSprites::kCount] = {
    {0, 16, 4, 4},  {96, 32, 4, 4}, {16, 32, 7, 7}, {16, 16, 8, 6}, {32, 16, 6, 12},
    {0, 32, 7, 7},  {0, 32, 7, 7},  {32, 32, 6, 7}, {48, 32, 6, 7}, {48, 16, 4, 4},
    {64, 16, 4, 4}, {80, 16, 4, 4}, {96, 16, 4, 4}};

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

sf::Uint8 Alpha(float fraction) { return static_cast<sf::Uint8>(std::lround(Clamp01(fraction) * 255.0f)); }

// The process's hints and frame-rate counter live for the whole run.
ControllerHints& Hints() {
  static ControllerHints hints(&SteadySeconds);
  return hints;
}

FrameRateCounter& FrameRate() {
  static FrameRateCounter counter;
  return counter;
}

bool WindowFocused() { return gCore == nullptr || gCore->windowFocused; }

void DrawCentredLabel(gui::GuiCanvas& canvas, const std::string& text, sf::Vector2f position, float scale) {
  gui::RichLabel label;
  label.mMarkup = text;
  label.mTextColour = sf::Color::White;
  label.setShadowColour(sf::Color::Black);
  label.draw(canvas, position, {0.5f, 0.5f}, scale, sf::Transform::Identity);
}

}  // namespace

// ---- Cursor ----

CursorSprites::CursorSprites() : mTexture(std::make_unique<sf::Texture>()) {
  for (auto& sprite : mSprites) sprite = std::make_unique<sf::Sprite>();
  ResourcePackage* package = gCore ? gCore->resourcePackage : nullptr;
  if (package == nullptr) return;
  const std::string path = "png/cursors.png";
  std::string bytes;
  bytes.reserve(kCursorReserve);
  if (!package->hasFile(path) || !package->readFile(path, bytes) || bytes.empty()) return;
  if (!mTexture->loadFromMemory(bytes.data(), bytes.size())) return;
  for (int i = 0; i < kCount; ++i) {
    const CursorCut& cut = kCursorCuts[i];
    sf::Sprite& sprite = *mSprites[static_cast<std::size_t>(i)];
    sprite.setTexture(*mTexture);
    sprite.setTextureRect({cut.left, cut.top, 16, 16});
    sprite.setOrigin(cut.originX, cut.originY);
  }
  mLoaded = true;
}

CursorSprites::~CursorSprites() = default;

int CursorSpriteIndex(int kind, bool alternate) {
  if (kind == 1) return -1;
  if (alternate) return 2;
  switch (kind) {
    case 2:
    case 3: return 1;
    case 4: return 4;
    case 5: return 3;
    case 6: return 9;
    case 7: return 10;
    case 8: return 5;
    case 9: return 7;
    case 10: return 8;
    case 11: return 6;
    default: return 0;
  }
}

float CursorScale(int kind, bool alternate, unsigned windowHeight) {
  const float base = windowHeight < 1000 ? 2.0f : 3.0f;
  if (!alternate && (kind == 2 || kind == 3)) return base + 0.5f;
  return base;
}

void DrawCursor(RenderContext& context, int x, int y) {
  if (gCursorSprites == nullptr || gCore == nullptr) return;
  if (gCurrentScene != nullptr && !gCurrentScene->showsMouseCursor()) return;
  const int index = CursorSpriteIndex(gCore->cursorKind, gCore->alternateCursor);
  if (index < 0) return;
  const unsigned height = gCore->getWindowSize().second;
  const float scale = CursorScale(gCore->cursorKind, gCore->alternateCursor, height);
  sf::Sprite& sprite = gCursorSprites->sprite(index);
  sprite.setColor(sf::Color::White);
  sprite.setScale(scale, scale);
  sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
  context.draw(sprite, sf::RenderStates::Default);
}

// ---- Notifications ----

float NotificationFade(float age) { return 1.0f - Clamp01((age - 7.2f) / 0.8f); }

float NotificationSizeFactor(float age) {
  const float p = Clamp01((age - 0.008f) / 0.8f);
  float g = 0.0f;
  if (p <= 0.1f) {
    g = p / 0.1f;
  } else if (p <= 0.2f) {
    g = 1.0f - (p - 0.1f) / 0.1f;
  }
  return 1.0f + 0.05f * g * (2.0f - g);
}

void DrawNotifications(RenderContext& context) {
  if (gCore == nullptr) return;
  const std::vector<Notification> lines = gCore->getNotifications();
  if (lines.empty()) return;
  gui::ContextCanvas canvas(context);
  const sf::Vector2f view = context.getViewSize();
  const float m = std::max(gui::GetOverlayScale(), 1.0f);
  const float margin = 4.0f * m;
  const float gap = 4.0f * m;
  float bottom = view.y - margin;
  // Newest first, upwards from the bottom-left corner.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const float fade = NotificationFade(it->age);
    gui::RichLabel label;
    label.mMarkup = it->text;
    label.mScale = std::max(m, 0.01f);
    label.mTextColour = sf::Color(255, 255, 255, Alpha(fade));
    label.setShadowColour(sf::Color(10, 45, 55, Alpha(fade)));
    label.mSpacing = 2.0f;
    const sf::Vector2f position(margin, bottom);
    const sf::IntRect bounds = label.getBounds(position, {0.0f, 1.0f});
    const float size = NotificationSizeFactor(it->age);
    sf::Transform transform;
    transform.scale(size, size, static_cast<float>(bounds.left) + static_cast<float>(bounds.width) / 2.0f,
                    static_cast<float>(bounds.top) + static_cast<float>(bounds.height) / 2.0f);
    label.draw(canvas, position, {0.0f, 1.0f}, 1.0f, transform);
    bottom = static_cast<float>(bounds.top) - gap;
  }
}

// ---- Saving and loading ----

void DrawSavingIndicator(RenderContext& context) {
  if (gCore == nullptr) return;
  const bool saving = gCore->savingIndicatorTime > 0.0f;
  const bool loading = gCore->loadingIndicatorTime > 0.0f;
  if (!saving && !loading) return;
  gui::ContextCanvas canvas(context);
  const sf::Vector2f view = context.getViewSize();
  const float scale = std::max(gui::GetOverlayScale(), 1.0f);
  if (saving) {
    DrawCentredLabel(canvas, "Saving...", {view.x * 0.5f, view.y * 0.25f}, scale);
  } else {
    DrawCentredLabel(canvas, "Loading...", {view.x * 0.5f, view.y * 0.5f}, scale);
  }
}

// ---- Frame rate ----

int FrameRateCounter::add(float seconds) {
  if (mCount < 30) {
    mRing[(mStart + mCount) % 30] = seconds;
    ++mCount;
  } else {
    mRing[mStart] = seconds;
    mStart = (mStart + 1) % 30;
  }
  float sum = 0.0f;
  for (int i = 0; i < mCount; ++i) sum += mRing[i];
  const float mean = sum / static_cast<float>(mCount);

  mSum += seconds;
  if (++mFrames >= 60) {
    mShown = mSum / 60.0f;
    mSum = 0.0f;
    mFrames = 0;
  }
  return mean > 0.0f ? static_cast<int>(1.0f / mean) : 0;
}

float FrameRateCounter::shownMilliseconds() const { return std::clamp(mShown * 1000.0f, 0.0f, 999.0f); }

void DrawFrameRate(RenderContext& context) {
  FrameRateCounter& counter = FrameRate();
  const int fps = counter.add(gFrameSeconds);
  gui::ContextCanvas canvas(context);
  const sf::Color box(0, 0, 0, 196);
  gui::DrawTextPanel(canvas, 0, {5.0f, 10.0f}, {0.0f, 0.0f}, 2.0f, "FPS: " + std::to_string(fps), sf::Color::White,
                     box);
  char cpu[32];
  std::snprintf(cpu, sizeof cpu, "CPU %.2f ms", static_cast<double>(counter.shownMilliseconds()));
  gui::DrawTextPanel(canvas, 0, {5.0f, 40.0f}, {0.0f, 0.0f}, 2.0f, cpu, sf::Color::White, box);
}

// ---- Controller hint ----

ControllerHints::ControllerHints(std::function<double()> now) : mNow(std::move(now)) {}

bool ControllerHints::update(bool controllerTouched, bool keyIgnored) {
  const double now = mNow();
  bool cameUp = false;
  if (controllerTouched && !mControllerUsed) {
    if (!mControllerShown) {
      mBounceStart = now;
      cameUp = true;
    }
    mControllerShown = true;
    mControllerUsed = true;
    mHintStart = now;
  }
  if (keyIgnored && !mKeyUsed) {
    if (!mKeyShown) mBounceStart = now;
    mKeyShown = true;
    mKeyUsed = true;
    mHintStart = now;
  }
  if (now - mHintStart > kHintSeconds) {
    mControllerShown = false;
    mKeyShown = false;
  }
  return cameUp;
}

double ControllerHints::bounceSeconds() const { return mNow() - mBounceStart; }

void DrawControllerHint(RenderContext& context) {
  if (!WindowFocused() || gCore == nullptr) return;
  ControllerHints& hints = Hints();
  bool touched = false;
  if (InputManager* input = gCore->inputManager) {
    touched = input->mControllerTouched;
    input->mControllerTouched = false;
  }
  const bool keyIgnored = gKeyIgnoredInControllerMode;
  // The flag is cleared when it brings the hint up, as the hint is shown
  // once a run.
  if (keyIgnored && !hints.keyHintUsed()) gKeyIgnoredInControllerMode = false;
  if (hints.update(touched, keyIgnored)) {
    if (gCore->soundManager != nullptr) gCore->soundManager->playSound(kControllerSoundEffect, 0.0, 0.0);
  }

  const bool controller = hints.controllerHintShown() && !hints.keyHintShown();
  const bool key = hints.keyHintShown() && !hints.controllerHintShown();
  if (!controller && !key) return;

  const float t = static_cast<float>(std::clamp(hints.bounceSeconds(), 0.0, 1.0));
  const float offset =
      t < kBounceSeconds ? std::sin(t * 3.14159265f / static_cast<float>(kBounceSeconds)) * 8.0f : 0.0f;
  gui::RichString text;
  text.appendText("Press ");
  if (controller) {
    text.appendImage("png/gui/button_a");
  } else {
    const int keyCode = gCore->inputManager ? gCore->inputManager->keyForAction(IA_MENU) : -1;
    text.appendKey(KeyCapName(keyCode));
  }
  const sf::Color colour = t < kBounceSeconds ? sf::Color::White : sf::Color(255, 255, 255, 196);
  gui::ContextCanvas canvas(context);
  const sf::Vector2f view = context.getViewSize();
  gui::DrawColouredRichText(canvas, {view.x * 0.5f, view.y - 8.0f - std::round(offset)}, {0.5f, 1.0f},
                            gui::GetOverlayScale(), text.toMarkup(), colour, sf::Color::Transparent);
}

}  // namespace tq
