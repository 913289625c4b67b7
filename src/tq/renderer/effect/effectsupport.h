#pragma once
// What the entity render effects share: the squash-and-stretch step, the
// entity's body box and the lookup of the renderable an effect restores.

#include <span>

#include "tq/common/strongalias.h"

namespace tq {

class Entity;
struct Renderable;

// One row of a squash table: once the step's measure passes the threshold,
// the effect scale changes by (dx, dy) times the strength every update.
struct SquashRow {
  double threshold;
  float dx;
  float dy;
};

// The hit and place squash: a wide squash, a stretch, a settle, then still.
inline constexpr SquashRow kHitSquash[4] = {
    {0.0, 0.2f, -0.3f}, {0.075, -0.05f, 0.1f}, {0.15, 0.05f, -0.025f}, {0.15, 0.0f, 0.0f}};

struct Squash {
  double timer = 0.0;
  int step = 0;
  float dx = 0.0f;
  float dy = 0.0f;

  // Takes the next row when `progress` is past its threshold (at or past
  // with atLeast): the deltas become the row's times the strength and the
  // timer restarts. At most one row per call.
  void advance(std::span<const SquashRow> rows, double progress, float strength, bool atLeast = false);
  // The usual measure: the step timer.
  void advance(std::span<const SquashRow> rows, float strength, bool atLeast = false) {
    advance(rows, timer, strength, atLeast);
  }
  // Adds the deltas to the renderable's effect scale.
  void apply(Renderable& renderable) const;
};

// The entity's body box relative to its position (blocks, y up): left edge,
// top edge + 0.5, width, height. Zero without a physics component.
struct BodyBox {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};
BodyBox BodyBoxOf(Entity& entity);

// The live entity's renderable, or null when the entity or its renderable is
// gone (an effect deleted with its entity has nothing to restore).
Renderable* EffectRenderable(EntityID entity);

}  // namespace tq
