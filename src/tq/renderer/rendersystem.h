#pragma once
// tq::RenderSystem: the component system of tq::Renderable and the one place
// where entities become pictures. Once a frame (phase 2) it sets new
// renderables up, decides which are seen, advances their effects and
// procedural animations, places children on their parents' sprites and builds
// the frame's draw list sorted by depth; when the renderer composes a frame it
// draws one render layer after another from that list. It also owns the
// render effects of entities, the parent, child and delegate links between
// renderables, the sprite-sheet texture, the particle sprites and the sprite
// shader.
//
// The work is split by file: rendersystem.cpp (the system, links, effects),
// rendersystem_update.cpp (the phase-2 update and the draw list),
// rendersystem_draw.cpp (drawing by layer, lights) and
// rendersystem_particles.cpp (sprite sheet, particle sprites, particle quads).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/particleemitter.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/world/array2d.h"

namespace sf {
class Texture;
}

namespace tq {

class Entity;
class RenderContext;
class RenderEffectBase;
struct Renderable;
namespace Shaders {
class render_sprite;
}

// The render layers of entity drawing, in the renderer's terms.
enum class RenderLayer : int {
  Background = 0,           // trees of negative depth
  Midground = 1,            // trees of non-negative depth, alpha particles, lights collected
  Emit = 2,                 // driven sprites, the sprite shader's emit mode
  Particles = 3,            // emitters of the pass's type, occluders, batches A and C
  ParticlesEmit = 4,        // emitting emitters of the pass's type, occluders
  Fire = 5,                 // the fire and laser sets
  FireEmit = 6,             // their emitting parts
  Smoke = 7,                // the smoke set
  ForegroundParticles = 8,  // batch B
  Overlay = 9,              // render effects only
  Light = 10,               // light sprites
  Additive = 11,            // additive renderables; solid sprites near glow in black
  AdditiveLegacy = 12,      // additive renderables only, below graphics level 1
};

// sf::BlendAdd for particle render types 1, 2 and 4, sf::BlendAlpha otherwise.
sf::BlendMode ParticleBlendMode(int particleRenderType);

class RenderSystem : public ComponentSystem {
 public:
  static constexpr int kDrawListSize = 4096;
  static constexpr int kMaxLights = 256;
  static constexpr int kParticleSpriteCount = 46;
  static constexpr int kGlowGridSize = 64;     // cells of 4 x 4 blocks over the centre chunk
  static constexpr int kVertexCapacity = 16384;
  static constexpr int kMaxQuadsPerBatch = 1025;

  struct DrawEntry {
    EntityID entity = InvalidID;
    std::int32_t depth = 0;  // the depth of the tree's root
    std::int32_t spareA = 0;
    std::int32_t spareB = 0;
  };

  struct TreeItem {
    EntityID entity = InvalidID;
    std::int32_t depth = 0;
    Entity* owner = nullptr;
    Renderable* renderable = nullptr;
  };

  // A light of an entity or emitter collected while drawing; the renderer's
  // light pass draws those with pointLight, a radius and an intensity.
  struct EntityLight {
    bool pointLight = false;
    float radius = 0.0f;
    sf::Color colour;
    sf::Vector2<double> position{0.0, 0.0};  // world blocks
    float intensity = 0.0f;
    // Adds the hard flare over the simple one (the renderable's hardFlare).
    bool hardFlare = false;
  };

  // The quads of a large particle set built in one frame, kept so that a
  // second pass of the same frame only re-tints them.
  struct QuadCache {
    QuadCache();
    sf::VertexArray quads;
    std::int32_t frame = -1;  // mFrameCounter when filled
  };

  // A particle's picture: one of the 46 particle sprites and its frame.
  struct ParticleSpriteChoice {
    int index = 0;  // into mParticleSprites
    int frame = 0;
  };

  RenderSystem();
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // ---- component system ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override;

  // ---- effects and links ----
  // The renderable takes ownership; an effect that cannot be attached (16
  // already) is deleted here, so callers never use the pointer afterwards.
  void addEffect(EntityID entity, RenderEffectBase* effect);
  void removeEffects(EntityID entity);
  void removeBounceEffects(EntityID entity);
  bool hasEffect(EntityID entity, int kind);
  RenderEffectBase* getDamageIndicator(EntityID entity);
  // Grows the entity's damage indicator by the amount, or gives it a new one
  // with these options (a flash; a health bar).
  void addToDamageIndicator(EntityID entity, double amount, bool flash, bool drawBar);
  void unlinkFromParent(EntityID entity);

  // ---- sprite sheet and particle sprites ----
  // Once, on the main thread, after the core resources have loaded.
  void loadSpritesheet();
  SpriteResource loadParticleSprite(const std::string& name, const std::string& mode);
  ParticleSpriteChoice particleSprite(int type, float size, int variant) const;

  // ---- drawing ----
  void draw(RenderLayer layer, RenderContext& context, int pass);
  // Whether any glow cell lies within one cell of the block's cell.
  bool isNearGlow(int x, int y) const;
  // The lights of an entity drawn on the middle-ground layer, and the glow
  // light of a particle emitter, appended to mLights (never past 256).
  void addEntityLights(Entity& entity, Renderable& renderable, const sf::Vector2<double>& position);
  void addEmitterGlowLight(Entity& entity, Renderable& renderable, const ParticleEmitter& emitter,
                           const sf::Vector2<double>& position);

  // Appends a batch's quads to vertices; with a cache, quads built earlier in
  // this frame are re-tinted instead of built again.
  template <int N>
  void buildParticleQuads(RenderLayer layer, sf::VertexArray& vertices, const ParticleEmitterState<N>& batch,
                          QuadCache* cache = nullptr);
  // Builds a batch into mVertices and draws it in one call.
  template <int N>
  void drawParticleBatch(RenderLayer layer, RenderContext& context, const ParticleEmitterState<N>& batch);

  // ---- state (read by the renderer and the region scene) ----
  sf::Rect<double> mViewRect;  // blocks: left, top, width, height; y up
  double mTime = 0.0;
  std::int32_t mFrameCounter = 0;
  bool mEditing = false;
  Shaders::render_sprite* mSpriteShader = nullptr;  // owned
  sf::Texture* mSpritesheet = nullptr;
  sf::VertexArray mVertices;
  QuadCache mFireCache;
  QuadCache mLaserCache;
  SpriteResource mParticleSprites[kParticleSpriteCount];
  sf::Vector2f mTexelSize{1.0f, 1.0f};
  DrawEntry mDrawList[kDrawListSize];
  std::int32_t mDrawListCount = 0;
  // The update's trees as they are collected, ordered into the draw list
  // once the update has collected them all.
  struct DrawRun {
    std::int32_t depth = 0;
    std::int32_t first = 0;  // in mDrawRunEntries
    std::int32_t count = 0;
  };
  std::vector<DrawRun> mDrawRuns;
  std::vector<DrawEntry> mDrawRunEntries;
  std::vector<std::int32_t> mDrawRunOrder;
  std::vector<EntityLight> mLights;
  std::vector<TreeItem> mTreeItems;
  Array2D<int> mGlowGrid;  // empty until loadSpritesheet or clearFrameState
  std::int32_t mAdditiveCount = 0;
  std::int32_t mEmitterKind2Count = 0;
  std::int32_t mEmitterKind3Count = 0;

  // The first-update set-up of a renderable (its links); the update runs it.
  void setUpRenderable(Entity& entity, Renderable& renderable);
  // Advances the effects of the renderable's tree, deleting those done.
  void updateEffects(Entity& entity, Renderable& renderable, double dt);

 private:
  // rendersystem.cpp
  void destroyEffects(Renderable& renderable);

  // rendersystem_update.cpp
  void processRenderable(Renderable& renderable, double dt, bool& drawListFull);
  // Writes the collected trees into the draw list by root depth, a later
  // tree before the earlier ones of its depth.
  void orderDrawList();
  void collectTree(Entity& entity, Renderable& node, double dt);
  void advanceDeathAnimations(Renderable& renderable, double dt);
  // The glow rectangle in whole blocks: x, top y, width, height.
  void markGlow(int x, int y, int width, int height);

  // rendersystem_draw.cpp
  void drawLayer(RenderLayer layer, RenderContext& context, int pass);
  bool drawEntity(RenderLayer layer, RenderContext& context, Entity& entity, Renderable& renderable, int pass);

  // rendersystem_particles.cpp
  void updateTexelSize(RenderContext& context);
  void drawParticleSets(RenderLayer layer, RenderContext& context);
};

}  // namespace tq
