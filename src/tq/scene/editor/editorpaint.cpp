// The region editor's per-frame step: it carries out the action a click
// armed, with the blocks tool's painting done here (the brush, the flood
// fill and the smoothing that slopes exposed corners). Every painted cell is
// told to the world, the renderer and the physics one cell at a time.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include <SFML/Window/Keyboard.hpp>

#include "tq/common/random/random.h"
#include "tq/controllers/aicontroller.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/editor/editorpaintutil.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/vectorhash.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

constexpr int kFillLimit = 2000;
constexpr int kFillRadius = 50;

using editorpaint::ChunksHigh;
using editorpaint::ChunksWide;
using editorpaint::CurrentWorld;
using editorpaint::KeyHeld;
using editorpaint::KillWorldObjectsAt;

bool ControlHeld() { return KeyHeld(sf::Keyboard::LControl) || KeyHeld(sf::Keyboard::RControl); }
bool AltHeld() { return KeyHeld(sf::Keyboard::LAlt) || KeyHeld(sf::Keyboard::RAlt); }

std::uint32_t U(int v) { return static_cast<std::uint32_t>(v); }

sf::Vector2i MouseCell() {
  const WorldPosition at(GetMouseWorldPosition());
  return {at.x, at.y};
}

void MarkNeighboursDirty(World& world, sf::Vector2i c) {
  world.markDirty(U(c.x - 1), U(c.y));
  world.markDirty(U(c.x + 1), U(c.y));
  world.markDirty(U(c.x), U(c.y - 1));
  world.markDirty(U(c.x), U(c.y + 1));
}

void InvalidateLighting(sf::Vector2i c) {
  if (gCore->renderer != nullptr) gCore->renderer->invalidateLightingAt(U(c.x), U(c.y), false);
}

void InvalidateFog(sf::Vector2i c) {
  if (gCore->renderer != nullptr) gCore->renderer->invalidateFowAt(U(c.x), U(c.y));
}

// The collision group row of the cell, and the one below when the cell
// starts a group row (a group's top row shapes the group below it).
void RebuildCollision(sf::Vector2i c) {
  PhysicsSystem* physics = gCore->physicsSystem;
  // Before its first step the physics builds every group from the world.
  if (physics == nullptr || physics->bodyWorld() == nullptr || !physics->mWorldBuilt) return;
  physics->rebuildChunk4Groups(c.x, c.y);
  if (c.y % 4 == 0) physics->rebuildChunk4Groups(c.x, c.y - 1);
}

void WakeFluid(sf::Vector2i c) {
  if (gCore->fluidManager != nullptr) gCore->fluidManager->wakeAround(c.x, c.y);
}
void WakeFire(sf::Vector2i c) {
  if (gCore->fireManager != nullptr) gCore->fireManager->wakeAround(c.x, c.y);
}
void TellAi(sf::Vector2i c) {
  if (gCore->aiController != nullptr) gCore->aiController->onBlockChanged(c.x, c.y, false);
}

}  // namespace

void editorpaint::KillWorldObjectsAt(EventStreamer& events, int x, int y) {
  const WorldObjectSystem* objects = gCore != nullptr ? gCore->worldObjectSystem : nullptr;
  if (objects == nullptr || x < 0 || y < 0) return;
  for (const EntityID id : objects->getAtMap(objects->mObjectCells, U(x), U(y))) {
    EvKillEntity kill;
    kill.entity = id;
    events.stream(kill);
  }
}

bool IsInsideInnerChunks(int x, int y) {
  return x >= kChunkCells && x <= (ChunksWide() - 1) * kChunkCells && y >= kChunkCells &&
         y <= (ChunksHigh() - 1) * kChunkCells;
}

bool IsAirInner(int x, int y) {
  const World* world = CurrentWorld();
  if (world == nullptr || !IsInsideInnerChunks(x, y)) return true;
  return world->getBlock(U(x), U(y)).type == 0;
}

bool IsFreeOfWorldObjects(int x, int y) {
  const WorldObjectSystem* objects = gCore != nullptr ? gCore->worldObjectSystem : nullptr;
  if (objects == nullptr || x < 0 || y < 0) return true;
  // Outside the centre chunk the map answers empty.
  return objects->getAtMap(objects->mObjectCells, U(x), U(y)).empty();
}

bool FillMatches(std::uint16_t startType, bool foreground, bool loose, int x, int y) {
  const World* world = CurrentWorld();
  if (world == nullptr || x < 0 || y < 0) return false;
  const std::uint16_t type = world->getBlockInLayer(U(x), U(y), foreground).type;
  if (!loose || gCore->blockManager == nullptr) return type == startType;
  return foreground ? gCore->blockManager->sameBaseBlock(startType, type)
                    : gCore->blockManager->hasVariant(startType, type);
}

void RegionScene::updateEditorActions() {
  if (!mEditorOn) return;
  switch (mEditorTool) {
    case ET_BLOCKS:
      if (!mPaintArmed) return;
      // The fill reaches far: it waits for a Control key.
      if (mFloodFill && !ControlHeld()) return;
      paintBrush();
      mKeepVariant = true;
      mKeepOrientation = true;
      if (mRecomputeFow && PassPaintThrottle(kFogResetThrottle, 2.0) && gCore->renderer != nullptr) {
        gCore->renderer->resetFogOfWar();
      }
      break;
    case ET_OBJECTS:
      if (!mPlaceArmed) return;
      applyObjectTool();
      break;
    case ET_MOBS:
      if (!mSpawnArmed) return;
      applyMobTool();
      break;
    case ET_ITEMS:
      if (!mItemArmed) return;
      applyItemTool();
      break;
    case ET_SOUNDS:
      if (!mSoundArmed || !IsMouseInWindow()) return;
      applySoundTool(GetMouseWorldPosition());
      break;
    case ET_TEMPLATES:
      if (!mStampArmed) return;
      applyTemplateTool();
      break;
    case ET_ELEMENTS:
      // Moving an element changes nothing in the world.
      if (mDragging && IsMouseInWindow()) dragEditorElement();
      return;
    default:
      return;
  }
  // Let the paused world run briefly so that the change shows.
  if (mGamePaused) mEditorWorldStep = 0.1f;
}

void RegionScene::paintBrush() {
  World* world = CurrentWorld();
  if (world == nullptr) return;

  if (mFloodFill && IsMouseInWindow()) {
    const sf::Vector2i start = MouseCell();
    if (IsInsideInnerChunks(start.x, start.y)) {
      const std::uint16_t startType = world->getBlockInLayer(U(start.x), U(start.y), mPaintForeground).type;
      std::deque<sf::Vector2i> queue{start};
      std::unordered_set<sf::Vector2i, VectorHasher> handled;
      // Every taken entry counts, duplicates and misses too.
      for (int taken = 0; taken < kFillLimit && !queue.empty(); ++taken) {
        const sf::Vector2i c = queue.front();
        queue.pop_front();
        if (!IsInsideInnerChunks(c.x, c.y) || !FillMatches(startType, mPaintForeground, mLooseFill, c.x, c.y) ||
            !IsFreeOfWorldObjects(c.x, c.y)) {
          continue;
        }
        paintCell(c.x - start.x, c.y - start.y);
        handled.insert(c);
        for (const sf::Vector2i d : {sf::Vector2i(-1, 0), sf::Vector2i(0, -1), sf::Vector2i(0, 1), sf::Vector2i(1, 0)}) {
          const sf::Vector2i n = c + d;
          const int distance = std::abs(n.x - start.x) + std::abs(n.y - start.y);
          if (!IsInsideInnerChunks(n.x, n.y) || distance > kFillRadius || handled.count(n) != 0) {
            handled.insert(n);
          } else {
            queue.push_back(n);
          }
        }
      }
    }
  }

  if (mBrushShape.draw || mBrushShape.smoothDraw) {
    if (mBrushSize < 1) mBrushSize = 1;
    const int s = mBrushSize;
    if (mBrushShape.square) {
      for (int dx = 1 - (s + 1) / 2; dx <= s / 2; ++dx) {
        for (int dy = 1 - (s + 1) / 2; dy <= s / 2; ++dy) paintCell(dx, dy);
      }
    } else {
      const int half = s / 2;
      // Large round brushes are trimmed so that they do not look square.
      const double limit = s <= 5 ? 1.0 : 0.8;
      for (int dx = -half; dx <= half; ++dx) {
        for (int dy = -half; dy <= half; ++dy) {
          const bool inside = half == 0 ? (dx == 0 && dy == 0) : std::hypot(dx, dy) / half <= limit;
          if (inside) paintCell(dx, dy);
        }
      }
    }
  }

  if (mBrushShape.smooth || mBrushShape.smoothDraw) {
    const int e = std::max(1, mBrushSize) + (mBrushShape.smoothDraw ? 2 : 0);
    for (int dx = 1 - (e + 1) / 2; dx <= e / 2; ++dx) {
      for (int dy = 1 - (e + 1) / 2; dy <= e / 2; ++dy) smoothCell(dx, dy);
    }
  }

  if (mBrushBlockInfo != nullptr && mBrushBlock.type != 0 && gCore->soundManager != nullptr &&
      PassPaintThrottle(kPlaceSoundThrottle, 0.5)) {
    gCore->soundManager->playPlaceSound(mBrushBlockInfo->sfxMaterial, 0.0, 0.0);
  }
}

void RegionScene::paintCell(int dx, int dy) {
  World* world = CurrentWorld();
  if (!mEditorOn || world == nullptr || !IsMouseInWindow()) return;
  const sf::Vector2i c = MouseCell() + sf::Vector2i(dx, dy);
  if (!IsEditableCell(c.x, c.y)) return;

  // The area around the stroke, kept to the centre chunk.
  const sf::IntRect around(c.x - 10, c.y + 7, 20, 15);
  const sf::IntRect centre(kChunkCells, 2 * kChunkCells, kChunkCells, kChunkCells);
  world->editedArea = UnionRect(world->editedArea, IntersectRect(around, centre));

  const bool foreground = mPaintForeground;
  const Block old = world->getBlockInLayer(U(c.x), U(c.y), foreground);
  const BlockInfo& brush = mBrushBlockInfo != nullptr ? *mBrushBlockInfo : GetBlockInfo(mBrushBlock.type, foreground);
  const bool sameType = old.type == mBrushBlock.type;

  if (brush.sprite.type == BLOCK_TYPE_SIMPLE_VARYING && sameType && brush.sprite.variationCount > 0) {
    mBrushBlock.variant =
        mKeepVariant ? old.variant : static_cast<std::uint8_t>((old.variant + 1) % brush.sprite.variationCount);
    mBrushBlock.packedValid = false;
  }

  const int decorators = static_cast<int>(brush.decorators.size());
  if (ControlHeld()) {
    if (brush.hasDecorators) {
      int decorator = 0;
      if (sameType) {
        decorator = mKeepVariant ? old.aux1 : (old.aux1 + 1) % (decorators + 1);
      } else {
        decorator = foreground ? RandInt(0, decorators) : RandInt(0, decorators - 1);
      }
      mBrushBlock.aux1 = static_cast<std::uint8_t>(decorator);
      mBrushBlock.packedValid = false;
    }
  } else if (foreground) {
    if (!AltHeld()) {
      if (brush.hasDecorators && brush.decorationMode == DECORATE_RANDOMLY) {
        int decorator = 0;
        if (!sameType && RandUnit() < brush.decorationProbability) decorator = RandInt(1, decorators);
        mBrushBlock.aux1 = static_cast<std::uint8_t>(decorator);
        mBrushBlock.packedValid = false;
      }
    } else if (sameType) {
      mBrushBlock.aux3 = mKeepOrientation ? old.aux3 : static_cast<std::uint8_t>((old.aux3 + 1) & 15);
      mBrushBlock.packedValid = false;
    }
  }

  if (brush.sprite.type == BLOCK_TYPE_SNAKE) {
    // A sprite without a size counts as one tile each way.
    const int tx = c.x / std::max(1, brush.sprite.snake.tilesWide);
    const int ty = c.y / std::max(1, brush.sprite.snake.tilesHigh);
    static constexpr std::uint8_t kTiles[2][2] = {{9, 10}, {6, 5}};  // [ty odd][tx odd]
    mBrushBlock.aux2 = kTiles[ty & 1][tx & 1];
    mBrushBlock.packedValid = false;
  }

  const bool clearing = mBrushBlock == Block();
  if (foreground) {
    world->setBlock(U(c.x), U(c.y), mBrushBlock);
    InvalidateLighting(c);
    RebuildCollision(c);
    if (clearing || GetBlockInfo(old.type, true).lightingType != LIGHTING_TYPE_OPAQUE) InvalidateFog(c);
    MarkNeighboursDirty(*world, c);
    if (clearing) {
      postClearBlock(U(c.x), U(c.y), false, 0);
    } else if (!sameType && brush.collision == COLLISION_TYPE_FULL) {
      KillWorldObjectsAt(*this, c.x, c.y);
    }
    if (!sameType) CreateBlockEmitters(c.x, c.y);
    WakeFluid(c);
    WakeFire(c);
    TellAi(c);
  } else {
    world->setBackgroundBlock(U(c.x), U(c.y), mBrushBlock);
    InvalidateLighting(c);
    if (clearing) postClearBlock(U(c.x), U(c.y), true, 0);
    MarkNeighboursDirty(*world, c);
    WakeFire(c);
  }
  markMapCellChanged(c.x, c.y);
}

void RegionScene::smoothCell(int dx, int dy) {
  World* world = CurrentWorld();
  if (!mEditorOn || world == nullptr || !IsMouseInWindow()) return;
  const sf::Vector2i c = MouseCell() + sf::Vector2i(dx, dy);
  if (!IsInsideInnerChunks(c.x, c.y)) return;

  if (!mPaintForeground) {
    world->setBackgroundBlock(U(c.x), U(c.y), mBrushBlock);
    InvalidateLighting(c);
    MarkNeighboursDirty(*world, c);
    WakeFire(c);
    return;
  }

  const Block old = world->getBlock(U(c.x), U(c.y));
  if (GetBlockInfo(old.type, true).geometry == GEOMETRY_TYPE_SLOPED) return;
  const bool left = IsAirInner(c.x - 1, c.y);
  const bool right = IsAirInner(c.x + 1, c.y);
  const bool up = IsAirInner(c.x, c.y + 1);
  const bool down = IsAirInner(c.x, c.y - 1);
  // The slope faces the two open sides: only an exposed corner is cut.
  bool flipH = false;
  bool flipV = false;
  if (left && up && !right && !down) {
  } else if (right && up && !left && !down) {
    flipH = true;
  } else if (left && down && !right && !up) {
    flipV = true;
  } else if (right && down && !left && !up) {
    flipH = true;
    flipV = true;
  } else {
    return;
  }
  if (gCore->blockManager == nullptr) return;
  const std::uint16_t sloped = gCore->blockManager->getSlopedVariant(old.type);
  if (sloped == old.type) return;

  Block block(sloped);
  block.flipH = flipH;
  block.flipV = flipV;
  // Whatever stood in the cell cannot stay inside the slope.
  addTimer([this, c] { KillWorldObjectsAt(*this, c.x, c.y); }, 0.0);
  mEditorWorldStep = 0.1f;

  world->setBlock(U(c.x), U(c.y), block);
  CreateBlockEmitters(c.x, c.y);
  InvalidateLighting(c);
  RebuildCollision(c);
  InvalidateFog(c);
  MarkNeighboursDirty(*world, c);
  WakeFluid(c);
  WakeFire(c);
  TellAi(c);
  markMapCellChanged(c.x, c.y);
}

}  // namespace tq
