// Painting fluid and fire with the mouse (the debug mode's chords and the
// editor's fluids tool), and the objects tool's placement preview: where the
// chosen object would attach near the mouse. Single cells go through events
// on the scene's stream; fills write the fluid manager's cells directly.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <unordered_set>
#include <utility>

#include <imgui.h>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "tq/scene/editor/editorpaintutil.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/vectorhash.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/world/worldqueries.h"

namespace tq {

namespace {

constexpr int kFillLimit = 5000;
constexpr int kFillRadius = 128;
constexpr std::uint8_t kFullAmount = 7;

using editorpaint::ChunksHigh;
using editorpaint::ChunksWide;
using editorpaint::CurrentWorld;
using editorpaint::KeyHeld;

std::function<double()>& ClockSeam() {
  static std::function<double()> clock;
  return clock;
}
std::function<bool(int)>& MouseButtonSeam() {
  static std::function<bool(int)> held;
  return held;
}

double ClockSeconds() {
  if (ClockSeam()) return ClockSeam()();
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double& LastPass(PaintThrottle which) {
  static double last[kPaintThrottleCount] = {-1.0e300, -1.0e300, -1.0e300};
  return last[which];
}

// Without a window there is no mouse to ask.
bool ButtonHeld(sf::Mouse::Button button) {
  if (MouseButtonSeam()) return MouseButtonSeam()(static_cast<int>(button));
  return gCore != nullptr && gCore->window != nullptr && gCore->windowFocused && sf::Mouse::isButtonPressed(button);
}

// 0, +1, -1, +2, -2, ...
int Spread(int i) { return i == 0 ? 0 : (i % 2 == 1 ? (i + 1) / 2 : -(i / 2)); }

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool Attaches(int x, int y, int tx, int ty) {
  if (x < 0 || y < 0 || tx < 0 || ty < 0) return false;
  return CanAttachWorldObject(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(tx),
                              static_cast<unsigned>(ty));
}

ObjectPlacement Found(int x, int y, int sx, int sy) {
  ObjectPlacement placement;
  placement.found = true;
  placement.cell = {x, y};
  placement.side = {sx, sy};
  return placement;
}

}  // namespace

// The cells painting writes to: the inner chunks with their upper bounds
// excluded (IsInsideInnerChunks, which the fills walk, includes them).
bool IsEditableCell(int x, int y) {
  return x >= kChunkCells && y >= kChunkCells && x / kChunkCells < ChunksWide() - 1 &&
         y / kChunkCells < ChunksHigh() - 1;
}

void SetPaintClockForTests(std::function<double()> clock) {
  ClockSeam() = std::move(clock);
  for (int i = 0; i < kPaintThrottleCount; ++i) LastPass(static_cast<PaintThrottle>(i)) = -1.0e300;
}

void SetPaintMouseButtonsForTests(std::function<bool(int button)> held) { MouseButtonSeam() = std::move(held); }

bool PassPaintThrottle(PaintThrottle which, double period) {
  const double now = ClockSeconds();
  double& last = LastPass(which);
  if (now - last <= period) return false;
  last = now;
  return true;
}

bool IsFluidFillable(int x, int y) {
  const World* world = CurrentWorld();
  if (world == nullptr || x < 0 || y < 0) return false;
  const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  const BlockInfo& info = GetBlockInfo(block.type, true);
  if (info.collision != COLLISION_TYPE_NONE && !info.isPorous) return false;
  return IsFreeOfWorldObjects(x, y);
}

void PaintFluidCell(std::uint8_t amount, bool source, std::uint8_t fluidKind, int x, int y) {
  FluidManager* fluids = gCore != nullptr ? gCore->fluidManager : nullptr;
  if (fluids == nullptr || !IsEditableCell(x, y)) return;
  FluidChunk* chunk = ChunkOfWorldCell(fluids->mFluidArray, x, y);
  if (chunk == nullptr) return;
  const int lx = x % kChunkCells;
  const int ly = y % kChunkCells;
  FluidSubChunkData* data = chunk->getSubChunk(lx / 16, ly / 16);
  if (data == nullptr) {
    // Nothing to take away where there is no sub-chunk.
    if (amount == 0) return;
    data = chunk->createSubChunk(lx / 16, ly / 16);
  }
  FluidCell& cell = data->cells[FluidChunk::cellIndex(lx, ly)];
  if (!cell.open) return;
  fluids->wakeSubChunkAt(x, y);
  cell.set(fluidKind, amount, source);
}

ObjectPlacement FindObjectPlacement(const WOInfo* info, int attachKind, sf::Vector2<double> mouse) {
  const WorldPosition at(mouse);
  const int cx = at.x;
  const int cy = at.y;
  const int span = info != nullptr ? info->doorSize : 1;
  const World* world = CurrentWorld();

  switch (attachKind) {
    case static_cast<int>(AttachmentType::Normal):
    case static_cast<int>(AttachmentType::Hanging):
    case static_cast<int>(AttachmentType::Door):
    case static_cast<int>(AttachmentType::Internal): {
      const bool hanging = attachKind == static_cast<int>(AttachmentType::Hanging);
      const int rows = hanging ? 9 : 8;
      for (int r = 0; r < rows; ++r) {
        const int y = hanging ? cy + r : cy - r;
        for (int i = 0; i < 9; ++i) {
          const int x = cx + Spread(i);
          switch (attachKind) {
            case static_cast<int>(AttachmentType::Normal):
              if (Attaches(x, y, x, y - 1)) return Found(x, y, 0, -1);
              break;
            case static_cast<int>(AttachmentType::Hanging):
              if (Attaches(x, y, x, y + 1)) return Found(x, y, 0, 1);
              break;
            case static_cast<int>(AttachmentType::Door):
              // Floor and ceiling both hold it.
              if (Attaches(x, y, x, y - 1) && Attaches(x, y + span - 1, x, y + span)) return Found(x, y, 0, -1);
              break;
            default:  // inside a block
              if (world != nullptr && x >= 0 && y >= 0 &&
                  world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) != Block()) {
                return Found(x, y, 0, 0);
              }
              break;
          }
        }
      }
      return {};
    }
    case static_cast<int>(AttachmentType::HDoor):
      // Wall to wall: both ends are held.
      for (int r = 0; r < 8; ++r) {
        const int y = cy + Spread(r);
        for (int i = 0; i < 9; ++i) {
          const int x = cx + Spread(i);
          if (Attaches(x, y, x - 1, y) && Attaches(x + span - 1, y, x + span, y)) return Found(x, y, -1, 0);
        }
      }
      return {};
    case static_cast<int>(AttachmentType::Directional):
    case static_cast<int>(AttachmentType::Side): {
      const bool wallsOnly = attachKind == static_cast<int>(AttachmentType::Side);
      // The sides going round the cell; the search starts at the side of
      // the triangle (cut by the cell's diagonals) that holds the cursor.
      static constexpr int kRound[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
      const double fx = at.fx;
      const double fy = at.fy;
      int first = 2;  // left
      if (fx > 1.0 - fy) {
        first = fx > fy ? 0 : 1;  // right, top
      } else if (fx > fy) {
        first = 3;  // bottom
      }
      for (int r = 0; r <= 8; ++r) {
        for (int i = 0; i <= 2 * r; ++i) {
          const int ox = Spread(i);
          for (int j = 0; j <= 2 * r; ++j) {
            const int oy = Spread(j);
            if (std::abs(ox) != r && std::abs(oy) != r) continue;
            const int x = cx + ox;
            const int y = cy + oy;
            for (int k = 0; k < 4; ++k) {
              const int sx = kRound[(first + k) % 4][0];
              const int sy = kRound[(first + k) % 4][1];
              if (wallsOnly && sx == 0) continue;
              // Outer rings hang only on their outer side.
              if (r > 0 && (sx != 0 ? sx != Sign(ox) : sy != Sign(oy))) continue;
              if (Attaches(x, y, x + sx, y + sy)) return Found(x, y, sx, sy);
            }
          }
        }
      }
      return {};
    }
    default:  // walls, floating and invalid kinds are never placed by the mouse
      return {};
  }
}

void RegionScene::updatePaintTools() {
  if (gCore == nullptr) return;

  if (mEditorOn && mEditorTool == ET_OBJECTS && !ImGuiWantsMouse() && IsMouseInWindow()) {
    const ObjectChoice& choice = mObjectChoice;
    const bool chosen = choice.kind == ObjectChoice::kSpecial ? !choice.specialName.empty() : choice.info != ResourceID();
    if (!chosen) {
      mPlacementValid = false;
    } else {
      const WOInfo* info = nullptr;
      int attachKind = static_cast<int>(AttachmentType::Normal);
      if (choice.kind == ObjectChoice::kWorldObject) {
        info = FindWOInfo(choice.info);
        if (info != nullptr) attachKind = static_cast<int>(info->attachment);
      } else if (choice.kind == ObjectChoice::kPlant) {
        const PlantInfo* plant = GetPlantInfo(static_cast<int>(choice.info.value));
        if (plant != nullptr && plant->type == PlantType::HangingPlant) {
          attachKind = static_cast<int>(AttachmentType::Hanging);
        }
      }
      const ObjectPlacement placement = FindObjectPlacement(info, attachKind, GetMouseWorldPosition());
      mPlacementValid = placement.found;
      if (placement.found) {
        mPlacementCell = placement.cell;
        mPlacementSide = placement.side;
      }
    }
  }

  // The gate runs every frame, painting or not.
  const bool gateOpen = PassPaintThrottle(kPaintGateThrottle, 0.1);
  if (!mActive || gCore->isControllerMode()) return;

  bool paint = false;
  bool erase = false;
  bool fire = false;
  bool fill = false;
  if (!mEditorOn) {
    if (mDebugMode &&
        (ButtonHeld(sf::Mouse::Middle) || (ButtonHeld(sf::Mouse::Left) && KeyHeld(sf::Keyboard::LAlt)))) {
      erase = KeyHeld(sf::Keyboard::LControl) || KeyHeld(sf::Keyboard::RControl);
      paint = !erase;
      fire = KeyHeld(sf::Keyboard::LShift) || KeyHeld(sf::Keyboard::RShift);
    }
    // Debug painting is always water; the editor's tool starts again with it.
    mFluidKind = 0;
  } else if (!ImGuiWantsMouse()) {
    if (mEditorTool == ET_FLUIDS) {
      if (ButtonHeld(sf::Mouse::Left)) {
        paint = true;
      } else if (ButtonHeld(sf::Mouse::Right)) {
        erase = true;
      }
    }
    fill = mFluidFill;
  }

  if (!IsMouseInWindow() || !(paint || erase || fire)) return;
  const sf::Vector2<double> mouse = GetMouseWorldPosition();
  const sf::Vector2i target(static_cast<int>(mouse.x), static_cast<int>(mouse.y));
  if (!gateOpen) return;

  const std::uint8_t amount = paint ? kFullAmount : 0;
  if (fill) {
    std::deque<sf::Vector2i> queue{target};
    std::unordered_set<sf::Vector2i, VectorHasher> handled;
    std::unordered_set<sf::Vector2i, VectorHasher> queued{target};
    for (int taken = 0; taken < kFillLimit && !queue.empty(); ++taken) {
      const sf::Vector2i c = queue.front();
      queue.pop_front();
      if (!IsInsideInnerChunks(c.x, c.y) || !IsFluidFillable(c.x, c.y)) continue;
      PaintFluidCell(amount, paint, mFluidKind, c.x, c.y);
      handled.insert(c);
      // Sideways and down only: a fill never climbs.
      for (const sf::Vector2i d : {sf::Vector2i(-1, 0), sf::Vector2i(0, -1), sf::Vector2i(1, 0)}) {
        const sf::Vector2i n = c + d;
        const int distance = std::abs(n.x - target.x) + std::abs(n.y - target.y);
        if (IsInsideInnerChunks(n.x, n.y) && distance <= kFillRadius && handled.count(n) == 0 &&
            queued.count(n) == 0) {
          queue.push_back(n);
          queued.insert(n);
        } else {
          handled.insert(n);
        }
      }
    }
    return;
  }

  if (!IsEditableCell(target.x, target.y)) return;
  if (fire) {
    EvSetFire record;
    record.what = InvalidID;
    record.x = static_cast<std::uint32_t>(target.x);
    record.y = static_cast<std::uint32_t>(target.y);
    record.fire = !erase;
    stream(record);
  } else {
    EvSetWater record;
    record.x = static_cast<std::uint32_t>(target.x);
    record.y = static_cast<std::uint32_t>(target.y);
    record.amount = amount;
    record.source = paint;
    record.type = static_cast<Fluid>(mFluidKind);
    stream(record);
  }
}

}  // namespace tq
