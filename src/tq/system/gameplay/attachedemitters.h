#pragma once
// Attached emitters: emitter entities that follow a parent entity (burning
// items, lava, smoke, ice, mist, glows), each with fixed settings per kind,
// and the stand-alone area emitter (rot clouds, checkpoints, respawns).
// Every builder makes the entity with all components enabled, so it runs at
// once. A parent that is not a live entity is a game error (G_FATAL); once the
// process has raised one, the builder makes nothing and gives InvalidID.

#include <cstdint>
#include <functional>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/particleemitter.h"

namespace tq {

class Entity;

// The generic attached emitter ("a particle emitter"): plain particles over
// the parent's rectangle scaled about its centre by factor. It only detaches
// when the parent goes.
Entity& CreateAttachedEmitter(int layer, float factor, EntityID parent);

// Flames at a point of the parent's sprite over a centred w x h box; they
// sway in the wind.
void CreateFireEmitterAtPoint(EntityID& out, int point, EntityID parent, int layer, float density, float size, float w,
                              float h);
// Box arguments are (x, top, width, height) relative to the parent. The fire,
// magma, smoke and ice kinds are left out below graphics level 1.
void CreateFireEmitter(EntityID& out, EntityID parent, const float box[4], int layer, float density, float size,
                       float life);
// Drawn on layer 201; the second argument is not used.
void CreateMagmaEmitter(EntityID& out, EntityID parent, int unused, float density, float size, const float box[4]);
void CreateSmokeEmitter(EntityID& out, int point, EntityID parent, int layer, float density, float size,
                        const float box[4]);
void CreateIceEmitter(EntityID& out, int point, EntityID parent, int layer, float density, float size, float life,
                      const float box[4]);
// Glowing particles fading through the colours (at least one: an empty list is
// a game error; one colour gives no colour keys).
void CreateColouredEmitter(EntityID& out, EntityID parent, int layer, float density, float size,
                           const std::vector<sf::Color>& colours, float w, float h);
// White mist, sparks and a glow over the parent; alphaFactor scales the
// colours' alpha. The glow also lights its surroundings.
void CreateWhiteMistEmitter(EntityID& out, int layer, float density, EntityID parent, float alphaFactor);
void CreateWhiteSparkEmitter(EntityID& out, int layer, float density, EntityID parent, float alphaFactor);
void CreateWhiteGlowEmitter(EntityID& out, int layer, float density, EntityID parent, float alphaFactor);

// A stand-alone entity on the layer emitting over the w x h box centred on
// the point for `duration` seconds, fading through four stages; the particle
// system removes it once its particles are gone. The invalid id when nothing
// was made.
EntityID CreateAreaEmitterEntity(int layer, float duration, sf::Vector2<double> pos, float w, float h);
// Test seam: while set, CreateAreaEmitterEntity answers with it and makes nothing.
using CreateAreaEmitterFunction = std::function<EntityID(int, float, sf::Vector2<double>, float, float)>;
void SetCreateAreaEmitterForTests(CreateAreaEmitterFunction function);

// Eight colour keys at 1/8, 2/8 .. 1 of the life ramping through the packed
// colours (0xRRGGBBAA) in order; the last colour holds for the final part.
std::vector<ParticleColourKey> BuildColourKeys(const std::vector<std::uint32_t>& colours);

}  // namespace tq
