#pragma once
// The light sprites of a frame as plain records: which sprite goes where, at
// what scale and in which colour. The renderer's light passes draw them; the
// records let the choice be checked without a window.

#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/renderer/rendersystem.h"

namespace tq {

class Renderer;

enum class LightSpriteKind { Halo, FlareSimple, FlareHard };

struct LightSpriteDraw {
  LightSpriteKind kind = LightSpriteKind::Halo;
  sf::Vector2<double> position{0.0, 0.0};  // world blocks
  float scale = 1.0f;
  sf::Color colour;
};

using EntityLights = std::vector<RenderSystem::EntityLight>;

// Empty when the renderer's torch, glow and projectile lists and the lights
// are all empty.
std::vector<LightSpriteDraw> TorchLightSprites(const Renderer& renderer, const EntityLights& lights);
std::vector<LightSpriteDraw> DistortionSprites(const Renderer& renderer, const EntityLights& lights);
// Empty when the torch and glow lists and the lights are empty (projectiles
// have no flare).
std::vector<LightSpriteDraw> FlareSprites(const Renderer& renderer, const EntityLights& lights);

}  // namespace tq
