// The lighting managers: reading sources and falloff from the world, the
// update passes over a rectangle of sub-chunks, and publishing the result for
// the light images.

#include "tq/renderer/tiles/lightingmanager.h"

#include <algorithm>

#include "tq/common/log.h"
#include "tq/renderer/tiles/lightingmanager_spread.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

constexpr int kCentre = kChunkCells;  // global cell of the centre chunk's local 0

bool inGlobalBounds(int sx, int sy) {
  return sx >= 0 && sx < NumberOfSubChunksWide && sy >= 0 && sy < NumberOfSubChunksWide;
}

bool IsOpen(std::uint16_t id) {
  if (id == 0) return true;
  const LightingType type = GetBlockInfo(id, true).lightingType;
  return type == LIGHTING_TYPE_TRANSPARENT || type == LIGHTING_TYPE_SNOW;
}

// IsOpen for runs of the same block, as rock and air come: the block table
// is only asked when the block changes.
class OpenBlocks {
 public:
  bool operator()(std::uint16_t id) {
    if (id != mId) {
      mId = id;
      mOpen = IsOpen(id);
    }
    return mOpen;
  }

 private:
  std::uint16_t mId = 0;
  bool mOpen = true;
};

// What the source and falloff rules read besides the cells.
struct SourceRules {
  const WorldChunk* chunk;
  int kind;
  bool objectLighting;  // light-giving objects have their own layer
  bool blockers;        // objects may stop light
  LightObjectQueries objects;
};

SourceRules RulesFor(const WorldChunk* chunk, int kind, const LightObjectQueries& objects) {
  SourceRules rules{chunk, kind, false, false, objects};
  if (gCore != nullptr) {
    const GraphicsSettings& settings = gCore->graphicsSettings;
    rules.objectLighting = settings.lighting && settings.graphicsLevel >= 1;
    rules.blockers = settings.graphicsLevel >= 1;
  }
  return rules;
}

void ReadCell(const SourceRules& rules, OpenBlocks& isOpen, int x, int y, std::uint8_t& source,
              std::uint8_t& falloff) {
  const unsigned gx = static_cast<unsigned>(kCentre + x);
  const unsigned gy = static_cast<unsigned>(kCentre + y);
  const int index = y * kChunkCells + x;
  const bool open = isOpen(rules.chunk->foreground[index].type);
  const bool skyWall = rules.chunk->background[index].type == 0;
  bool isSource = false;
  if (open) {
    if (rules.kind == LightingManager::kBlockLight) {
      isSource = skyWall || rules.objects.blockLightAt(gx, gy) ||
                 (!rules.objectLighting && rules.objects.objectLightAt(gx, gy));
    } else {
      isSource = rules.objectLighting && rules.objects.objectLightAt(gx, gy);
    }
  }
  source = isSource ? 1 : 0;
  // Closed cells block light anyway: the object query is left for open ones.
  if (!open || (rules.blockers && rules.objects.blocksLightAt(gx, gy))) {
    falloff = 255;
  } else if (rules.kind == LightingManager::kBlockLight) {
    falloff = 32;
  } else {
    falloff = skyWall ? 32 : 48;
  }
}

// Reads sources and falloff of a dirty sub-chunk again and, when either
// changed, recomputes its own light and has its neighbours hand theirs over
// again.
void UpdateSubChunk(LightChunk& chunk, const SourceRules& rules, int sx, int sy) {
  LightSubChunk& flags = chunk.subChunks[sy * 16 + sx];
  if (!flags.dirty) return;
  bool sourceChanged = false;
  bool falloffChanged = false;
  OpenBlocks isOpen;
  for (int ly = 0; ly < 16; ++ly) {
    for (int lx = 0; lx < 16; ++lx) {
      const int x = sx * 16 + lx;
      const int y = sy * 16 + ly;
      const int i = LightChunk::cellIndex(x, y);
      std::uint8_t source = 0;
      std::uint8_t falloff = 0;
      ReadCell(rules, isOpen, x, y, source, falloff);
      sourceChanged = sourceChanged || source != chunk.source[i];
      falloffChanged = falloffChanged || falloff != chunk.falloff[i];
      chunk.source[i] = source;
      chunk.falloff[i] = falloff;
    }
  }
  bool internalChanged = false;
  if (sourceChanged || falloffChanged) {
    internalChanged = lighting::ComputeInternal(chunk, sx, sy);
    for (int d = 0; d < 4; ++d) {
      const BorderDirection dir = static_cast<BorderDirection>(d);
      const int nx = sx + BorderDx(dir);
      const int ny = sy + BorderDy(dir);
      if (!inGlobalBounds(nx, ny)) continue;
      LightCell* cells = chunk.border[d].data() + (sy * 16 + sx) * 256;
      std::fill(cells, cells + 256, LightCell{});
      chunk.subChunks[ny * 16 + nx].outgoing[static_cast<int>(Opposite(dir))] = true;
    }
  }
  flags.dirty = false;
  if (internalChanged || falloffChanged) {
    flags.needsRendering = true;
    flags.changed = true;
    for (bool& out : flags.outgoing) out = true;
  }
}

int CellLight(const LightChunk& chunk, int i) {
  int light = chunk.internal[i].light;
  for (const auto& layer : chunk.border) light = std::max(light, static_cast<int>(layer[i].light));
  return std::clamp(light, 0, 255);
}

// CellLight of the 256 cells of the sub-chunk at base, layer by layer.
void SubChunkLights(const LightChunk& chunk, int base, std::uint8_t* out) {
  std::int16_t light[256];
  const LightCell* internal = chunk.internal.data() + base;
  for (int li = 0; li < 256; ++li) light[li] = internal[li].light;
  for (const auto& layer : chunk.border) {
    const LightCell* cells = layer.data() + base;
    for (int li = 0; li < 256; ++li) light[li] = std::max(light[li], cells[li].light);
  }
  for (int li = 0; li < 256; ++li) out[li] = static_cast<std::uint8_t>(std::clamp<int>(light[li], 0, 255));
}

// Copies a changed sub-chunk's light into the published map and asks for the
// light images it touches to be rebuilt: its own, and a neighbour's where a
// differing cell lies on the edge they share.
void Publish(LightChunk& chunk, int sx, int sy) {
  LightSubChunk& flags = chunk.subChunks[sy * 16 + sx];
  if (!flags.changed) return;
  flags.changed = false;
  const int base = (sy * 16 + sx) * 256;
  std::uint8_t light[256];
  SubChunkLights(chunk, base, light);
  std::uint8_t* published = chunk.published.data() + base;
  bool differs = false;
  bool left = false;
  bool right = false;
  bool bottom = false;
  bool top = false;
  for (int li = 0; li < 256; ++li) {
    if (light[li] == published[li]) continue;
    const int lx = li & 15;
    const int ly = li >> 4;
    differs = true;
    left = left || lx == 0;
    right = right || lx == 15;
    bottom = bottom || ly == 0;
    top = top || ly == 15;
  }
  if (!differs) return;
  std::copy(light, light + 256, published);
  flags.needsRendering = true;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (!inGlobalBounds(sx + dx, sy + dy)) continue;
      const bool alongX = dx == 0 || (dx < 0 ? left : right);
      const bool alongY = dy == 0 || (dy < 0 ? bottom : top);
      if (alongX && alongY) chunk.subChunks[(sy + dy) * 16 + sx + dx].needsRendering = true;
    }
  }
}

}  // namespace

// ---- directions ----

int BorderDx(BorderDirection direction) {
  switch (direction) {
    case BorderDirection::Right:
      return 1;
    case BorderDirection::Left:
      return -1;
    default:
      return 0;
  }
}

int BorderDy(BorderDirection direction) {
  switch (direction) {
    case BorderDirection::Top:
      return 1;
    case BorderDirection::Bottom:
      return -1;
    default:
      return 0;
  }
}

BorderDirection Opposite(BorderDirection direction) {
  switch (direction) {
    case BorderDirection::Top:
      return BorderDirection::Bottom;
    case BorderDirection::Bottom:
      return BorderDirection::Top;
    case BorderDirection::Right:
      return BorderDirection::Left;
    case BorderDirection::Left:
      return BorderDirection::Right;
    default:
      return BorderDirection::Unknown;
  }
}

// ---- light chunk ----

LightChunk::LightChunk()
    : internal(kCells), published(kCells, 0), falloff(kCells, 0), source(kCells, 0) {
  for (auto& layer : border) layer.assign(kCells, LightCell{});
}

void LightChunk::clear() {
  std::fill(internal.begin(), internal.end(), LightCell{});
  for (auto& layer : border) std::fill(layer.begin(), layer.end(), LightCell{});
  std::fill(published.begin(), published.end(), 0);
  std::fill(falloff.begin(), falloff.end(), 0);
  std::fill(source.begin(), source.end(), 0);
  std::fill(std::begin(subChunks), std::end(subChunks), LightSubChunk{});
}

int LightChunk::getLight(int cx, int cy) const { return CellLight(*this, cellIndex(cx, cy)); }

bool LightChunk::isSubChunkDark(int sx, int sy) const {
  const int base = (sy * 16 + sx) * 256;
  for (int li = 0; li < 256; ++li) {
    if (CellLight(*this, base + li) != 0) return false;
  }
  return true;
}

bool LightChunk::hasPendingWork(int sx, int sy, const SubChunkRect& rect) const {
  const LightSubChunk& flags = subChunks[sy * 16 + sx];
  for (int d = 0; d < 4; ++d) {
    if (flags.outgoing[d] || flags.propagate[d]) return true;
    const BorderDirection dir = static_cast<BorderDirection>(d);
    if (flags.incoming[d] && rect.contains(sx + BorderDx(dir), sy + BorderDy(dir))) return true;
  }
  return false;
}

LightSubChunk& LightChunk::subChunk(int scx, int scy) {
  TQ_CHECK(0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide);
  scx = std::clamp(scx, 0, NumberOfSubChunksWide - 1);
  scy = std::clamp(scy, 0, NumberOfSubChunksWide - 1);
  return subChunks[scy * 16 + scx];
}

namespace {

// One side flag of a sub-chunk. After a failed check (which only logs once
// the process has thrown once) the nearest sub-chunk's flag stands in.
bool& SideFlag(LightSubChunk* subChunks, int scx, int scy, BorderDirection direction, bool (LightSubChunk::*flags)[4]) {
  TQ_CHECK(0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide &&
           direction != BorderDirection::Unknown);
  const int d = direction == BorderDirection::Unknown ? 0 : static_cast<int>(direction);
  LightSubChunk& sub = subChunks[std::clamp(scy, 0, NumberOfSubChunksWide - 1) * 16 + std::clamp(scx, 0, NumberOfSubChunksWide - 1)];
  return (sub.*flags)[d];
}

}  // namespace

bool& LightChunk::outgoing(int scx, int scy, BorderDirection direction) {
  return SideFlag(subChunks, scx, scy, direction, &LightSubChunk::outgoing);
}

bool& LightChunk::propagate(int scx, int scy, BorderDirection direction) {
  return SideFlag(subChunks, scx, scy, direction, &LightSubChunk::propagate);
}

bool& LightChunk::incoming(int scx, int scy, BorderDirection direction) {
  return SideFlag(subChunks, scx, scy, direction, &LightSubChunk::incoming);
}

const LightCell& LightChunk::borderCell(BorderDirection direction, int cx, int cy) const {
  return border[static_cast<int>(direction) & 3][cellIndex(cx, cy)];
}

// ---- manager ----

LightObjectQueries WorldObjectLightQueries() {
  return LightObjectQueries{WorldObjectLightAt, WorldObjectWindowAt, WorldObjectBlocksFogAt};
}

LightingManager::LightingManager(int lightKind) : mLightKind(lightKind), mObjects(WorldObjectLightQueries()) {
  mLightChunks.resize(1);
}

void LightingManager::init() {
  mWorld = gCore != nullptr ? gCore->world : nullptr;
  // Without a world the sizes fail the check below.
  mLightChunksWide = mWorld != nullptr ? mWorld->chunksWide() - 2 : 0;
  mLightChunksHigh = mWorld != nullptr ? mWorld->chunksHigh() - 2 : 0;
  TQ_CHECK(mLightChunksWide == 1 && mLightChunksHigh == 1);
  reset();
}

void LightingManager::reset() {
  for (std::size_t i = 0; i < mLightChunks.size(); ++i) {
    LightChunk& chunk = mLightChunks[i];
    chunk.clear();
    const int wide = std::max(mLightChunksWide, 1);
    chunk.x = static_cast<std::int32_t>(i) % wide + 1;
    chunk.y = static_cast<std::int32_t>(i) / wide + 1;
  }
}

LightChunk* LightingManager::getChunk(int cx, int cy) {
  if (mLightChunks.empty()) return nullptr;
  if (cx < 0 || cx >= mLightChunksWide || cy < 0 || cy >= mLightChunksHigh) return nullptr;
  const int index = cx + cy * mLightChunksWide;
  TQ_CHECK(index >= 0 && index < (int) mLightChunks.size());
  if (index < 0 || index >= static_cast<int>(mLightChunks.size())) return nullptr;
  return &mLightChunks[static_cast<std::size_t>(index)];
}

bool LightingManager::compute(int lowerLeftX, int lowerLeftY, int upperRightX, int upperRightY) {
  TQ_CHECK(mWorld != nullptr);
  if (mWorld == nullptr) return false;
  struct {
    int x, y;
  } lowerLeftSubChunk{lowerLeftX, lowerLeftY}, upperRightSubChunk{upperRightX, upperRightY};
  TQ_CHECK(inGlobalBounds(lowerLeftSubChunk.x, lowerLeftSubChunk.y));
  TQ_CHECK(inGlobalBounds(upperRightSubChunk.x, upperRightSubChunk.y));
  TQ_CHECK(upperRightSubChunk.x >= lowerLeftSubChunk.x && upperRightSubChunk.y >= lowerLeftSubChunk.y);
  if (!inGlobalBounds(lowerLeftX, lowerLeftY) || !inGlobalBounds(upperRightX, upperRightY) ||
      upperRightX < lowerLeftX || upperRightY < lowerLeftY) {
    return false;
  }
  const WorldChunk* chunk = mWorld->getChunk(1, 1);
  TQ_CHECK(chunk != nullptr);
  if (chunk == nullptr) return false;
  LightChunk* lChunk = getChunk(0, 0);
  TQ_CHECK(lChunk != nullptr);
  if (lChunk == nullptr) return false;

  const SubChunkRect rect{lowerLeftX, lowerLeftY, upperRightX, upperRightY};
  const SourceRules rules = RulesFor(chunk, mLightKind, mObjects);
  auto each = [&](auto&& visit) {
    for (int sy = rect.bottom; sy <= rect.top; ++sy) {
      for (int sx = rect.left; sx <= rect.right; ++sx) visit(sx, sy);
    }
  };

  each([&](int sx, int sy) { UpdateSubChunk(*lChunk, rules, sx, sy); });
  // Hand light that changed near a side over to the neighbour there.
  each([&](int sx, int sy) {
    LightSubChunk& flags = lChunk->subChunks[sy * 16 + sx];
    for (int d = 0; d < 4; ++d) {
      if (!flags.outgoing[d]) continue;
      flags.outgoing[d] = false;
      const BorderDirection dir = static_cast<BorderDirection>(d);
      const int nx = sx + BorderDx(dir);
      const int ny = sy + BorderDy(dir);
      if (inGlobalBounds(nx, ny)) lChunk->subChunks[ny * 16 + nx].incoming[static_cast<int>(Opposite(dir))] = true;
    }
  });
  each([&](int sx, int sy) {
    bool any = false;
    for (int d = 0; d < 4; ++d) any = lighting::PullBorder(*lChunk, sx, sy, static_cast<BorderDirection>(d)) || any;
    if (any) lChunk->subChunks[sy * 16 + sx].changed = true;
  });
  each([&](int sx, int sy) {
    bool any = false;
    for (int d = 0; d < 4; ++d) {
      any = lighting::PropagateBorder(*lChunk, sx, sy, static_cast<BorderDirection>(d)) || any;
    }
    if (any) lChunk->subChunks[sy * 16 + sx].changed = true;
  });
  each([&](int sx, int sy) { Publish(*lChunk, sx, sy); });

  bool pending = false;
  each([&](int sx, int sy) { pending = pending || lChunk->hasPendingWork(sx, sy, rect); });
  return pending;
}

void LightingManager::invalidateCell(unsigned x, unsigned y) {
  if (x < static_cast<unsigned>(kCentre) || x >= static_cast<unsigned>(2 * kCentre)) return;
  if (y < static_cast<unsigned>(kCentre) || y >= static_cast<unsigned>(2 * kCentre)) return;
  LightChunk* chunk = getChunk(0, 0);
  if (chunk == nullptr) return;
  chunk->subChunks[((y >> 4) & 15) * 16 + ((x >> 4) & 15)].dirty = true;
}

void LightingManager::invalidateAllImages() {
  for (LightChunk& chunk : mLightChunks) {
    for (LightSubChunk& flags : chunk.subChunks) flags.needsRendering = true;
  }
}

}  // namespace tq
