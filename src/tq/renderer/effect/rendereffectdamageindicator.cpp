#include "tq/renderer/effect/rendereffectdamageindicator.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/sprites/sprite.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

constexpr double kLifetime = 2.0;
constexpr double kFlashTime = 0.05;
constexpr int kBarLayer = static_cast<int>(RenderLayer::Overlay);
constexpr float kPieceScale = 1.0f / 16.0f;
constexpr float kCapWidth = 2.0f / 16.0f;

// The three bar pieces cut from the GUI sheet on first use; looked up again
// next time while the sheet is missing.
struct BarPieces {
  bool ready = false;
  Sprite leftCap;
  Sprite rightCap;
  Sprite middle;
};

BarPieces* Pieces() {
  static BarPieces pieces;
  if (!pieces.ready) {
    sf::Texture* gui = TextureManager::getTexture(GetResourceID("png/gui"));
    if (gui == nullptr) {
      TQ_LOG(WARN) << "Can't load gui.png";
      return nullptr;
    }
    pieces.leftCap = Sprite(*gui, sf::IntRect(250, 115, 2, 6));
    pieces.rightCap = Sprite(*gui, sf::IntRect(253, 115, 2, 6));
    pieces.middle = Sprite(*gui, sf::IntRect(257, 115, 1, 6));
    pieces.ready = true;
  }
  return &pieces;
}

void DrawBarSegment(RenderContext& context, BarPieces& pieces, float left, float top, float width,
                    const sf::Color& colour) {
  width = std::max(width, 0.25f);
  const sf::RenderStates& states = sf::RenderStates::Default;
  pieces.leftCap.setColor(colour);
  pieces.leftCap.setPosition(left, top);
  pieces.leftCap.setScale(kPieceScale, kPieceScale);
  context.drawWithBoundShader(pieces.leftCap, states);
  pieces.rightCap.setColor(colour);
  pieces.rightCap.setPosition(left + width - kCapWidth, top);
  pieces.rightCap.setScale(kPieceScale, kPieceScale);
  context.drawWithBoundShader(pieces.rightCap, states);
  pieces.middle.setColor(colour);
  pieces.middle.setPosition(left + kCapWidth, top);
  pieces.middle.setScale(width - 2.0f * kCapWidth, kPieceScale);
  context.drawWithBoundShader(pieces.middle, states);
}

}  // namespace

HealthBarLayout LayOutHealthBar(float health, float maxHealth, double damage, double elapsed, const BodyBox& box,
                                float x, float y) {
  const float current = std::max(health, 0.0f);
  const float maximum = std::max(maxHealth, 0.0f);
  HealthBarLayout bar;
  bar.width = maximum > 30.0f ? 4.0f : maximum > 20.0f ? 3.0f : maximum > 10.0f ? 2.0f : 1.0f;
  bar.left = box.left + box.width * 0.5f - bar.width * 0.5f + x;
  bar.top = y - (box.top - box.height + std::min(box.height, 4.0f));
  // A zero maximum would make the fractions infinite: no health to show.
  const float healthFraction = maximum > 0.0f ? current / maximum : 0.0f;
  const float damageFraction = maximum > 0.0f ? static_cast<float>(damage / maximum) : 0.0f;
  bar.healthWidth = bar.width * healthFraction;
  bar.damageWidth = std::min(bar.width * damageFraction, bar.width - bar.healthWidth) + bar.healthWidth;
  const double alpha = std::floor(255.0 - elapsed * 1.5 * 255.0);
  bar.damageAlpha = static_cast<sf::Uint8>(std::clamp(alpha, 0.0, 255.0));
  return bar;
}

RenderEffectDamageIndicator::RenderEffectDamageIndicator(double damage, EntityID entity, bool flash, bool drawBar)
    : RenderEffectBase(entity), mDamage(damage), mFlashEnabled(flash), mDrawBar(drawBar) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& owner = gCore->entitySystem->getEntity(entity);
  mBox = BodyBoxOf(owner);
  if (mFlashEnabled) {
    if (Renderable* r = EffectRenderable(entity)) {
      mSavedFlash = r->flash;
      r->flash = true;
    }
  }
  mSquashStrength = owner.has<WorldObject>() ? 0.4f : 1.0f;
}

RenderEffectDamageIndicator::~RenderEffectDamageIndicator() {
  Renderable* r = EffectRenderable(mEntity);
  if (r == nullptr) return;
  r->scaleMultiplier = {1.0f, 1.0f};
  if (mFlashEnabled) r->flash = mSavedFlash;
}

void RenderEffectDamageIndicator::update(Renderable& renderable, double dt) {
  if (mDone) return;
  mElapsed += dt;
  mFlashTimer += dt;
  mSquash.timer += 4.0 * dt;
  if (mFlashEnabled && !mFlashing && mFlashTimer > kFlashTime) {
    mFlashing = true;
    renderable.flash = mSavedFlash;
    mFlashCount = 1;
  }
  if (mElapsed > kLifetime) mDone = true;
  mSquash.advance(kHitSquash, mSquashStrength);
  mSquash.apply(renderable);
}

void RenderEffectDamageIndicator::restart(double damage) {
  mDamage += damage;
  startOver();
}

void RenderEffectDamageIndicator::reset(double damage) {
  mDamage = damage;
  startOver();
}

void RenderEffectDamageIndicator::startOver() {
  mDone = false;
  mSquash.step = 0;
  mElapsed = 0.0;
  if (mFlashEnabled && mFlashing) {
    mFlashing = false;
    if (Renderable* r = EffectRenderable(mEntity)) {
      mSavedFlash = r->flash;
      r->flash = true;
    }
    mFlashCount = 0;
  }
  mFlashTimer = 0.0;
}

bool RenderEffectDamageIndicator::barDue(Entity& entity, int layer, bool composite) {
  if (layer != kBarLayer || !entity.has<Health>()) return false;
  const bool alive = std::max(entity.get<Health>().health, 0.0f) > 0.0f;
  if (composite && !alive) mDone = true;
  return mDrawBar && alive;
}

void RenderEffectDamageIndicator::draw(RenderContext& context, Entity& entity, int layer, float x, float y) {
  if (barDue(entity, layer, false)) drawHealthBar(context, entity, x, y);
}

void RenderEffectDamageIndicator::drawComposite(RenderContext& context, Entity& entity, int layer, float x,
                                                float y) {
  if (barDue(entity, layer, true)) drawHealthBar(context, entity, x, y);
}

void RenderEffectDamageIndicator::drawHealthBar(RenderContext& context, Entity& entity, float x, float y) {
  BarPieces* pieces = Pieces();
  if (pieces == nullptr || gCore->defaultTexturedShader == nullptr) return;
  const Health& health = entity.get<Health>();
  const HealthBarLayout bar = LayOutHealthBar(health.health, health.maxHealth, mDamage, mElapsed, mBox, x, y);

  auto& shader = static_cast<Shaders::default_textured&>(*gCore->defaultTexturedShader);
  context.bindShader(shader);
  shader.setTexture(sf::Shader::CurrentTexture);
  DrawBarSegment(context, *pieces, bar.left, bar.top, bar.width, sf::Color::Black);
  DrawBarSegment(context, *pieces, bar.left, bar.top, bar.damageWidth, sf::Color(186, 250, 85, bar.damageAlpha));
  DrawBarSegment(context, *pieces, bar.left, bar.top, bar.healthWidth, sf::Color(186, 85, 85, 255));
  context.unbindShader();
}

}  // namespace tq
