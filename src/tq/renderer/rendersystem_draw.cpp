// The render system's drawing: one render layer at a time from the frame's
// draw list, each entity by its visual components, the sprite shader's
// uniforms, and the entity and emitter lights collected on the way.

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/item.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlesystem.h"

namespace tq {

namespace {

bool IsAdditiveLayer(RenderLayer layer) { return layer == RenderLayer::Additive || layer == RenderLayer::AdditiveLegacy; }

bool IsOccluderLayer(RenderLayer layer) { return layer == RenderLayer::Particles || layer == RenderLayer::ParticlesEmit; }

// Layers on which shapes and simple sprites draw at all.
bool DrawsPlainVisuals(RenderLayer layer) {
  switch (layer) {
    case RenderLayer::Background:
    case RenderLayer::Midground:
    case RenderLayer::Particles:
    case RenderLayer::ParticlesEmit:
    case RenderLayer::Additive:
    case RenderLayer::AdditiveLegacy: return true;
    default: return false;
  }
}

bool LegacyRenderer() { return gCore->graphicsSettings.legacyRenderer; }

// Makes the default textured program the bound one, for the current texture.
void BindDefaultShader(RenderContext& context) {
  Shader* textured = gCore->defaultTexturedShader;
  Shader* bound = context.getBoundShader();
  if (bound != textured) {
    if (bound != nullptr) context.unbindShader();
    context.bindShader(*textured);
  }
  static_cast<Shaders::default_textured*>(textured)->setTexture(sf::Shader::CurrentTexture);
}

// translate(view), scale, rotate(-rotation): the start of every entity transform.
sf::Transform EntityTransform(const Renderable& r, const sf::Vector2f& view) {
  sf::Transform t;
  t.translate(view);
  t.scale(r.renderScale);
  t.rotate(static_cast<float>(-r.renderRotation));
  return t;
}

sf::RenderStates States(const sf::BlendMode& blend, const sf::Transform& transform) {
  return sf::RenderStates(blend, transform, nullptr, nullptr);
}

// A negative frame (a driver between animations) shows the first frame.
int DrivenFrameIndex(int frame, int frameCount) { return frame < 0 ? 0 : frame % frameCount; }

// The picture of a driven sprite without frames: "sprite/item/invalid" in
// mode "e___", or null when the package lacks it. Looked up at each use
// (only frameless sprites need it), so it always answers for the loader in use.
const SpriteResource* FallbackSprite() {
  static const ResourceID kName = GetResourceID("sprite/item/invalid");
  static const FourCC kMode(std::string("e___"));
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(kName) : nullptr;
  if (map != nullptr) {
    const SpriteResource& sprite = map->getSprite(kMode);
    if (sprite.frameCount >= 1 && !sprite.frames.empty()) return &sprite;
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    TQ_LOG(WARN) << "No fallback sprite sprite/item/invalid (e___): sprites without frames are not drawn";
  }
  return nullptr;
}

bool LightsDimmed(Entity& entity, const Renderable& r) {
  if (entity.has<WorldObject>() && entity.get<WorldObject>().dimLights) return true;
  if (!r.hasParent) return false;
  Entity& parent = gCore->entitySystem->getEntity(r.parent);
  return parent.valid() && parent.has<WorldObject>() && parent.get<WorldObject>().dimLights;
}

void DrawShape(RenderLayer layer, RenderContext& context, const Shape& shape, const Renderable& r,
               const sf::Vector2f& view) {
  if (!DrawsPlainVisuals(layer) || shape.vertexCount <= 0) return;
  const std::size_t count = static_cast<std::size_t>(std::min(shape.vertexCount, Shape::kMaxVertices));
  const auto type = static_cast<sf::PrimitiveType>(shape.primitiveType);
  sf::Transform t = EntityTransform(r, view);
  t.scale(1.f, -1.f);
  if (IsOccluderLayer(layer)) {
    if (!LegacyRenderer()) context.drawVerticesWithBoundShader(shape.vertices, count, type, States(BlendOccluder, t));
    return;
  }
  if (IsAdditiveLayer(layer) && !r.additive) return;
  const sf::BlendMode blend = layer == RenderLayer::AdditiveLegacy ? sf::BlendAdd : sf::BlendAlpha;
  // Shapes carry no texture: drawn without a program.
  Shader* bound = context.getBoundShader();
  if (bound != nullptr) context.unbindShader();
  context.drawVertices(shape.vertices, count, type, States(blend, t));
  if (bound != nullptr) context.bindShader(*bound);
}

void DrawSimpleSprite(RenderLayer layer, RenderContext& context, const SimpleSprite& simple, const Renderable& r,
                      const sf::Vector2f& view) {
  if (!DrawsPlainVisuals(layer)) return;
  sf::Transform t = EntityTransform(r, view);
  t.scale(0.125f, 0.125f);
  if (IsOccluderLayer(layer)) {
    if (LegacyRenderer()) return;
    BindDefaultShader(context);
    context.drawWithBoundShader(simple.sprite, States(BlendOccluder, t));
    return;
  }
  if (layer == RenderLayer::AdditiveLegacy && !r.additive) return;
  Sprite copy = simple.sprite;
  // Solid sprites cover the glow behind them.
  if (layer == RenderLayer::Additive && !r.additive) copy.setColor(sf::Color::Black);
  BindDefaultShader(context);
  context.drawWithBoundShader(copy, States(layer == RenderLayer::AdditiveLegacy ? sf::BlendAdd : sf::BlendAlpha, t));
}

// Binds the sprite shader and sets its uniforms for normal (layer 1) or emit
// (layer 2) drawing of a driven sprite.
void UseSpriteShader(RenderSystem& system, RenderContext& context, const Renderable& r, const SpriteDriver& driver,
                     const SpriteResource& sprite, const sf::Vector2f& view, bool emit) {
  Shaders::render_sprite& shader = *system.mSpriteShader;
  if (context.getBoundShader() != &shader) {
    if (context.getBoundShader() != nullptr) context.unbindShader();
    context.bindShader(shader);
  }
  const float flash = r.flash ? 1.f : 0.f;
  const float worldPosition = r.useWorldPosition ? 1.f : 0.f;
  if (emit) {
    shader.setTint(sf::Glsl::Vec4(1.f, 1.f, 1.f, 1.f));
    shader.setGlowSettings(sf::Glsl::Vec4(r.glowA ? 1.f : 0.f, r.glowB || r.glowC ? 1.f : 0.f, r.glowValue, 0.f));
    shader.setSettings(sf::Glsl::Vec4(flash, 0.f, 1.f, worldPosition));
    shader.setEmitKeyColour(r.emitKeyColourVectors);
  } else {
    shader.setTint(driver.colour);
    shader.setGlowSettings(sf::Glsl::Vec4(0.f, 0.f, 0.f, 0.f));
    shader.setSettings(sf::Glsl::Vec4(flash, r.shaderOptionThisFrame ? 1.f : 0.f, 0.f, worldPosition));
    if (r.useWorldPosition) shader.setWorldPosition(view);
  }
  bool hasColourMap = false;
  for (int i = 0; i < SpriteResource::KeyColourSlots; ++i) hasColourMap = hasColourMap || sprite.keyColourEnabled[i] == 1;
  shader.setHasColourMap(hasColourMap);
  if (!hasColourMap) return;
  shader.setEnableColourMap(sprite.keyColourEnabled);
  shader.setKeyColour(sprite.keyColourVectors);
  sf::Glsl::Vec4 targets[SpriteResource::KeyColourSlots];
  for (int i = 0; i < SpriteResource::KeyColourSlots; ++i) {
    targets[i] = r.paletteOverride[i] ? r.paletteVectors[i] : sprite.keyColourVectors[i];
  }
  shader.setTargetColour(targets);
}

void DrawDrivenSprite(RenderSystem& system, RenderLayer layer, RenderContext& context, Renderable& r,
                      const SpriteDriver& driver, const sf::Vector2f& view) {
  const SpriteResource& sprite = driver.getSpriteResource();
  const int frameCount = std::min(sprite.frameCount, static_cast<int>(sprite.frames.size()));
  const SpriteFrame* frame = nullptr;
  ResourceID texture;
  if (frameCount < 1) {
    if (layer != RenderLayer::Background && layer != RenderLayer::Midground && !IsAdditiveLayer(layer)) return;
    const SpriteResource* fallback = FallbackSprite();
    if (fallback == nullptr) return;
    frame = &fallback->frames[0];
    texture = fallback->texture;
  } else {
    frame = &sprite.frames[static_cast<std::size_t>(DrivenFrameIndex(driver.frame, frameCount))];
    texture = sprite.texture;
  }
  if (r.cache.tex == nullptr) r.cache.tex = TextureManager::getTexture(texture);
  TQ_CHECK(r.cache.tex != nullptr);
  if (r.cache.tex == nullptr) return;  // only after the process's first fatal check

  sf::Transform t = EntityTransform(r, view);
  t.translate(-(static_cast<float>(frame->originX) + 0.5f) / 8.f, -(static_cast<float>(frame->originY) + 0.5f) / 8.f);
  t.scale(0.125f, 0.125f);
  sf::Sprite picture(*r.cache.tex, sf::IntRect(frame->left, frame->top, frame->width, frame->height));

  switch (layer) {
    case RenderLayer::Background:
      BindDefaultShader(context);
      context.drawWithBoundShader(picture, States(sf::BlendAlpha, t));
      break;
    case RenderLayer::Midground:
    case RenderLayer::Emit:
      UseSpriteShader(system, context, r, driver, sprite, view, layer == RenderLayer::Emit);
      context.drawWithBoundShader(picture, States(sf::BlendAlpha, t));
      break;
    case RenderLayer::Particles:
      if (LegacyRenderer()) break;
      BindDefaultShader(context);
      context.drawWithBoundShader(picture, States(BlendOccluder, t));
      break;
    case RenderLayer::Light: {
      // The light strength travels in the green channel.
      const float k = r.ambientBoost ? 1.5f * gCore->renderer->getAmbientLightLevel() : 1.f;
      const float g = std::clamp(std::ceil(255.f * r.lightIntensity * k), 0.f, 255.f);
      picture.setColor(sf::Color(0, static_cast<sf::Uint8>(g), 0, 255));
      BindDefaultShader(context);
      context.drawWithBoundShader(picture, States(sf::BlendAdd, t));
      break;
    }
    case RenderLayer::Additive:
    case RenderLayer::AdditiveLegacy:
      if (r.additive) {
        picture.setColor(driver.colour);
      } else {
        // Solid sprites are drawn black, and only where glow could show.
        if (layer == RenderLayer::AdditiveLegacy) break;
        if (!system.isNearGlow(static_cast<int>(r.renderPosition.x), static_cast<int>(r.renderPosition.y))) break;
        picture.setColor(sf::Color::Black);
      }
      BindDefaultShader(context);
      context.drawWithBoundShader(picture,
                                  States(layer == RenderLayer::AdditiveLegacy ? sf::BlendAdd : sf::BlendAlpha, t));
      break;
    default: break;
  }
}

}  // namespace

void RenderSystem::draw(RenderLayer layer, RenderContext& context, int pass) {
  TQ_CHECK(context.getViewMode() == ViewMode::Camera);
  if (IsAdditiveLayer(layer) && mAdditiveCount == 0) return;
  if (layer == RenderLayer::Particles && (pass == 2 || pass == 3)) {
    const ParticleSystem* particles = gCore->particleSystem;
    const int weatherType = particles != nullptr ? particles->mWeatherEmitter.particleRenderType : -1;
    const int emitters = pass == 2 ? mEmitterKind2Count : mEmitterKind3Count;
    if (weatherType != pass && emitters <= 0) return;
  }
  mVertices.clear();
  updateTexelSize(context);
  if (layer == RenderLayer::Fire || layer == RenderLayer::FireEmit || layer == RenderLayer::Smoke) {
    drawParticleSets(layer, context);
    return;
  }
  if (layer == RenderLayer::Midground || layer == RenderLayer::Emit) {
    context.bindShader(*mSpriteShader);
    mSpriteShader->setTime(static_cast<float>(mTime));
  } else {
    BindDefaultShader(context);
  }
  drawLayer(layer, context, pass);
  // Drawing may have left another program bound than the layer's own.
  if (context.getBoundShader() != nullptr) context.unbindShader();
}

void RenderSystem::drawLayer(RenderLayer layer, RenderContext& context, int pass) {
  TQ_CHECK(layer != RenderLayer::Fire && layer != RenderLayer::FireEmit && layer != RenderLayer::Smoke);
  EntitySystem& entities = *gCore->entitySystem;
  for (int i = 0; i < mDrawListCount; ++i) {
    const DrawEntry& entry = mDrawList[i];
    if (!entities.has(entry.entity) || entities.isMarkedForRemoval(entry.entity)) continue;
    Entity& entity = entities.getEntity(entry.entity);
    const bool lightsAllowed = !entity.has<Item>() || !entity.get<Item>().suppressLights;
    const bool hasRenderable = entity.has<Renderable>();
    Renderable& r = entity.get<Renderable>();
    const bool seen = r.show && r.showThisFrame && r._visible;
    if (layer == RenderLayer::Light) {
      if (hasRenderable && r.lightSprite && seen) drawEntity(layer, context, entity, r, pass);
      continue;
    }
    // Negative depths belong to the background; emitters are visited on every layer.
    if (!entity.has<ParticleEmitter>() && (entry.depth < 0) != (layer == RenderLayer::Background)) continue;
    if (!hasRenderable || !seen) continue;
    const bool castsLight = layer == RenderLayer::Midground && lightsAllowed && (r.pointLight || r.lineLight);
    if (!r.lightSprite && (!r.additive || IsAdditiveLayer(layer))) {
      if (drawEntity(layer, context, entity, r, pass) && castsLight) addEntityLights(entity, r, r.renderPosition);
    } else if (r.additive && castsLight) {
      addEntityLights(entity, r, r.renderPosition);
    }
  }

  const ParticleSystem* particles = gCore->particleSystem;
  if (particles == nullptr) return;
  const int graphicsLevel = gCore->graphicsSettings.graphicsLevel;
  if (layer == RenderLayer::Particles) {
    const auto& weather = particles->mWeatherEmitter;
    if (pass == weather.particleRenderType && (particles->mWeather == 1 || graphicsLevel >= 1)) {
      drawParticleBatch(layer, context, weather);
    }
    const auto& embers = particles->mEmberEmitter;
    if (pass == embers.particleRenderType && graphicsLevel >= 1) drawParticleBatch(layer, context, embers);
  } else if (layer == RenderLayer::ForegroundParticles && graphicsLevel >= 1) {
    drawParticleBatch(layer, context, particles->mGlintEmitter);
  }
}

bool RenderSystem::drawEntity(RenderLayer layer, RenderContext& context, Entity& entity, Renderable& renderable,
                              int pass) {
  Renderable& r = renderable;
  TQ_CHECK(r.show && r.showThisFrame && r._visible);
  sf::Vector2f view = gCore->camera->worldToView(r.renderPosition);
  view.y += 0.0625f;
  const int layerIndex = static_cast<int>(layer);
  bool drew = false;

  if (entity.has<Shape>() && entity.get<Shape>().enabled) {
    DrawShape(layer, context, entity.get<Shape>(), r, view);
    drew = true;
  }
  if (entity.has<SimpleSprite>() && entity.get<SimpleSprite>().enabled) {
    DrawSimpleSprite(layer, context, entity.get<SimpleSprite>(), r, view);
    for (std::size_t i = 0; i < r.effects.size(); ++i) {
      if (r.effects[i]->draws()) r.effects[i]->draw(context, entity, layerIndex, view.x, view.y);
    }
    drew = true;
  }
  // Effects of driven and composite sprites draw with no program of ours bound.
  auto drawEffects = [&](bool composite) {
    for (std::size_t i = 0; i < r.effects.size(); ++i) {
      RenderEffectBase* effect = r.effects[i];
      if (!effect->draws()) continue;
      Shader* bound = context.getBoundShader();
      if (bound != nullptr) context.unbindShader();
      if (composite) {
        effect->drawComposite(context, entity, layerIndex, view.x, view.y);
      } else {
        effect->draw(context, entity, layerIndex, view.x, view.y);
      }
      if (bound != nullptr) context.bindShader(*bound);
    }
  };
  if (entity.has<SpriteDriver>()) {
    const SpriteDriver& driver = entity.get<SpriteDriver>();
    if (driver.enabled && driver.initialised) {
      DrawDrivenSprite(*this, layer, context, r, driver, view);
      drawEffects(false);
      drew = true;
    }
  }
  if (entity.has<CompositeDriver>() && entity.get<CompositeDriver>().enabled) {
    drawEffects(true);
    drew = true;
  }
  if (entity.has<ParticleEmitter>() && entity.get<ParticleEmitter>().enabled) {
    ParticleEmitter& emitter = entity.get<ParticleEmitter>();
    drew = true;
    if (layer == RenderLayer::Midground) {
      if (emitter.particleRenderType == 0) {
        emitter.anchorPosition = r.renderPosition;
        Shader* existingBoundShader = context.getBoundShader();
        TQ_CHECK(existingBoundShader != nullptr);
        if (existingBoundShader != nullptr) context.unbindShader();
        BindDefaultShader(context);
        drawParticleBatch<256>(layer, context, emitter);
        context.unbindShader();
        if (existingBoundShader != nullptr) context.bindShader(*existingBoundShader);
      }
      addEmitterGlowLight(entity, r, emitter, r.renderPosition);
    } else if (IsOccluderLayer(layer)) {
      if (pass == emitter.particleRenderType) {
        emitter.anchorPosition = r.renderPosition;
        if (context.getBoundShader() != gCore->defaultTexturedShader) {
          TQ_LOG(FATAL) << "Check failed: (context.getBoundShader() == gCore->defaultTexturedShader.get()): ";
        }
        drawParticleBatch<256>(layer, context, emitter);
      }
    } else if (layer == RenderLayer::Background) {
      addEmitterGlowLight(entity, r, emitter, r.renderPosition);
    }
  }
  return drew;
}

void RenderSystem::addEntityLights(Entity& entity, Renderable& renderable, const sf::Vector2<double>& position) {
  if (mLights.size() >= static_cast<std::size_t>(kMaxLights)) return;
  const sf::Vector2<double> base =
      entity.has<Physics>() ? GetBodyPosition(entity, entity.get<Physics>()) : position;
  const bool dimmed = gCore->graphicsSettings.graphicsLevel >= 1 && LightsDimmed(entity, renderable);
  auto append = [this](const EntityLight& light) {
    if (mLights.size() < static_cast<std::size_t>(kMaxLights)) mLights.push_back(light);
  };
  if (renderable.pointLight) {
    EntityLight light;
    light.pointLight = true;
    light.radius = renderable.pointLightRadius;
    light.colour = sf::Color(renderable.pointLightColour);
    light.position = base + sf::Vector2<double>(renderable.lightOffset);
    light.intensity = renderable.pointLightIntensity;
    light.hardFlare = renderable.hardFlare;
    if (dimmed) {
      light.radius *= 0.75f;
      light.colour.a = static_cast<sf::Uint8>(static_cast<float>(light.colour.a) * 0.75f);
    }
    append(light);
  }
  if (renderable.lineLight) {
    EntityLight light;
    light.colour = sf::Color(renderable.lineLightColour);
    if (renderable.lightPoints.empty()) {
      light.position = base + sf::Vector2<double>(renderable.lightOffset);
      append(light);
    }
    for (const sf::Vector2f& point : renderable.lightPoints) {
      light.position = base + sf::Vector2<double>(point);
      append(light);
    }
  }
}

void RenderSystem::addEmitterGlowLight(Entity& entity, Renderable& renderable, const ParticleEmitter& emitter,
                                       const sf::Vector2<double>& position) {
  if (!emitter.castsLight && !(emitter.lightStrength > 0.f)) return;
  if (mLights.size() >= static_cast<std::size_t>(kMaxLights)) return;
  const float f = emitter.lightByCount ? static_cast<float>(std::min(emitter.particleCount, 8)) / 8.f : 1.f;
  EntityLight light;
  light.pointLight = true;
  light.radius = 6.f;
  light.colour = sf::Color(255, 150, 0, static_cast<sf::Uint8>(255.f * f));
  if (gCore->graphicsSettings.graphicsLevel >= 1 && LightsDimmed(entity, renderable)) {
    light.radius = 4.5f;
    light.colour.a = static_cast<sf::Uint8>(static_cast<float>(light.colour.a) * 0.75f);
  }
  light.position = {emitter.boxX + position.x + emitter.boxWidth / 2.0, emitter.boxY + position.y - emitter.boxHeight / 2.0};
  light.intensity = emitter.lightStrength * f;
  mLights.push_back(light);
}

}  // namespace tq
