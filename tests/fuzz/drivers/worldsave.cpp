// World saves (World::load): header, block database, chunk markers and the
// cells. Corrupt saves end in the documented error paths; a load that
// reports success gives a three by three world whose cells hold only what
// their fields say, with its spawn and bounds in the frame of cells (the
// placement of the player and the camera sum them in int). A reproducer's
// spawn and bounds lie at the ends of their ranges.

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/scene/region/view/regioncamera.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"

namespace tq::fuzz {

namespace {

std::string ValidWorldSave(std::uint32_t step, bool farSpawnAndBounds = false) {
  AllocateWorldChunks();
  World world(3, 3);
  for (std::uint32_t x = 256; x < 512; x += step) {
    for (std::uint32_t y = 256; y < 512; y += step + 2) {
      Block block(static_cast<std::uint16_t>(1 + (x + y) % 266));
      block.variant = static_cast<std::uint8_t>(x % 16);
      block.aux1 = static_cast<std::uint8_t>(y % 16);
      block.flipH = (x & 1) != 0;
      block.locked = (y & 2) != 0;
      world.setBlock(x, y, block);
      world.setBackgroundBlock(x, y, Block(static_cast<std::uint16_t>(1 + x % 72)));
    }
  }
  world.horizon = 300.5;
  world.spawnX = 300;
  world.spawnY = 400;
  world.bounds = sf::IntRect(260, 500, 240, 230);
  if (farSpawnAndBounds) {
    world.spawnX = std::numeric_limits<std::uint32_t>::max();
    world.bounds = sf::IntRect(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
  }
  std::ostringstream out;
  world.save(out);
  FreeWorldChunks();
  return out.str();
}

// What a cell's fields pack to, whatever its cache holds.
std::uint32_t FieldsPacked(const Block& block) {
  Block fresh = block;
  fresh.packedValid = false;
  return fresh.getPackedState();
}

class WorldSaveDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 120; }

  std::vector<Seed> seeds() override {
    // Header, database, markers and the chunk flags are parsed field by
    // field; most damage goes there.
    std::size_t database = 12;
    for (const char* name : ForegroundBlockNames()) database += 4 + std::strlen(name);
    for (const char* name : WallBlockNames()) database += 4 + std::strlen(name);
    const std::size_t focus = 68 + database + 4 + 9 + 64;
    return {{"generated world (dense)", ValidWorldSave(3), focus, 0},
            {"generated world (sparse)", ValidWorldSave(40), focus, 0},
            {"reproducer: spawn and bounds at the ends of their ranges", ValidWorldSave(40, true), focus,
             kReproducerTag}};
  }

  void setUp() override { AllocateWorldChunks(); }
  void tearDown() override { FreeWorldChunks(); }

  std::string run(const Input& input) override {
    const ScopedArchiveErrorsAreFatal errors(input.index % 3 != 0);
    World world(3, 3);
    BlockDatabase database;
    std::istringstream in(input.bytes);
    const bool loaded = world.load(in, database);
    if (world.chunksWide() != 3 || world.chunksHigh() != 3) return "the world is no longer three by three";
    const bool reproducer = input.seed->tag == kReproducerTag;
    if (input.bytes == input.seed->bytes && reproducer && loaded) return "the reproducer was taken";
    if (input.bytes == input.seed->bytes && !reproducer && !loaded) return "a valid save did not load";
    if (!loaded) return {};
    const sf::IntRect& b = world.bounds;
    constexpr std::int64_t kFrame = 3 * kChunkCells;
    if (world.spawnX >= kFrame || world.spawnY >= kFrame) return "loaded a spawn outside the world";
    if (b.left < 0 || b.width < 0 || std::int64_t{b.left} + b.width > kFrame || b.height < 0 || b.top >= kFrame ||
        std::int64_t{b.top} - b.height < -1) {
      return "loaded bounds outside the world";
    }
    // Their first users sum them in int.
    RegionCameraLimits(b, 0);
    const WorldChunk* chunk = world.getChunk(1, 1);
    if (chunk == nullptr) return "loaded, but the centre chunk is gone";
    for (int i = 0; i < kChunkCells * kChunkCells; ++i) {
      for (const Block* block : {&chunk->foreground[i], &chunk->background[i]}) {
        if (block->packedValid && FieldsPacked(*block) != block->packedCache) {
          std::ostringstream message;
          message << "loaded cell " << i << " (type " << block->type << ") caches packed state 0x" << std::hex
                  << block->packedCache << " but its fields pack to 0x" << FieldsPacked(*block);
          return message.str();
        }
      }
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeWorldSaveDriver() { return std::make_unique<WorldSaveDriver>(); }

}  // namespace tq::fuzz
