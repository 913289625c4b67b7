// Random truncations and byte flips of a valid world save and region spec
// must end in the documented error paths, never in a crash or an access out
// of bounds (run these under the sanitizers). Each run happens in a child
// process: corrupt input raises FATAL, which changes process state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/archive.h"
#include "tq/common/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/resourceid.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace {

std::string Mutate(const std::string& good, std::mt19937& random, std::size_t focus) {
  std::string bytes = good;
  const int kind = std::uniform_int_distribution<int>(0, 2)(random);
  if (kind == 0 && !bytes.empty()) {
    // Truncate, mostly inside the part that is parsed field by field.
    const std::size_t limit = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? bytes.size() : focus;
    bytes.resize(std::uniform_int_distribution<std::size_t>(0, limit - 1)(random));
    return bytes;
  }
  const int flips = std::uniform_int_distribution<int>(1, 8)(random);
  for (int k = 0; k < flips && !bytes.empty(); ++k) {
    const std::size_t limit = std::uniform_int_distribution<int>(0, 7)(random) == 0 ? bytes.size() : focus;
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, limit - 1)(random);
    if (kind == 1) {
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
    } else {
      bytes[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
  }
  return bytes;
}

// Runs the operation on corrupt input, either before the process's first
// FATAL (which throws) or after it (nothing throws any more). False when it
// threw although it should not have.
template <typename Operation>
bool Survives(Operation&& operation, bool beforeFirstFatal, bool mayAlwaysThrow = false) {
  tq::gFatalRaised = !beforeFirstFatal;
  try {
    operation();
  } catch (const std::runtime_error&) {
    return beforeFirstFatal || mayAlwaysThrow;
  }
  return true;
}

std::string ValidWorldSave() {
  tq::World world(3, 3);
  for (std::uint32_t x = 256; x < 512; x += 3) {
    for (std::uint32_t y = 256; y < 512; y += 5) {
      tq::Block block(static_cast<std::uint16_t>(1 + (x + y) % 266));
      block.variant = x % 16;
      world.setBlock(x, y, block);
      world.setBackgroundBlock(x, y, tq::Block(static_cast<std::uint16_t>(1 + x % 72)));
    }
  }
  std::ostringstream out;
  world.save(out);
  return out.str();
}

int FuzzWorldSave() {
  tq::test::LogCapture log;
  tq::AllocateWorldChunks();
  const std::string good = ValidWorldSave();
  // Header, database, markers and the present bytes are parsed field by
  // field; most mutations go there.
  std::size_t database = 12;
  for (const char* name : tq::ForegroundBlockNames()) database += 4 + std::strlen(name);
  for (const char* name : tq::WallBlockNames()) database += 4 + std::strlen(name);
  const std::size_t focus = 68 + database + 4 + 9 + 64;
  std::mt19937 random(20240611u);
  int failures = 0;
  for (int round = 0; round < 240; ++round) {
    const std::string bytes = Mutate(good, random, focus);
    const tq::ScopedArchiveErrorsAreFatal errors(round % 3 != 0);
    tq::World world(3, 3);
    tq::BlockDatabase blockDatabase;
    bool loaded = false;
    const bool survived = Survives(
        [&] {
          std::istringstream in(bytes);
          loaded = world.load(in, blockDatabase);
        },
        round % 2 == 0);
    if (!survived) return 2;  // threw after the first FATAL
    if (world.chunksWide() != 3 || world.chunksHigh() != 3) return 3;
    if (!loaded) ++failures;
    log.clear();
  }
  tq::FreeWorldChunks();
  return failures > 100 ? 0 : 4;
}

TEST(WorldSaveFuzzDeathTest, CorruptSavesNeverCrash) { EXPECT_EXIT(std::exit(FuzzWorldSave()), testing::ExitedWithCode(0), ""); }

tq::Region SpecRegion() {
  tq::Region region;
  region.seed = 123456789u;
  region.type = tq::RegionType::Town;
  tq::RegionDoor door;
  door.toRegion = 1;
  door.locked = true;
  region.doors = {door, door};
  tq::RegionNPC npc;
  npc.setName("Mira");
  region.npcs = {npc, npc};
  tq::RegionWO wo;
  wo.setName("Sign text");
  region.addWOItem(wo, tq::RegionWOItem(tq::GetResourceID("item/key_iron"), 2), 4);
  region.addWOItem(wo, tq::RegionWOItem(static_cast<std::uint16_t>(214)), 5);
  region.wos = {wo};
  tq::RegionFeature obstruction;
  obstruction.type = 24;
  region.features = {obstruction, tq::RegionFeature()};
  region.tags = {tq::Tag::mining(5, 2), tq::Tag::itemTag(tq::GetResourceID("item/key_gold"), "Gold Key")};
  region.checkpoints.resize(2);
  return region;
}

int FuzzRegionSpec() {
  tq::test::LogCapture log;
  tq::Region written = SpecRegion();
  tq::Dictionary spec;
  written.writeSpec(spec);
  const char* keys[] = {"_block_database", "_door_data",  "_npc_data", "_wo_data",    "_item_data",
                        "_feature_data",   "_attributes", "_tags",     "_checkpoints"};
  std::mt19937 random(7u);
  for (int round = 0; round < 400; ++round) {
    const char* key = keys[static_cast<std::size_t>(round) % std::size(keys)];
    const std::string good = tq::Base64Decode(spec.get<std::string>(key, std::string()));
    tq::Dictionary corrupt;
    corrupt.merge(spec);
    corrupt.set(key, tq::Base64Encode(Mutate(good, random, good.size())));
    const tq::ScopedArchiveErrorsAreFatal errors(round % 3 == 0);
    tq::Region region;
    // An unknown mining code in a tag stops the read every time.
    const bool tags = std::string(key) == "_tags";
    if (!Survives([&] { region.readSpec(corrupt); }, round % 2 == 0, tags)) return 2;
    // Fixed text fields always end inside their capacity.
    for (const tq::RegionNPC& npc : region.npcs) {
      if (npc.name[tq::kRegionTextSize - 1] != '\0') return 3;
    }
    for (const tq::RegionWO& wo : region.wos) {
      if (wo.name[tq::kRegionTextSize - 1] != '\0') return 3;
    }
    for (const tq::Tag& tag : region.tags) {
      if (tag.tagText[tq::Tag::kTextSize - 1] != '\0') return 3;
    }
    log.clear();
  }
  return 0;
}

TEST(RegionSpecFuzzDeathTest, CorruptBlobsNeverCrash) {
  EXPECT_EXIT(std::exit(FuzzRegionSpec()), testing::ExitedWithCode(0), "");
}

}  // namespace
