// The floating texts over the world: speech, notices and damage numbers.
// They live in a fixed ring inside the renderer, are aged by its update and
// drawn after the world by its UI drawing.

#include <algorithm>
#include <utility>
#include <array>
#include <cmath>

#include <SFML/Graphics/RenderStates.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

const sf::Color kSpeechText(68, 48, 47, 255);
const sf::Color kSpeechBubble(229, 226, 205, 255);
const sf::Color kLabelBubble(255, 255, 255, 128);
const sf::Color kDamageBubble(186, 85, 85, 255);
const sf::Color kHealBubble(0, 157, 35, 255);
const sf::Color kZeroBubble(162, 162, 162, 255);

float GuiZoom() {
  const float zoom = gCore != nullptr && gCore->guiSettings != nullptr ? gCore->guiSettings->zoom
                                                                       : gui::GuiSettings::kDefaultZoom;
  return std::max(zoom, 1.0f);
}

float CurrentSize() { return Renderer::textPopupSize(gui::GetGuiWindowSize(), GuiZoom()); }

// The C generator's value in 0..~1 (over 32766, so it may pass 1 a little).
float Jitter() { return static_cast<float>(CRand()) / 32766.0f; }

// The ease of the speech and label kinds: grow in, settle, shrink out.
float EaseInOut(float e, float duration, float settle, float shrink) {
  if (e <= 0.125f) {
    const float a = 8.0f * e;
    return 1.0f - (a - 2.0f) * a * settle;
  }
  if (e > duration - 0.125f) {
    const float d = 1.0f - (duration - e) * 8.0f;
    return 1.0f - d * d * shrink;
  }
  const float a = std::min(std::max(e - 0.125f, 0.0f), 0.125f) * 8.0f + 1.0f;
  return 1.0f - (a - 2.0f) * a * settle;
}

bool InGroup(int group, int kind) {
  switch (group) {
    case 0: return kind == 0 || kind == 2 || kind == 3 || kind == 4;
    case 1: return kind == 1;
    default: return kind == 5 || kind == 6 || kind == 7;
  }
}

}  // namespace

float Renderer::textPopupSize(sf::Vector2u windowSize, float guiZoom) {
  return std::max(gui::ComputeGuiScale(windowSize, guiZoom) - 1.5f, 2.0f);
}

float Renderer::textPopupAnimationScale(int kind, float elapsed, float duration) {
  const float e = elapsed;
  switch (kind) {
    case 1: return EaseInOut(e, duration, 0.125f, 0.25f);
    case 2:
    case 3:
    case 4: return EaseInOut(e, duration, 0.03125f, 0.125f);
    case 5:
    case 6:
    case 7: {
      float a = 0.0f;
      if (e <= 0.03125f) {
        a = 32.0f * e;
      } else if (e <= 0.28125f) {
        return 1.125f;
      } else {
        a = std::min(std::max(e - 0.28125f, 0.0f), 0.125f) * 8.0f + 1.0f;
      }
      return 1.0f - (a - 2.0f) * a * 0.125f;
    }
    default: return 1.0f;
  }
}

double Renderer::textPopupRiseFraction(double t) {
  const double r = std::sqrt(t) - 1.0;
  const float g = static_cast<float>(r * r * r + 1.0);
  return g <= 0.8f ? g : 1.0;
}

int Renderer::textPopupStackShift(const sf::IntRect& bounds, const sf::IntRect* placed, int placedCount) {
  // Moving up by whole steps of half the height, up to 100 times, until no
  // placed box overlaps. Each placed box blocks one run of steps, so the
  // first free step comes from those runs instead of retesting every box at
  // every step (a tall stack at one point would take 100 x n tests a text).
  constexpr int kMaxSteps = 100;
  const int step = bounds.height / 2;
  if (step <= 0 || bounds.width <= 0) return 0;  // never overlaps, or never moves
  struct Run {
    int first;
    int last;
  };
  std::array<Run, kTextPopupCount> runs;
  int runCount = 0;
  const auto floorDiv = [](int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); };
  const int right = bounds.left + bounds.width;
  const int bottom = bounds.top + bounds.height;
  for (int i = 0; i < placedCount && runCount < kTextPopupCount; ++i) {
    const sf::IntRect& p = placed[i];
    if (p.width <= 0 || p.height <= 0) continue;
    if (std::max(bounds.left, p.left) >= std::min(right, p.left + p.width)) continue;
    // Moved up by k steps the boxes overlap while
    // top - k step < p.bottom and p.top < bottom - k step.
    const int first = floorDiv(bounds.top - (p.top + p.height), step) + 1;
    const int last = -floorDiv(-(bottom - p.top), step) - 1;  // ceil(...) - 1
    if (last < 0 || first > last || first >= kMaxSteps) continue;
    runs[static_cast<std::size_t>(runCount++)] = Run{std::max(first, 0), last};
  }
  std::sort(runs.begin(), runs.begin() + runCount, [](const Run& a, const Run& b) { return a.first < b.first; });
  int k = 0;
  for (int i = 0; i < runCount && runs[static_cast<std::size_t>(i)].first <= k; ++i) {
    k = std::max(k, runs[static_cast<std::size_t>(i)].last + 1);
  }
  return -std::min(k, kMaxSteps) * step;
}

bool Renderer::fitTextPopup(sf::IntRect& bounds, sf::Vector2f viewSize, bool pullIn) {
  const float left = static_cast<float>(bounds.left);
  const float top = static_cast<float>(bounds.top);
  const float width = static_cast<float>(bounds.width);
  const float height = static_cast<float>(bounds.height);
  if (left < -width || left > viewSize.x + width || top < -height || top > viewSize.y + height) return false;
  if (!pullIn) return true;
  if (left < 0.0f) {
    bounds.left = 0;
  } else if (left + width > viewSize.x) {
    bounds.left -= static_cast<int>(left + width - viewSize.x);
  }
  return true;
}

void Renderer::clearTextPopups() {
  for (TextPopup& popup : mTextPopups) popup = TextPopup();
}

int Renderer::addTextPopup(const TextPopupRequest& request) {
  Entity* owner = FindLiveEntity(request.owner);
  if (request.owner != InvalidID && owner == nullptr) return -1;

  int index = -1;
  for (int i = 0; i < kTextPopupCount; ++i) {
    if (!mTextPopups[static_cast<std::size_t>(i)].active) {
      index = i;
      break;
    }
  }
  if (index < 0) return -1;

  TextPopup& p = mTextPopups[static_cast<std::size_t>(index)];
  p = TextPopup();
  p.randomId = RandSeed();
  p.kind = request.kind;
  p.active = true;
  p.elapsed = 0.0f;
  p.duration = request.duration;
  p.owner = request.owner;
  p.anchor = owner != nullptr ? sf::Vector2<double>(static_cast<float>(owner->position.x),
                                                    static_cast<float>(owner->position.y))
                              : sf::Vector2<double>(0.0, 0.0);
  p.position = request.position;
  p.startY = request.position.y;
  p.rise = request.rise;
  p.text = request.text;
  p.textColour = request.textColour;
  p.bubble = request.bubble;
  p.bubbleScale = request.bubbleScale;
  p.bubbleColour = request.bubbleColour;
  p.values[0] = request.values[0];
  p.values[1] = request.values[1];
  mTextPopupHead = index;

  const float s = CurrentSize();
  p.outlineColour = p.bubble ? sf::Color::Transparent : p.bubbleColour;
  gui::RichLabel& label = p.label;
  label.mMarkup = p.text.str();
  label.mTextColour = p.textColour;
  label.setShadowColour(p.outlineColour);
  label.mScale = s <= 0.0f ? 0.01f : s;
  // Speech and reactions use a slightly smaller type (48 against 50).
  if (p.kind == 2 || p.kind == 3) label.mScale *= 48.0f / 50.0f;
  label.mWrapWidth = 0;  // one line
  // The texts place themselves; the animation scale grows the text too.
  label.mClampToTarget = false;
  label.mScaleContent = true;
  if (p.kind == 1) {
    label.mSpacing = 1.5f;
    const float zoom = gCore != nullptr && gCore->camera != nullptr ? gCore->camera->getZoom() * 0.5f : 0.5f;
    label.mScale = zoom <= 0.0f ? 0.01f : zoom;
  }
  label.mDirty = true;
  return index;
}

namespace {

// A request of one of the kinds the add operations make.
Renderer::TextPopupRequest KindRequest(std::string text, int kind, double x, double y, EntityID owner, float rise,
                                       float duration, sf::Color textColour, sf::Color bubbleColour,
                                       bool bubble = false) {
  Renderer::TextPopupRequest r;
  r.text = std::move(text);
  r.kind = kind;
  r.position = {x, y};
  r.owner = owner;
  r.rise = rise;
  r.duration = duration;
  r.textColour = textColour;
  r.bubbleColour = bubbleColour;
  r.bubble = bubble;
  return r;
}

}  // namespace

int Renderer::addSpeechText(const char* text, double x, double y, EntityID owner, float duration) {
  return addTextPopup(KindRequest(text != nullptr ? text : "", 2, x, y, owner, 0.2f, duration, kSpeechText,
                                  kSpeechBubble));
}

int Renderer::addSpeechText(const std::string& text, double x, double y, EntityID owner, float duration) {
  return addSpeechText(text.c_str(), x, y, owner, duration);
}

int Renderer::addReactionText(const std::string& text, double x, double y, EntityID owner) {
  return addTextPopup(KindRequest(text, 3, x, y, owner, 0.3f, 1.0f, kSpeechText, kSpeechBubble));
}

int Renderer::addNoticeText(const std::string& text, double x, double y, EntityID owner) {
  return addTextPopup(KindRequest(text, 4, x, y, owner, 0.2f, 2.5f, kSpeechText, kSpeechBubble));
}

int Renderer::addLabelText(const std::string& text, double x, double y, EntityID owner) {
  return addTextPopup(KindRequest(text, 4, x, y, owner, 0.1f, 1.0f, sf::Color::Black, kLabelBubble));
}

int Renderer::addDamageNumber(float amount, EntityID owner, double x, double y) {
  // The vertical jitter is drawn first.
  const float r2 = Jitter();
  const float r1 = Jitter();
  TextPopupRequest r = KindRequest(FormatDamageNumber(amount), 6, x + r1 * 0.4 - 0.2, y + r2 * 0.2, owner, 0.3f,
                                   0.5f, sf::Color::White, kDamageBubble, true);
  r.bubbleScale = std::clamp(amount * 0.25f, 0.0f, 1.0f);
  return addTextPopup(r);
}

int Renderer::addHealNumber(const std::string& text, EntityID owner, double x, double y) {
  const float r2 = Jitter();
  const float r1 = Jitter();
  return addTextPopup(KindRequest(text, 7, x + r1 * 0.4 - 0.2, y + r2 * 0.2, owner, 0.3f, 0.5f, sf::Color::White,
                                  kHealBubble, true));
}

int Renderer::addZeroNumber(EntityID owner, double x, double y) {
  return addTextPopup(KindRequest("0", 7, x, y, owner, 0.3f, 0.5f, sf::Color::White, kZeroBubble, true));
}

int Renderer::removeTextPopups(EntityID owner, std::string_view prefix) {
  int removed = 0;
  for (TextPopup& p : mTextPopups) {
    if (!p.active || p.owner != owner) continue;
    if (!prefix.empty() && p.text.view().substr(0, prefix.size()) != prefix) continue;
    p.active = false;
    ++removed;
  }
  return removed;
}

bool Renderer::hasTextPopup(EntityID owner) const {
  return std::any_of(mTextPopups.begin(), mTextPopups.end(),
                     [owner](const TextPopup& p) { return p.active && p.owner == owner; });
}

void Renderer::updateTextPopups(double dt) {
  for (TextPopup& p : mTextPopups) {
    if (!p.active) continue;
    p.elapsed += static_cast<float>(dt);
    p.label.mClock += dt;
    if (p.elapsed >= p.duration) p.active = false;

    const double t = static_cast<double>(p.elapsed) / static_cast<double>(p.duration);
    if (const Entity* owner = FindLiveEntity(p.owner)) {
      const sf::Vector2<double> c = owner->position;
      double follow = -1.0;
      if (p.kind == 6 || p.kind == 7) follow = std::clamp(3.0 * t, 0.0, 1.0);
      if (p.kind == 2) follow = std::clamp(2.0 * t, 0.0, 1.0);
      // At 1 the anchor stays exactly where it is (the blend would round).
      if (follow >= 0.0 && follow < 1.0) p.anchor = c + (p.anchor - c) * follow;
      if (p.kind == 1) p.anchor = c;
    }
    p.position.y = p.startY + textPopupRiseFraction(t) * p.rise;
  }
}

void Renderer::drawTextPopups(RenderContext& context) {
  if (gCore == nullptr || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  gui::ContextCanvas canvas(context);
  const sf::Vector2f view = context.getViewSize();
  const float s = CurrentSize();
  std::array<sf::IntRect, kTextPopupCount> placed;
  int placedCount = 0;

  for (int group = 0; group < 3; ++group) {
    for (int k = 0; k < kTextPopupCount; ++k) {
      const int index = ((mTextPopupHead - k) % kTextPopupCount + kTextPopupCount) % kTextPopupCount;
      TextPopup& p = mTextPopups[static_cast<std::size_t>(index)];
      if (!p.active || !InGroup(group, p.kind) || p.elapsed > p.duration) continue;
      if (p.owner != InvalidID && FindLiveEntity(p.owner) == nullptr) p.owner = InvalidID;

      const sf::Vector2i pixel = camera.worldToScreenExact(p.anchor + p.position);
      sf::Vector2f at(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
      const float a = textPopupAnimationScale(p.kind, p.elapsed, p.duration);
      sf::IntRect bounds = p.label.getBounds(at, {0.5f, 0.5f});

      if (group == 0) {
        const int shift = textPopupStackShift(bounds, placed.data(), placedCount);
        bounds.top += shift;
        at.y += static_cast<float>(shift);
      }
      const int left = bounds.left;
      if (!fitTextPopup(bounds, view, group != 1)) {
        p.active = false;
        continue;
      }
      at.x += static_cast<float>(bounds.left - left);
      if (group == 0) placed[static_cast<std::size_t>(placedCount++)] = bounds;

      if (p.bubble) {
        Sprite bubble = p.text.size() == 1 ? mBubbleSmallSprite : mBubbleSprite;
        const float b = a * 1.5f * s * (p.bubbleScale + 1.0f);
        bubble.setScale(b, b);
        bubble.setPosition(at);
        bubble.setColor(p.bubbleColour);
        context.draw(bubble, sf::RenderStates::Default);
      }
      const float labelScale = p.bubble ? a * (p.bubbleScale * 0.5f + 1.0f) : a;
      p.label.draw(canvas, at, {0.5f, 0.5f}, labelScale, sf::Transform::Identity);

      if (a >= 1.0f && (p.kind == 2 || p.kind == 3)) {
        Sprite tail = mSpeechTailSprite;
        const bool odd = (p.randomId & 1) != 0;
        const float x = static_cast<float>(bounds.left) + static_cast<float>(bounds.width) * (odd ? 0.4f : 0.6f);
        tail.setPosition(x, static_cast<float>(bounds.top + bounds.height));
        tail.setScale(odd ? -s * a : s * a, s * a);
        tail.setColor(p.bubbleColour);
        context.draw(tail, sf::RenderStates::Default);
      }
    }
  }
}

}  // namespace tq
