#pragma once
// tq::Renderable: everything the render system needs to draw an entity:
// palette, pose, child entities, attached effects and death animations.
//
// Effects are owned by the renderable but deleted by the render system (when
// a set-up renderable is disabled or removed); copying a renderable copies
// the pointers, and destroying one only empties its lists.

#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace sf {
class Texture;
}

namespace tq {

class RenderEffectBase;

struct Renderable : Component {
  static constexpr int kPaletteSize = 16;
  static constexpr int kMaxChildren = 96;
  static constexpr int kMaxEffects = 16;

  // A running tween of the transform.
  struct DeathAnimation {
    sf::Vector2<double> fromOffset{0.0, 0.0};
    float fromRotation = 0.0f;
    sf::Vector2f fromPivot{0.0f, 0.0f};
    sf::Vector2f fromScale{1.0f, 1.0f};
    sf::Vector2<double> toOffset{0.0, 0.0};
    float toRotation = 0.0f;
    sf::Vector2f toPivot{0.0f, 0.0f};
    sf::Vector2f toScale{1.0f, 1.0f};
    float duration = 0.0f;  // seconds
    float progress = 0.0f;  // 0 to 1
  };

  struct Cache {
    sf::Texture* tex = nullptr;  // the driven sprite's texture, fetched once
  };

  Renderable();
  Renderable(const Renderable&);  // renderable.cpp: the record is big
  Renderable& operator=(const Renderable&);
  ~Renderable();

  // paletteVectors from palette, each byte divided by 255.
  void updatePaletteVectors();

  bool show = true;
  std::int32_t depth = 100;
  double age = 0.0;
  bool paletteOverride[kPaletteSize] = {};
  sf::Color palette[kPaletteSize];
  bool inheritPalette = true;
  sf::Glsl::Vec4 paletteVectors[kPaletteSize];
  bool additive = false;
  bool flash = false;
  bool flag = false;
  sf::Vector2f scaleMultiplier{1.0f, 1.0f};
  bool shaderOption = false;
  bool shaderOptionThisFrame = false;
  bool swayInWind = false;
  bool pulse = false;
  bool breathe = false;
  bool squash = false;
  bool spawnWobble = false;
  bool sway = false;
  bool useWorldPosition = false;
  bool growIn = false;
  bool lightSprite = false;
  bool ambientBoost = false;
  float lightIntensity = 1.0f;
  float glowRect[4] = {-0.5f, 0.5f, 1.0f, 1.0f};  // x, y (top), width, height
  sf::Vector2f cullMargin{10.0f, 10.0f};
  bool pointLight = false;
  float pointLightRadius = 1.0f;
  std::uint32_t pointLightColour = 0xFFFFFFFFu;  // packed, red in the top byte
  sf::Vector2f lightOffset{0.0f, 0.0f};
  bool lineLight = false;
  std::uint32_t lineLightColour = 0xFF00FFFFu;
  float pointLightIntensity = 0.0f;
  vek::inlined_vector<sf::Vector2f, 4> lightPoints;
  bool hardFlare = false;  // its point light adds the hard flare
  bool glowB = true;
  bool glowC = false;
  float glowValue = 0.0f;
  bool glowA = false;
  // A glow in one colour (each channel 0 to 1) at glowValue.
  bool tintedGlow = false;
  sf::Glsl::Vec4 tintedGlowColour{0.0f, 0.0f, 0.0f, 0.0f};
  // Light a worn or held piece catches from a glowing wearer or worn piece.
  bool reflectedGlow = false;
  float reflectedGlowStrength = 0.0f;
  sf::Glsl::Vec4 emitKeyColourVectors[kPaletteSize];
  bool hasParent = false;
  EntityID parent = InvalidID;
  std::int32_t attachPoint = -1;
  bool killWithParent = true;
  bool isDelegate = false;
  bool hasDelegate = false;
  EntityID delegate = InvalidID;
  sf::Vector2<double> offset{0.0, 0.0};
  double rotation = 0.0;  // degrees
  sf::Vector2f pivot{0.0f, 0.0f};
  sf::Vector2f scale{1.0f, 1.0f};
  // Width and height (blocks) of the body the sprite shows: reach tests,
  // shoulders and the fall of a corpse measure the body by it.
  sf::Vector2f bodySize{1.0f, 1.0f};
  bool inheritRotation = true;
  bool inheritScale = true;
  sf::Vector2<double> renderPosition{0.0, 0.0};
  double renderRotation = 0.0;
  sf::Vector2f renderPivot{0.0f, 0.0f};
  sf::Vector2f renderScale{1.0f, 1.0f};
  bool skipWhenHidden = true;
  bool attachToParent = true;
  std::int32_t variant = 0;  // look variant
  bool initialised = false;  // the render system has set the entity up
  bool _visible = false;
  bool showThisFrame = false;
  Cache cache;
  vek::inlined_vector<EntityID, kMaxChildren> children;
  vek::inlined_vector<RenderEffectBase*, kMaxEffects> effects;
  bool linkedToParent = false;
  EntityID linkedParent = InvalidID;
  bool linkedAsDelegate = false;
  float randomA = 0.0f;
  float randomB = 0.0f;
  double growTimer = 0.0;
  vek::inlined_vector<DeathAnimation, 4> deathAnimations;
};

// The renderable glows by itself: its glow or its tinted glow is on.
inline bool IsRenderableGlowing(const Renderable& renderable) { return renderable.glowC || renderable.tintedGlow; }

}  // namespace tq
