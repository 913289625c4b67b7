// Drawing of the character choice screen: the carousel, the texts and the
// choose fade, and the resources they need.

#include "tq/scene/characterselectscene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {

namespace {

constexpr const char* kBackName = "png/portraits/back";
constexpr const char* kFrameName = "png/portraits/frame";
constexpr const char* kLockName = "png/portraits/lock";
constexpr const char* kIconPlateName = "png/portraits/icon_back";

const sf::Color kTextBlue(52, 123, 184, 255);
// Half of each is the name block's tilt in degrees, picked by skin and entry.
constexpr float kTilts[8] = {2.5f, -1.0f, 2.5f, -1.5f, 3.0f, -0.5f, 2.0f, -0.5f};
// Outside-in, so that the centre portrait is drawn over its neighbours.
constexpr int kDrawOrder[9] = {-4, 4, -3, 3, -2, 2, -1, 1, 0};

// A texture the screen cannot be drawn without.
sf::Texture* RequiredTexture(const char* name) {
  sf::Texture* tex = TextureManager::getTexture(GetResourceID(name));
  TQ_CHECK(tex != nullptr) << name;
  return tex;
}

void Centre(sf::Sprite& sprite) {
  const sf::IntRect r = sprite.getTextureRect();
  sprite.setOrigin(static_cast<float>(r.width) / 2.0f, static_cast<float>(r.height) / 2.0f);
}

// A sprite over the whole texture, centred; left empty without one.
sf::Sprite CentredSprite(const sf::Texture* tex) {
  sf::Sprite sprite;
  if (tex == nullptr) return sprite;
  sprite.setTexture(*tex, true);
  Centre(sprite);
  return sprite;
}

void Place(sf::Sprite& sprite, const sf::Sprite& like) {
  sprite.setPosition(like.getPosition());
  sprite.setScale(like.getScale());
  sprite.setRotation(like.getRotation());
}

sf::Uint8 Byte(float v) { return static_cast<sf::Uint8>(std::clamp(v, 0.0f, 255.0f)); }

bool PointerIn(const sf::FloatRect& rect) {
  if (gCore == nullptr) return false;
  return rect.contains(static_cast<float>(gCore->mousePosition.first), static_cast<float>(gCore->mousePosition.second));
}

bool ControllerActive() { return gCore != nullptr && gCore->controllerMode; }

}  // namespace

CharacterSelectScene::CharacterSelectScene() = default;
CharacterSelectScene::~CharacterSelectScene() = default;

std::string CharacterSelectScene::traitIcon(int trait) { return CharacterTraitIcon(trait); }

void CharacterSelectScene::loadDrawingResources() {
  mBackColour = sf::Color(6, 64, 80, 130);
  mFrameColour = sf::Color(static_cast<sf::Uint8>(std::min(mBackColour.r + 10, 255)),
                           static_cast<sf::Uint8>(std::min(mBackColour.g + 10, 255)),
                           static_cast<sf::Uint8>(std::min(mBackColour.b + 10, 255)), 130);

  mBackPlate = CentredSprite(RequiredTexture(kBackName));
  mBackPlate.setColor(mBackColour);
  mFrame = CentredSprite(RequiredTexture(kFrameName));
  mFrame.setColor(mFrameColour);
  mLock = CentredSprite(RequiredTexture(kLockName));

  mSkinArrowUp = sf::Sprite();
  mSkinArrowDown = sf::Sprite();
  if (const sf::Texture* gui = TextureManager::getTexture(GetResourceID("png/gui"))) {
    mSkinArrowUp.setTexture(*gui);
    mSkinArrowUp.setTextureRect(sf::IntRect(169, 158, 9, 9));
    mSkinArrowDown.setTexture(*gui);
    mSkinArrowDown.setTextureRect(sf::IntRect(156, 158, 9, 9));
  }
  mSkinArrowUp.setOrigin(4.0f, 4.0f);
  mSkinArrowDown.setOrigin(4.0f, 4.0f);

  // One texture per distinct icon: several traits share one.
  std::set<std::string> names = {kIconPlateName};
  for (int trait = 0; trait <= kCharacterTraitCount; ++trait) names.insert(traitIcon(trait));
  mIconSprites.clear();
  mIconTextures.clear();
  for (const std::string& name : names) {
    sf::Texture* tex = RequiredTexture(name.c_str());
    mIconTextures[name] = tex;
    mIconSprites[name] = CentredSprite(tex);
  }
  mIconSprites[kIconPlateName].setColor(mBackColour);

  mPortraitShader = std::make_unique<Shaders::render_portrait>();
  mPortraitShader->load();
}

void CharacterSelectScene::releaseDrawingResources() {
  TextureManager::releaseTexture(GetResourceID(kBackName));
  TextureManager::releaseTexture(GetResourceID(kLockName));
  // Their sprites would point at freed textures until the next start.
  mBackPlate = sf::Sprite();
  mLock = sf::Sprite();
}

sf::FloatRect CharacterSelectScene::skinArrowHitRect(bool upper) const {
  const float grow = 4.0f * gui::GetOverlayScale();
  const sf::FloatRect drawn = (upper ? mSkinArrowUp : mSkinArrowDown).getGlobalBounds();
  return sf::FloatRect(drawn.left - grow, drawn.top - grow, std::max(drawn.width + 2.0f * grow, 1.0f),
                       std::max(drawn.height + 2.0f * grow, 1.0f));
}

void CharacterSelectScene::draw(RenderContext& context, int layer) {
  if (mTime <= 0.1f) return;
  const float s = gui::GetOverlayScale();
  const sf::Vector2f view = context.getViewSize();
  mCentre = sf::Vector2f(view.x / 2.0f, view.y / 2.0f - 60.0f * s);

  const bool fading = mChoosing && (mChooseProgress - 0.5f) * 2.0f > 0.0f;
  const float u = std::min((mChooseProgress - 0.5f) * 2.0f, 1.0f);
  if (layer == 0) {
    if (fading) context.fillScreen(sf::Color(0, 0, 0, Byte(u * 255.0f)), sf::RenderStates::Default);
    return;
  }
  if (layer != 1) return;

  const bool hasCurrent = mCurrent >= 0 && mCurrent < static_cast<int>(mEntries.size());
  const float pop = mSinceChange <= 0.1f ? 0.95f + 0.5f * mSinceChange : 1.0f;
  const float fade = mSinceChange <= 0.2f ? mSinceChange / 0.2f : 1.0f;
  const float chosen = std::min(mChooseProgress, 1.0f);
  const float B = 95.0f * s + (mChoosing ? 600.0f * s * chosen : 0.0f);
  const bool pointerFree = !ControllerActive() && !mKeyboardMode;

  // ---- Portraits ----
  for (const int offset : kDrawOrder) {
    const int i = mCurrent + offset;
    if (i < 0 || i >= static_cast<int>(mEntries.size())) continue;
    CharacterPortrait& e = mEntries[static_cast<std::size_t>(i)];
    CharacterPortrait& v = e.selectedAlt >= 0 && e.selectedAlt < static_cast<int>(e.altSkins.size())
                               ? e.altSkins[static_cast<std::size_t>(e.selectedAlt)]
                               : e;
    if (mAnimating) {
      float k = std::clamp(mAnimTime * 8.0f, 0.0f, 1.0f);
      if (mScrollSpeed == 1.0f) k = k < 0.5f ? 2.0f * k * k : 4.0f * k - 2.0f * k * k - 1.0f;
      e.currentPosition = e.startPosition + (e.targetPosition - e.startPosition) * k;
      e.currentScale = e.startScale + (e.targetScale - e.startScale) * k;
      e.currentAlpha = e.startAlpha + (e.targetAlpha - e.startAlpha) * k;
    } else {
      e.currentPosition = e.targetPosition;
      e.currentScale = e.targetScale;
      e.currentAlpha = e.targetAlpha;
    }

    sf::Vector2f scale = e.currentScale;
    float alpha = e.currentAlpha;
    if (mChoosing) {
      if (i == mCurrent) {
        scale *= (1.0f - std::pow(1.0f - chosen, 4.0f)) * 0.25f + 1.0f;
      } else {
        alpha *= 1.0f - chosen;
      }
    } else if (i == mCurrent && !v.locked) {
      scale *= pop;
    }

    sf::Sprite& portrait = v.portraitSprite;
    portrait.setPosition(e.currentPosition);
    portrait.setScale(scale);
    portrait.setRotation(0.0f);
    const sf::Vector2f arrowScale = scale;
    if (!mChoosing && i == mHighlight && !ControllerActive()) {
      portrait.setScale(scale * 1.1f);
      alpha = 255.0f;
    }
    portrait.setColor(sf::Color(255, 255, 255, Byte(alpha)));
    const sf::Color colour = portrait.getColor();

    Place(mBackPlate, portrait);
    mBackPlate.setColor(sf::Color(mBackColour.r, mBackColour.g, mBackColour.b,
                                  static_cast<sf::Uint8>(std::floor(colour.a / 255.0f * 130.0f))));
    context.drawWithShader(mBackPlate, sf::RenderStates::Default);

    if (!v.locked && portrait.getTexture() != nullptr && mPortraitShader) {
      context.bindShader(*mPortraitShader);
      mPortraitShader->setTex(sf::Shader::CurrentTexture);
      mPortraitShader->setLocked(false);
      mPortraitShader->setTime(static_cast<float>(i) * 7.3f + mTime);
      mPortraitShader->setSelected(i == mCurrent);
      context.drawWithBoundShader(portrait, sf::RenderStates::Default);
      context.unbindShader();
    }
    if (v.hasOverlay && !v.locked) {
      Place(v.overlaySprite, portrait);
      v.overlaySprite.setColor(sf::Color(colour.r, colour.g, colour.b, 40));
      context.drawWithShader(v.overlaySprite, sf::RenderStates(sf::BlendAdd));
    }
    if (v.locked) {
      Place(mLock, portrait);
      mLock.setColor(colour);
      context.drawWithShader(mLock, sf::RenderStates::Default);
    }
    if (v.isCompleted) {
      Place(mFrame, portrait);
      mFrame.setColor(sf::Color(255, 255, 255, colour.a));
      context.drawWithShader(mFrame, sf::RenderStates::Default);
    }

    if (i == mCurrent && mHasAltSkins && !mChoosing) {
      const sf::Vector2f at = portrait.getPosition();
      const float bob = arrowScale.y * std::sin(3.0f * mTime);
      for (const bool upper : {true, false}) {
        sf::Sprite& arrow = upper ? mSkinArrowUp : mSkinArrowDown;
        arrow.setPosition(at.x, upper ? at.y + bob - 50.0f * arrowScale.y : at.y + 58.0f * arrowScale.y - bob);
        arrow.setScale(2.0f * s, 2.0f * s);
        if (pointerFree && PointerIn(skinArrowHitRect(upper))) arrow.setScale(3.0f * s, 3.0f * s);
        if (arrow.getTexture() != nullptr) context.drawWithShader(arrow, sf::RenderStates::Default);
      }
    }
  }

  // ---- Texts ----
  gui::ContextCanvas canvas(context);
  // The texts slide off the bottom while a character is chosen: none is held
  // inside the view.
  auto prepare = [this](gui::RichLabel& label) {
    label.mClock = mTime;
    label.mSeed = mCurrent;
    label.mClampToTarget = false;
  };

  if (hasCurrent) {
    const int alt = mEntries[static_cast<std::size_t>(mCurrent)].selectedAlt;
    const int k = (((alt + 1) * 17 + mCurrent) % 8 + 8) % 8;
    sf::Transform tilt;
    tilt.rotate(-(kTilts[k] / 2.0f), mCentre);

    gui::RichLabel name;
    prepare(name);
    name.mMarkup = ToUpper(mNameText);
    name.mFont = 4;
    name.mWrapWidth = 99;
    name.mScale = std::ceil(s + 2.5f);
    name.setShadowColour(sf::Color(0, 0, 0, 64));
    name.draw(canvas, {mCentre.x, mCentre.y + B + (1.0f - fade) * 3.0f * s - s}, {0.5f, 0.0f}, pop, tilt);
  }

  auto blueLabel = [&](gui::RichLabel& label, const std::string& markup) {
    prepare(label);
    label.mMarkup = markup;
    label.mFont = 4;
    label.mTextColour = kTextBlue;
    label.mWrapWidth = 48;
    label.mScale = std::max(s, 0.01f);
  };

  if (s > 2.26f) {
    gui::RichLabel description;
    blueLabel(description, mDescriptionText);
    description.draw(canvas, {mCentre.x, mCentre.y + 25.0f * s + B}, {0.5f, 0.0f}, pop, sf::Transform::Identity);
  }

  const int n = static_cast<int>(mTraits.size());
  const float w = (s / 2.5f) * 3.7f * pop;
  for (int t = 0; t < n; ++t) {
    const int trait = mTraits[static_cast<std::size_t>(t)];
    const float x = mCentre.x - static_cast<float>(n - 1) * 26.0f * w + static_cast<float>(t) * 52.0f * w;
    const float y = mCentre.y + B + 45.0f * s + 20.0f * w;
    for (const std::string& icon : {std::string(kIconPlateName), traitIcon(trait)}) {
      auto it = mIconSprites.find(icon);
      if (it == mIconSprites.end() || it->second.getTexture() == nullptr) continue;
      it->second.setPosition(x, y);
      it->second.setScale(w, w);
      context.drawWithShader(it->second, sf::RenderStates::Default);
    }
    const std::string label = CharacterTraitLabel(trait);
    const std::size_t split = label.find('\n');
    gui::RichLabel first;
    blueLabel(first, label.substr(0, split));
    first.layout();
    first.draw(canvas, {x, y + 20.0f * w}, {0.5f, 0.0f}, pop, sf::Transform::Identity);
    if (split != std::string::npos) {
      gui::RichLabel second;
      blueLabel(second, label.substr(split + 1));
      second.draw(canvas, {x, y + 20.0f * w + first.mSize.y}, {0.5f, 0.0f}, pop, sf::Transform::Identity);
    }
  }

  if (mShowKit) {
    gui::RichLabel kit;
    prepare(kit);
    kit.mTitle = "Inventory";
    kit.mMarkup = mKitText;
    kit.mBackgroundColour = mBackColour;
    kit.mSpacing = 2.0f;
    kit.mScale = std::max(s, 0.01f);
    kit.draw(canvas, {view.x - 8.0f * s, 20.0f * s}, {1.0f, 0.0f}, pop, sf::Transform::Identity);
  }

  // The UI layer fades out with the main one: its alpha goes down by the
  // fill's while its colour stays. Only frame-buffer layers carry an alpha
  // of their own to fade (not plain render textures, nor one layer drawn
  // straight onto the window).
  if (fading && (gCore == nullptr || gCore->renderToFBO())) {
    const sf::BlendMode subtractAlpha(sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add, sf::BlendMode::One,
                                      sf::BlendMode::One, sf::BlendMode::ReverseSubtract);
    context.fillScreen(sf::Color(255, 255, 255, Byte(u * 255.0f)), sf::RenderStates(subtractAlpha));
  }
}

}  // namespace tq
