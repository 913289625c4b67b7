#pragma once
// Small set-up steps shared by the factories that build item and mob
// entities: draws that stay reproducible while a region is generated, body
// and drawing rectangles from a sprite map, and a sprite's own glow.

#include <SFML/Graphics/Color.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class Entity;
struct Physics;
struct Renderable;
struct SpriteMap;
struct SpriteResource;
struct StatusEffect;

// lo + u * (hi - lo), u from the generation's random source while one runs on
// this thread (gWorldGenRandom), else from the cosmetic source.
double RandomRealBetween(double lo, double hi);
// An int in [0, n]: the generation's uniformInt(0, n) while one runs (no draw
// for n <= 0), else CRand() % (n + 1), and 0 for n <= 0.
int RandomUpTo(int n);

// The body box and hit rectangle from the map's collision and hit rectangles
// (pixels, 8 to a block, rows growing downwards); a map without a collision
// rectangle gives the default item box, one without a hit rectangle leaves
// the hit rectangle as it is.
void SetBodyRectsFromSpriteMap(Physics& physics, const SpriteMap& map);
// The drawing bounds from the map's collision rectangle, or the default item
// box.
void SetBoundsFromSpriteMap(Renderable& renderable, const SpriteMap& map);

// Gives the entity the glow its sprite defines (strength and emissive
// colours), and with postIlluminate a permanent light of 4 x intensity in the
// sprite's first glow colour. Nothing for a sprite without glow.
void ApplySpriteGlow(Entity& e, bool postIlluminate, double intensity);
// Posts the entity's own permanent light (an innate illuminate status of the
// value and colour, with a flare when flare is set) on the item factory's
// stream; nothing while there is no stream.
void PostInnateLight(EntityID entity, double value, sf::Color colour, bool flare, sf::Color flareColour,
                     double flareRadius);
// Posts the effect as the entity's own (innate, no notice, no owner) on the
// item factory's stream; nothing while there is no stream.
void PostInnateStatus(EntityID entity, const StatusEffect& effect);

// Appends the points of the sprite's first frame to the flare points, in
// blocks from the frame's origin with y up. Nothing for a sprite without
// frames.
void AppendFlarePoints(Renderable& renderable, const SpriteResource& sprite);

}  // namespace tq
