#pragma once
// Fixed objects put into the world at a block cell: world objects standing
// on the block below, held by a neighbouring block, inside a block or on the
// background wall; the grass and sandstone floor traps; arrows stuck in a
// block. Unlike loose items these entities are live at once: every component
// is added enabled. Each operation stores the new entity in out and returns
// it, or the invalid id when it makes nothing (after a warning where the
// caller could not have known better).
//
// The world-object and plant factories complete the placed objects (name,
// health, interaction); traps and stuck arrows come complete. Saves restore
// them through the same calls, keyed by the WorldObject's serialType.

#include <span>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

struct Physics;
struct WOInfo;

// The kinds placed objects are saved under (WorldObject::serialType).
constexpr int kSerialGrassTrap = 4;
constexpr int kSerialSandstoneTrap = 5;
constexpr int kSerialStuckArrow = 8;

// The side an object at (x, y) is held from by the anchor cell (ax, ay):
// 3 anchor to the right, 2 to the left, 1 above, 0 below; 1 for any other
// cell. The horizontal test comes first.
int AttachDirection(int x, int y, int ax, int ay);

// Appends sprite-map platform rectangles (pixels, y down) to the body's
// platform list in blocks, moved by shift blocks; the list holds four, a
// further one is reported and dropped.
void AddPlatformRects(Physics& physics, std::span<const sf::FloatRect> rects, sf::Vector2f shift = {0.0f, 0.0f});

// An object standing on the block below (x, y), or floating free without a
// support test. A floating object's body takes the shapes of its sprite.
EntityID& CreateStandingObject(EntityID& out, int x, int y, ResourceID sprite, int layer, int serialType,
                               bool floating);
// An object held by the neighbouring block on the side of direction (0
// below, 1 above, 2 left, 3 right); it shows the direction's animation
// ("n___", "s___", "e___", "w___") when its sprite has one. name only goes
// into the refusal warning.
EntityID& CreateDirectionalObject(EntityID& out, const char* name, int x, int y, int direction, ResourceID sprite,
                                  int layer, int serialType);
// An object inside its own cell's block: no support test, no body.
EntityID& CreateInternalObject(EntityID& out, int x, int y, ResourceID sprite, int layer);
// An object on the background wall of its cell, playing "wrld".
EntityID& CreateWallObject(EntityID& out, int x, int y, ResourceID sprite, const WOInfo& info, int layer);

// The floor traps that dissolve when stepped on. Neighbouring traps play
// "til1" to "til4" by x so that their pictures tile; the fluid around is
// woken since the trap now holds it up.
EntityID& CreateGrassTrap(EntityID& out, int x, int y);
EntityID& CreateSandstoneTrap(EntityID& out, int x, int y);

// An arrow that hit block (x, y) at the fraction (fx, fy) of the cell,
// flying along dir (only the sign of dir.x counts) at angle radians, drawn
// mirrored when flip. A nearly level arrow that grazes the bottom or top
// edge of the block is tilted into it at a random angle.
EntityID& CreateStuckArrowAtHit(EntityID& out, int x, int y, float fx, float fy, sf::Vector2f dir, bool flip,
                                double angle);
// The stuck arrow at pos, held by block (x, y): an item of one "item/arrow"
// that can be picked up, with its light bubble. Nothing (and no warning)
// when the cell holds no block.
EntityID& CreateStuckArrow(EntityID& out, int x, int y, bool flip, sf::Vector2<double> pos, double angle);

}  // namespace tq
