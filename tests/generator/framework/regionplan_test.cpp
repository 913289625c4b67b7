// The region plan and the generator save: the byte layout, the records in
// every version they were written in, the live NPC state taken at saving,
// and damaged plans.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/test_region_generator.h"
#include "support/capture_logger.h"
#include "physics/support/physics_world.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/controllers/aicontroller.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::LogCapture;
using test::MakeRegion;
using test::ScopedScriptedGenerators;
using test::Bytes;
using test::ScopedTestGenerators;
using test::TestGeneratorOptions;
using test::TestRegionGenerator;

std::string SavePlan(WorldGenerator& front) {
  std::ostringstream out(std::ios::binary);
  front.savePlan(out);
  return out.str();
}

void LoadPlan(WorldGenerator& front, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  front.loadPlan(in);
}

template <typename Record>
std::string WriteRecord(Record record, std::uint32_t version) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseVersion(version);
  archive.serialiseStruct(record);
  return out.str();
}

template <typename Record>
Record ReadRecord(const std::string& bytes, std::uint32_t version) {
  std::istringstream in(bytes, std::ios::binary);
  Archive archive(&in, "test");
  LogCapture quiet;  // an older version is announced
  archive.serialiseVersion(version);
  Record record;
  archive.serialiseStruct(record);
  EXPECT_FALSE(archive.fail());
  return record;
}

SerialisedStatusEffect Effect(StatusEffectType type, double duration, std::int32_t renderFlags, unsigned mob) {
  SerialisedStatusEffect effect;
  effect.type = type;
  effect.durationType = EffectDuration::Temporary;
  effect.duration = duration;
  effect.value = 2.0;
  effect.renderFlags = renderFlags;
  effect.mobInfoId = ResourceID(mob);
  return effect;
}

SerialisedNPC SampleNpc() {
  SerialisedNPC npc;
  npc.kind = 16;
  npc.npcValue1 = 3;
  npc.npcId = 32;
  npc.npcValue2 = -4;
  npc.mob = ResourceID(777);
  npc.npcValue3 = 5;
  npc.npcFlag1 = true;
  npc.npcFlag2 = false;
  npc.position = 97;
  npc.x = 1;
  npc.y = 2;
  npc.positionIndex = 3;
  npc.seed = 123456;
  npc.dead = true;
  npc.cell = sf::Vector2<int>(40, 90);
  npc.savedPosition = sf::Vector2<double>(300.5, 350.25);
  npc.entity = EntityID(0x10002);
  npc.hasName = true;
  std::strcpy(npc.npcName, "Edda Wyck");
  npc.aiState = 11;
  npc.health = 17;
  npc.hostile = true;
  npc.extraFlag1 = true;
  npc.extraFlag2 = true;
  npc.healthExtra1 = 8;
  npc.healthExtra2 = 9;
  npc.number = 2;
  npc.npcValue4 = 12;
  npc.npcByte = 2;
  for (int k = 0; k < 8; ++k) npc.npcIds[k] = ResourceID(100u + k);
  npc.statusEffects[0] = Effect(StatusEffectType::Poison, 12.5, 32, 55);
  npc.statusEffects[63] = Effect(StatusEffectType::Blind, 3.0, 1, 0);
  return npc;
}

// ---------------------------------------------------------------------------
// The plan's layout

TEST(RegionPlan, AnEmptyGeneratorsPlanByteForByte) {
  TestGeneratorOptions options;
  options.build = false;
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  auto* generator = static_cast<TestRegionGenerator*>(front.impl());
  generator->mSpawnPosition = sf::Vector2<double>(128.5, 77.0);
  generator->mHorizon = 64;
  generator->mFogHeight = 70;
  AmbientSoundSubChunk& cell = front.getAmbientSound(1, 2, 3, 4);  // grid cell (19, 36)
  cell.reserved = 9.0;  // never stored
  cell.treeShare = 0.25;
  cell.wallShare = 0.5;
  cell.openShare = 0.125;

  // The generator's own plan: an empty terrain grid in an archive of its own.
  const std::string ownPlan = Bytes().u32(kStreamMarker).u32(1).u32(0).u32(0).str();

  Bytes save;
  save.u32(0xF00DF00D).i32(1);
  save.u32(2).u32(32).i32(1).i32(1).f64(128.5).f64(77.0).i32(64).i32(70);
  save.u32(1).u32(16).u32(16);
  for (int k = 0; k < 256; ++k) save.u32(19).zeros(19);
  save.u32(9).u32(0);
  save.u32(3).u32(0);
  std::string saveBytes = save.str() + ownPlan;

  Bytes plan;
  plan.u32(0xF00DF00D).i32(2).text(saveBytes);
  plan.u32(2).u32(48).u32(48);
  for (int x = 0; x < 48; ++x) {
    for (int y = 0; y < 48; ++y) {
      plan.u32(32).f64(0.0);
      if (x == 19 && y == 36) {
        plan.f64(0.25).f64(0.5).f64(0.125);
      } else {
        plan.f64(0.0).f64(0.0).f64(0.0);
      }
    }
  }
  plan.i32(123);

  const std::string written = SavePlan(front);
  ASSERT_EQ(written.size(), plan.str().size());
  EXPECT_TRUE(written == plan.str());
  EXPECT_EQ(written.size(), 4u + 4 + 4 + saveBytes.size() + 12 + 2304u * 36 + 4);
}

TEST(RegionPlan, AGeneratedRegionComesBackFromItsPlan) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 2024, "The Plan Fields");
  WorldGenerator front(region);
  LogCapture quiet;
  ASSERT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
  front.getAmbientSound(1, 1, 0, 0).wallShare = 0.75;
  const std::string plan = SavePlan(front);

  // A saved game's front: made for the region, not generated.
  WorldGenerator loaded(region);
  LoadPlan(loaded, plan);
  EXPECT_EQ(SavePlan(loaded), plan);

  const auto& a = static_cast<const TestRegionGenerator&>(*front.impl());
  const auto& b = static_cast<const TestRegionGenerator&>(*loaded.impl());
  EXPECT_EQ(b.mSpawnPosition, a.mSpawnPosition);
  EXPECT_EQ(b.mHorizon, a.mHorizon);
  EXPECT_EQ(b.mFogHeight, a.mFogHeight);
  ASSERT_EQ(b.mNpcs.size(), 3u);
  EXPECT_STREQ(b.mNpcs[2].npcName, "Villager 3");
  EXPECT_EQ(b.mNpcs[1].seed, a.mNpcs[1].seed);
  ASSERT_EQ(b.mFeatures.size(), 2u);
  EXPECT_EQ(b.mFeatures[1].area, a.mFeatures[1].area);
  EXPECT_EQ(b.mFeatures[1].featureIndex, 0);  // not stored
  EXPECT_TRUE(b.mTerrain == a.mTerrain);
  EXPECT_EQ(loaded.ambientSounds().at(16, 16).wallShare, 0.75);
  // The grids stay empty: the world has its own save.
  EXPECT_EQ(b.mBlocks.width(), 0);
}

// ---------------------------------------------------------------------------
// Records

TEST(RegionPlanRecords, NpcFormsOfEveryVersion) {
  // Record sizes: the fields of version 1 (215 bytes), then per version the
  // two health values, the number, the fourth value, 16 retired effects in
  // form 1, the byte and items, then the 64 effects in forms 1, 2 and 3.
  const std::uint32_t sizes[] = {0, 215, 223, 227, 231, 231 + 16 * 97, 1816, 1816 + 64 * 97, 8024 + 64 * 101,
                                 14488 + 64 * 107};
  const SerialisedNPC npc = SampleNpc();
  const std::string current = WriteRecord(npc, 9);
  for (std::uint32_t version = 1; version <= 9; ++version) {
    SCOPED_TRACE(version);
    const std::string bytes = WriteRecord(npc, version);
    ASSERT_EQ(bytes.size(), 4u + 4 + sizes[version]);
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + 4, 4);
    EXPECT_EQ(size, sizes[version]);

    const SerialisedNPC read = ReadRecord<SerialisedNPC>(bytes, version);
    EXPECT_EQ(read.kind, 16);
    EXPECT_EQ(read.mob, ResourceID(777));
    EXPECT_EQ(read.cell, sf::Vector2<int>(40, 90));
    EXPECT_EQ(read.savedPosition, sf::Vector2<double>(300.5, 350.25));
    EXPECT_EQ(read.entity, EntityID(0x10002));
    EXPECT_STREQ(read.npcName, "Edda Wyck");
    EXPECT_TRUE(read.extraFlag2);
    EXPECT_EQ(read.healthExtra2, version >= 2 ? 9 : 0);
    EXPECT_EQ(read.number, version >= 3 ? 2 : 0);
    EXPECT_EQ(read.npcValue4, version >= 4 ? 12 : 0);
    EXPECT_EQ(read.npcByte, version >= 6 ? 2 : 0);
    EXPECT_EQ(read.npcIds[7], version >= 6 ? ResourceID(107) : ResourceID());
    EXPECT_EQ(read.statusEffects[0].type, version >= 7 ? StatusEffectType::Poison : StatusEffectType{});
    // Render flags from form 2, the mob id from form 3.
    EXPECT_EQ(read.statusEffects[0].renderFlags, version >= 8 ? 32 : 0);
    EXPECT_EQ(read.statusEffects[0].mobInfoId, version >= 9 ? ResourceID(55) : ResourceID());
    // What was read writes back as the current record (version 9 only: older
    // records lack fields).
    if (version == 9) {
      EXPECT_EQ(WriteRecord(read, 9), current);
    }
  }
}

TEST(RegionPlanRecords, AVersion9NpcKeepsItsThirdStatusForm) {
  SerialisedNPC first = SampleNpc();
  SerialisedNPC second = SampleNpc();
  second.statusEffects[0] = Effect(StatusEffectType::Freeze, 99.0, 2, 66);
  second.statusEffects[63] = SerialisedStatusEffect();
  const std::string a = WriteRecord(first, 9);
  const std::string b = WriteRecord(second, 9);
  // After the version and size words: 1816 bytes, then the forms of 6208,
  // 6464 and 6848 bytes.
  const std::size_t form3 = 8 + 1816 + 6208 + 6464;
  ASSERT_EQ(a.size(), form3 + 6848);
  const std::string mixed = a.substr(0, form3) + b.substr(form3);
  const SerialisedNPC read = ReadRecord<SerialisedNPC>(mixed, 9);
  EXPECT_EQ(read.statusEffects[0].type, StatusEffectType::Freeze);
  EXPECT_EQ(read.statusEffects[0].duration, 99.0);
  EXPECT_EQ(read.statusEffects[0].renderFlags, 2);
  EXPECT_EQ(read.statusEffects[0].mobInfoId, ResourceID(66));
  EXPECT_EQ(read.statusEffects[63].type, StatusEffectType{});
}

TEST(RegionPlanRecords, FeatureAndAmbientFormsOfEveryVersion) {
  SerialisedFeature feature;
  feature.kind = 2;
  feature.templateId = ResourceID(31337);
  feature.cell = sf::Vector2<int>(10, 20);
  feature.area = sf::IntRect(5, 30, 12, 11);
  feature.doorCell = sf::Vector2<int>(11, 20);
  feature.flipped = true;
  feature.origin = sf::Vector2<int>(6, 19);
  feature.objectCell = sf::Vector2<int>(7, 21);
  feature.spawnCell = sf::Vector2<int>(8, 22);
  feature.featureIndex = 4;
  const std::uint32_t featureSizes[] = {0, 41, 49, 65};
  for (std::uint32_t version = 1; version <= 3; ++version) {
    SCOPED_TRACE(version);
    const std::string bytes = WriteRecord(feature, version);
    EXPECT_EQ(bytes.size(), 8u + featureSizes[version]);
    const SerialisedFeature read = ReadRecord<SerialisedFeature>(bytes, version);
    EXPECT_EQ(read.templateId, ResourceID(31337));
    EXPECT_EQ(read.area, sf::IntRect(5, 30, 12, 11));
    EXPECT_TRUE(read.flipped);
    EXPECT_EQ(read.origin, version >= 2 ? sf::Vector2<int>(6, 19) : sf::Vector2<int>());
    EXPECT_EQ(read.spawnCell, version >= 3 ? sf::Vector2<int>(8, 22) : sf::Vector2<int>());
    EXPECT_EQ(read.featureIndex, 0);
  }

  AmbientSoundSubChunk cell;
  cell.reserved = 5.0;
  cell.treeShare = 0.5;
  cell.wallShare = 0.25;
  cell.openShare = 0.125;
  for (std::uint32_t version = 1; version <= 2; ++version) {
    SCOPED_TRACE(version);
    const std::string bytes = WriteRecord(cell, version);
    EXPECT_EQ(bytes.size(), 8u + 16 * version);
    const AmbientSoundSubChunk read = ReadRecord<AmbientSoundSubChunk>(bytes, version);
    EXPECT_EQ(read.reserved, 0.0);
    EXPECT_EQ(read.treeShare, 0.5);
    EXPECT_EQ(read.wallShare, version >= 2 ? 0.25 : 0.0);
    EXPECT_EQ(read.openShare, version >= 2 ? 0.125 : 0.0);
  }
}

// A record cut short, whether among an NPC's empty status slots or inside an
// ambient cell, fails and keeps only the values read whole.
TEST(RegionPlanRecords, ARecordCutShortKeepsWhatWasReadWhole) {
  const ScopedArchiveErrorsAreFatal warnings(false);
  LogCapture quiet;
  const auto readCut = [](const std::string& bytes, std::size_t length, std::uint32_t version, auto& record) {
    std::istringstream in(bytes.substr(0, length), std::ios::binary);
    Archive archive(&in, "test");
    archive.serialiseVersion(version);
    archive.serialiseStruct(record);
    return archive.fail();
  };

  // Into the tenth empty slot of the second form.
  const std::string npcBytes = WriteRecord(SampleNpc(), 9);
  SerialisedNPC npc;
  EXPECT_TRUE(readCut(npcBytes, 8 + 1816 + 6208 + 10 * 101 + 50, 9, npc));
  EXPECT_EQ(npc.seed, 123456);
  EXPECT_EQ(npc.statusEffects[0].renderFlags, 32);
  EXPECT_EQ(npc.statusEffects[0].mobInfoId, ResourceID());
  EXPECT_EQ(npc.statusEffects[63].type, StatusEffectType::Blind);
  for (int i = 1; i < 63; ++i) EXPECT_EQ(npc.statusEffects[i].type, StatusEffectType{}) << i;

  // Two and a half of the four values.
  AmbientSoundSubChunk written;
  written.treeShare = 0.5;
  written.wallShare = 0.25;
  AmbientSoundSubChunk cell;
  cell.wallShare = 9.0;
  EXPECT_TRUE(readCut(WriteRecord(written, 2), 8 + 20, 2, cell));
  EXPECT_EQ(cell.treeShare, 0.5);
  EXPECT_EQ(cell.wallShare, 9.0);
}

// ---------------------------------------------------------------------------
// Older and foreign saves

// A generator save with a header of the given version and the given NPCs.
std::string GeneratorSave(std::int32_t saveVersion, std::uint32_t headerVersion, std::vector<SerialisedNPC> npcs,
                          int retiredSide = 16, std::vector<SerialisedFeature> features = {SerialisedFeature()}) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(saveVersion);
  archive.serialiseVersion(headerVersion);
  WGSave header;
  header.width = 1;
  header.height = 1;
  header.spawn = sf::Vector2<double>(30.0, 44.0);
  header.horizon = 50;
  header.fogHeight = 61;
  archive.serialiseStruct(header);
  archive.serialiseVersion(1);
  Array2D<DeprecatedSubChunkData> retired(retiredSide, retiredSide, DeprecatedSubChunkData());
  archive.serialise(retired);
  archive.serialiseVersion(9);
  archive.serialise(npcs);
  archive.serialiseVersion(3);
  archive.serialise(features);
  return out.str();
}

TEST(RegionPlanRecords, AVersion1HeaderReadsWithoutAFogRow) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  const std::string save = GeneratorSave(1, 1, {});
  // Marker, save version, header version, size word and 28 bytes.
  std::uint32_t size = 0;
  std::memcpy(&size, save.data() + 12, 4);
  EXPECT_EQ(size, 28u);
  std::istringstream in(save, std::ios::binary);
  LogCapture quiet;
  front.impl()->readSave(in);
  EXPECT_EQ(front.impl()->mSpawnPosition, sf::Vector2<double>(30.0, 44.0));
  EXPECT_EQ(front.impl()->mHorizon, 50);
  EXPECT_EQ(front.impl()->mFogHeight, 0);
  EXPECT_EQ(front.impl()->mFeatures.size(), 1u);
}

TEST(RegionPlanRecords, TheRetiredSolomonKindBecomesAMob) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  SerialisedNPC solomon = SampleNpc();
  solomon.kind = 64;
  solomon.npcValue4 = 3;
  SerialisedNPC villager = SampleNpc();
  std::istringstream in(GeneratorSave(1, 2, {solomon, villager}), std::ios::binary);
  front.impl()->readSave(in);
  const std::vector<SerialisedNPC>& npcs = front.impl()->mNpcs;
  ASSERT_EQ(npcs.size(), 2u);
  EXPECT_EQ(npcs[0].kind, 8);
  EXPECT_EQ(npcs[0].npcValue4, 8);
  EXPECT_EQ(npcs[0].mob, GetResourceID("mob/solomon"));
  EXPECT_EQ(npcs[0].seed, 123456);
  EXPECT_STREQ(npcs[0].npcName, "Edda Wyck");
  EXPECT_EQ(npcs[1].kind, 16);
  EXPECT_EQ(npcs[1].mob, ResourceID(777));
}

TEST(RegionPlanRecords, OtherVersionsAreSkippedSilently) {
  TestGeneratorOptions options;
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 8);
  WorldGenerator front(region);
  LogCapture quiet;
  ASSERT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
  front.getAmbientSound(0, 0, 1, 1).treeShare = 0.5;
  const std::string before = SavePlan(front);

  // A plan of version 1: nothing past the version is read.
  std::string plan = before;
  const std::int32_t one = 1;
  std::memcpy(plan.data() + 4, &one, 4);
  LogCapture log;
  LoadPlan(front, plan);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(SavePlan(front), before);

  // A generator save of version 2: neither it nor the generator's own plan.
  std::istringstream in(GeneratorSave(2, 2, {SerialisedNPC()}) + "garbage", std::ios::binary);
  front.impl()->readSave(in);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(SavePlan(front), before);
}

TEST(RegionPlanRecords, ARetiredGridOfAnotherSizeIsReadPast) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  std::istringstream in(GeneratorSave(1, 2, {SampleNpc()}, 32), std::ios::binary);
  LogCapture log;
  front.impl()->readSave(in);
  ASSERT_EQ(front.impl()->mNpcs.size(), 1u);
  EXPECT_STREQ(front.impl()->mNpcs[0].npcName, "Edda Wyck");
  EXPECT_EQ(front.impl()->mFeatures.size(), 1u);
  EXPECT_TRUE(log.lines().empty());
}

TEST(RegionPlanRecords, ASaveOfAnotherRegionSizeKeepsTheGeneratorsSize) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  std::string save = GeneratorSave(1, 2, {});
  const std::int32_t huge = 1 << 28;
  std::memcpy(save.data() + 16, &huge, 4);  // the header's width
  std::istringstream in(save, std::ios::binary);
  LogCapture log;
  front.impl()->readSave(in);
  EXPECT_EQ(front.impl()->mWidth, 1);
  EXPECT_EQ(front.impl()->mHorizon, 50);
  EXPECT_TRUE(log.contains("region size 268435456x1"));
}

// A feature area whose height is the smallest int, asked for spawn requests
// in a fresh front: read, it was negated in the overlap test.
TEST(RegionPlanRecords, FeatureAreasAndNpcCellsOutsideTheWorldAreDropped) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  const sf::IntRect kept(5, 30, 12, 11);
  const sf::IntRect refused[] = {
      {0, 10, 2, kMin}, {0, 10, -3, 2}, {kMax, 10, 2, 2}, {5, kMin, 2, 2}, {-1000, 10, 2, 2}, {0, 10, 5000, 2},
  };
  std::vector<SerialisedFeature> features;
  for (const sf::IntRect& area : refused) {
    SerialisedFeature feature;
    feature.kind = 2;
    feature.cell = sf::Vector2<int>(7, 8);
    feature.area = area;
    features.push_back(feature);
  }
  features.push_back(features.front());
  features.back().area = kept;
  SerialisedNPC placed = SampleNpc();
  placed.dead = false;
  SerialisedNPC far = placed;
  far.cell = sf::Vector2<int>(kMax, 5);
  far.savedPosition = sf::Vector2<double>(std::nan(""), 300.0);
  SerialisedNPC farther = placed;
  farther.savedPosition = sf::Vector2<double>(1e300, 300.0);

  WorldGenerator front(region);
  std::istringstream in(GeneratorSave(1, 2, {placed, far, farther}, 16, features), std::ios::binary);
  LogCapture log;
  front.impl()->readSave(in);
  const std::vector<SerialisedFeature>& read = front.impl()->mFeatures;
  ASSERT_EQ(read.size(), std::size(refused) + 1);
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_EQ(read[i].area, sf::IntRect(0, 0, 0, 0)) << i;
    EXPECT_EQ(read[i].cell, sf::Vector2<int>(7, 8)) << i;
  }
  EXPECT_EQ(read.back().area, kept);
  EXPECT_EQ(log.count("outside the world; dropped"), static_cast<int>(std::size(refused)));

  const std::vector<SerialisedNPC>& npcs = front.impl()->mNpcs;
  ASSERT_EQ(npcs.size(), 3u);
  EXPECT_EQ(npcs[0].cell, placed.cell);
  EXPECT_EQ(npcs[0].savedPosition, placed.savedPosition);
  EXPECT_EQ(npcs[1].cell, sf::Vector2<int>(0, 0));
  EXPECT_EQ(npcs[1].savedPosition, sf::Vector2<double>(0.0, 0.0));
  EXPECT_EQ(npcs[2].cell, placed.cell);
  EXPECT_EQ(npcs[2].savedPosition, sf::Vector2<double>(0.0, 0.0));
  EXPECT_EQ(log.count("taken as unplaced"), 1);
  EXPECT_EQ(log.count("last seen outside the world"), 2);

  // What the spawner asks of every sub-chunk of the world.
  for (int chunkX = 0; chunkX < 3; ++chunkX) {
    for (int chunkY = 0; chunkY < 3; ++chunkY) {
      for (int sub = 0; sub < 256; ++sub) (void)front.getSpawnRequests(chunkX, chunkY, sub % 16, sub / 16);
    }
  }
}

// The NPC list of a save whose read fails: none of its records stay (the
// archive sized the list before reading it, and thousands of empty NPCs then
// each searched the region for a spawn spot), nor the features after it, nor
// the header before it.
TEST(RegionPlanRecords, ASaveWhoseNpcListFailsToReadKeepsNoRecords) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  const std::string good = GeneratorSave(1, 2, {SampleNpc(), SampleNpc()});
  const std::size_t npcBytes = WriteRecord(SampleNpc(), 9).size() - 4;
  const std::size_t featureBlock = 4 + 4 + 4 + 65;
  const std::size_t count = good.size() - featureBlock - 2 * npcBytes - 4;
  const std::size_t version = count - 4;
  const auto withWord = [&](std::size_t at, std::uint32_t word) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &word, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"a count beyond the bytes", withWord(count, 5000), "The stream holds only"},
      {"a count of three records' room", withWord(count, 3), "The stream holds only"},
      {"cut in the second record", good.substr(0, count + 4 + npcBytes + 300), "The stream holds only"},
      {"a second record larger than its size", withWord(count + 4 + npcBytes, 1000),
       "We've read more bytes than we were supposed to!"},
      {"a block of version 0", withWord(version, 0), "without a version"},
  };
  ASSERT_EQ(withWord(count, 2), good);
  ASSERT_EQ(withWord(version, 9), good);
  const ScopedArchiveErrorsAreFatal warnings(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldGenerator front(region);
    WorldGeneratorImpl& generator = *front.impl();
    generator.mHorizon = 7;
    std::istringstream in(c.bytes, std::ios::binary);
    LogCapture log;
    generator.readSave(in);
    EXPECT_TRUE(generator.mNpcs.empty());
    EXPECT_TRUE(generator.mFeatures.empty());
    EXPECT_EQ(generator.mHorizon, 7);
    EXPECT_TRUE(front.getNPCSpawnRequests().empty());
    EXPECT_GE(log.count(c.message), 1);
    EXPECT_EQ(log.count("the generator save is damaged"), 1);
  }
}

// The ambient-sound grid holds one cell per sub-chunk of the world; a grid
// of another size, or shares that are no fractions, are damage.
TEST(RegionPlan, AnAmbientGridOfAnotherSizeOrWithoutFractionsIsRefused) {
  TestGeneratorOptions options;
  options.build = false;
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator source(region);
  const std::string plan = SavePlan(source);
  std::uint32_t saveLength = 0;
  std::memcpy(&saveLength, plan.data() + 8, 4);
  const std::string head = plan.substr(0, 12 + saveLength);
  const auto withGrid = [&](int width, int height, double share) {
    std::ostringstream out(std::ios::binary);
    Archive archive(&out, "OutArchive");
    archive.serialiseVersion(AmbientSoundSubChunk::kVersion);
    AmbientSoundSubChunk cell;
    cell.treeShare = 0.5;
    cell.openShare = 0.25;
    Array2D<AmbientSoundSubChunk> grid(width, height, cell);
    grid.at(3, 4).wallShare = share;
    archive.serialise(grid);
    archive.serialise(WorldGenerator::kPlanTestMarker);
    return head + out.str();
  };
  ASSERT_EQ(withGrid(48, 48, 0.0).size(), plan.size());

  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"47 by 48", withGrid(47, 48, 0.0), "an ambient-sound grid of 47x48 for a world of 48x48 sub-chunks"},
      {"48 by 49", withGrid(48, 49, 0.0), "an ambient-sound grid of 48x49"},
      {"empty", withGrid(0, 0, 0.0), "an ambient-sound grid of 0x0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldGenerator front(region);
    LogCapture log;
    LoadPlan(front, c.bytes);
    EXPECT_EQ(log.count(c.message), 1);
    ASSERT_EQ(front.ambientSounds().width(), 48);
    ASSERT_EQ(front.ambientSounds().height(), 48);
    EXPECT_EQ(front.ambientSounds().at(0, 0).treeShare, 0.0);
  }

  for (const double share : {std::nan(""), -0.5, 1.5, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(share);
    WorldGenerator front(region);
    LogCapture log;
    LoadPlan(front, withGrid(48, 48, share));
    EXPECT_EQ(log.count("1 ambient-sound shares outside 0..1"), 1);
    EXPECT_EQ(front.ambientSounds().at(3, 4).wallShare, 0.0);
    EXPECT_EQ(front.ambientSounds().at(3, 4).treeShare, 0.5);
    EXPECT_EQ(front.ambientSounds().at(47, 47).openShare, 0.25);
  }
}

// ---------------------------------------------------------------------------
// Damaged plans

// In a child process: FATAL changes the process's state.
int LoadPlanWithAWrongTestMarker() {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  std::string plan = SavePlan(front);
  const std::int32_t marker = 124;
  std::memcpy(plan.data() + plan.size() - 4, &marker, 4);
  LogCapture log;
  bool threw = false;
  try {
    LoadPlan(front, plan);
  } catch (const std::runtime_error&) {
    threw = true;
  }
  // Once FATAL no longer throws, the switch still comes back.
  LoadPlan(front, plan);
  return threw && gArchiveErrorsAreFatal && log.count("Check failed: (testMarker == 123): ") == 2 ? 0 : 1;
}

TEST(RegionPlanDeathTest, AWrongTestMarkerIsFatalAndRestoresTheArchiveSwitch) {
  EXPECT_EXIT(std::exit(LoadPlanWithAWrongTestMarker()), ::testing::ExitedWithCode(0), "");
}

std::string Mutate(const std::string& good, std::mt19937& random) {
  std::string bytes = good;
  const int kind = std::uniform_int_distribution<int>(0, 2)(random);
  // Mostly inside the generator save, where the records are.
  const std::size_t focus = std::min<std::size_t>(bytes.size(), 4 * 1024 + 20000);
  if (kind == 0) {
    bytes.resize(std::uniform_int_distribution<std::size_t>(0, focus - 1)(random));
    return bytes;
  }
  const int changes = std::uniform_int_distribution<int>(1, 8)(random);
  for (int k = 0; k < changes; ++k) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, focus - 1)(random);
    if (kind == 1) {
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
    } else {
      bytes[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
  }
  return bytes;
}

int LoadDamagedPlans() {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 77);
  WorldGenerator source(region);
  LogCapture log;
  if (!source.generate(nullptr, nullptr, nullptr, true)) return 2;
  const std::string good = SavePlan(source);
  std::mt19937 random(20240601);
  for (int run = 0; run < 400; ++run) {
    // Before and after the process's first FATAL (which throws only once).
    gFatalRaised = run % 2 == 1;
    WorldGenerator front(region);
    try {
      LoadPlan(front, Mutate(good, random));
      // What was read can be saved again.
      (void)SavePlan(front);
    } catch (const std::runtime_error&) {
    }
    if (!gArchiveErrorsAreFatal) return 3;
    log.clear();
  }
  return 0;
}

TEST(RegionPlanDeathTest, DamagedPlansNeverCrash) {
  EXPECT_EXIT(std::exit(LoadDamagedPlans()), ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// The live state of NPCs

class NpcRefreshTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    noAIController.emplace(gCore->aiController);
  }

  // Its NPCs are bare records, without the humanoid and physics the AI
  // controller demands: it stays out.
  std::optional<test::WithoutSystem> noAIController;

  static Status TimedStatus(StatusEffectType type, double duration, double elapsed) {
    Status status;
    status.effect.type = type;
    status.effect.durationType = EffectDuration::Temporary;
    status.effect.duration = duration;
    status.elapsed = elapsed;
    return status;
  }

  static int FilledSlots(const SerialisedNPC& npc) {
    int n = 0;
    for (const SerialisedStatusEffect& effect : npc.statusEffects) n += effect.type != StatusEffectType{} ? 1 : 0;
    return n;
  }
};

TEST_F(NpcRefreshTest, SavingTakesTheLiveStateOfSpawnedNpcs) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  WorldGeneratorImpl& generator = *front.impl();
  EntitySystem& entities = *gCore->entitySystem;

  Entity& villager = entities.createEntity();
  const EntityID villagerId = villager.id;
  villager.position = sf::Vector2<double>(301.5, 280.0);
  Health health(20.0f, 0u, true);
  health.health = 7.75f;
  health.mRecentHitIndex = 3;
  health.playerDamage = 4.0f;
  villager.add(health);
  AIControl ai;
  ai.friendly = false;
  ai.aiState = 12;
  villager.add(ai);
  Effectable effectable;
  effectable.statuses.push_back(TimedStatus(StatusEffectType::Poison, 10.0, 2.0));     // kept, 8 s left
  effectable.statuses.push_back(TimedStatus(StatusEffectType::Damage, 10.0, 0.0));     // not persistent
  effectable.statuses.push_back(TimedStatus(StatusEffectType::Bleed, 10.0, 9.5));      // under a second left
  Status permanent = TimedStatus(StatusEffectType::Curse, 10.0, 0.0);
  permanent.effect.durationType = EffectDuration::Permanent;
  effectable.statuses.push_back(permanent);                                            // not timed
  effectable.statuses.push_back(TimedStatus(StatusEffectType::Freeze, 5.0, 1.0));      // kept, 4 s left
  villager.add(effectable);

  Entity& friendly = entities.createEntity();
  AIControl calm;
  calm.friendly = true;
  friendly.add(calm);

  generator.mNpcs.resize(4);
  generator.mNpcs[0].entity = villagerId;
  generator.mNpcs[1].entity = friendly.id;
  generator.mNpcs[2].entity = villagerId;  // dead: keeps its last values
  generator.mNpcs[2].dead = true;
  generator.mNpcs[2].health = 99;
  generator.mNpcs[3].entity = EntityID(4242);  // no such entity
  generator.mNpcs[3].health = 98;
  generator.mNpcs[3].statusEffects[5].type = StatusEffectType::Heal;

  std::ostringstream out(std::ios::binary);
  generator.writeSave(out);
  const SerialisedNPC& npc = generator.mNpcs[0];
  EXPECT_EQ(npc.savedPosition, sf::Vector2<double>(301.5, 280.0));
  EXPECT_EQ(npc.health, 7);
  EXPECT_EQ(npc.healthExtra1, 3);
  EXPECT_EQ(npc.healthExtra2, 4);
  EXPECT_TRUE(npc.hostile);
  EXPECT_EQ(npc.aiState, 12);
  ASSERT_EQ(FilledSlots(npc), 2);
  EXPECT_EQ(npc.statusEffects[0].type, StatusEffectType::Poison);
  EXPECT_EQ(npc.statusEffects[0].duration, 8.0);
  EXPECT_EQ(npc.statusEffects[1].type, StatusEffectType::Freeze);
  EXPECT_EQ(npc.statusEffects[1].duration, 4.0);
  EXPECT_FALSE(generator.mNpcs[1].hostile);
  EXPECT_EQ(generator.mNpcs[1].aiState, 9);
  EXPECT_EQ(generator.mNpcs[2].health, 99);
  EXPECT_EQ(generator.mNpcs[3].health, 98);
  EXPECT_EQ(FilledSlots(generator.mNpcs[3]), 1);

  // Later the poison has run out: one slot is left, and hostility stays.
  Entity& later = entities.getEntity(villagerId);
  later.get<Effectable>().statuses.erase(later.get<Effectable>().statuses.begin());
  later.get<AIControl>().friendly = true;
  std::ostringstream again(std::ios::binary);
  generator.writeSave(again);
  EXPECT_EQ(FilledSlots(generator.mNpcs[0]), 1);
  EXPECT_EQ(generator.mNpcs[0].statusEffects[0].type, StatusEffectType::Freeze);
  EXPECT_TRUE(generator.mNpcs[0].hostile);

  // An entity being removed is not read.
  generator.mNpcs[0].health = 55;
  entities.removeEntity(villagerId, 5);
  std::ostringstream removed(std::ios::binary);
  generator.writeSave(removed);
  EXPECT_EQ(generator.mNpcs[0].health, 55);
}

}  // namespace
}  // namespace tq
