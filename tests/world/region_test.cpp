#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/bytes.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/region.h"

namespace {

using tq::test::Bytes;
using tq::test::ReadAt;

std::string Blob(const tq::Dictionary& spec, const char* key) {
  return tq::Base64Decode(spec.get<std::string>(key, std::string()));
}

// Through the JSON text, as the save file holds it.
tq::Dictionary ThroughText(const tq::Dictionary& spec) {
  tq::Dictionary back;
  EXPECT_TRUE(tq::JsonTools::LoadString(&back, tq::JsonTools::SaveToString(&spec)));
  return back;
}

tq::Region FullRegion() {
  tq::Region region;
  region.i = 4;
  region.seed = 3000000000u;
  region.name = "Bramble Hollow";
  region.type = tq::RegionType::SubHive;
  region.moonType = 2;
  region.discovered = true;
  region.visited = true;
  region.respawnOutside = true;
  region.isGoal = true;
  for (int k = 0; k < 6; ++k) region.spent_spawn_costs[k] = 0.5f * static_cast<float>(k + 1);

  tq::RegionDoor door;
  door.name = "To the forest";
  door.toRegion = 2;
  door.toRegionDoor = 1;
  door.wo = tq::GetResourceID("wo/door_internal");
  door.woSprite = tq::GetResourceID("sprite/wo/door_internal_cave");
  door.position = tq::RegionPosition::TunnelLeft;
  door.positionOffset = {-3, 7};
  door.positionIndex = 2;
  door.locked = true;
  door.key = tq::GetResourceID("item/key_iron");
  region.doors.push_back(door);

  tq::RegionNPC npc;
  npc.kind = 16;
  npc.humanType = tq::HumanType::MerchantTool;
  npc.mobType = 32;
  npc.category = 2;
  npc.mob = tq::GetResourceID("mob/human");
  npc.recipeList = tq::RL_TOOL_MERCHANT;
  npc.fromPlan = true;
  npc.nameList = true;
  npc.position = tq::RegionPosition::House;
  npc.positionOffset = {1, 2};
  npc.positionIndex = 1;
  npc.setName("Odo Brick");
  npc.extraFlag = false;
  npc.role = 9;
  npc.guard = 2;
  npc.equipment[0] = tq::GetResourceID("item/sword_iron");
  npc.equipment[7] = tq::GetResourceID("item/shield_iron");
  region.npcs.push_back(npc);

  tq::RegionWO chest;
  chest.attachment = 1;
  chest.wo = tq::GetResourceID("wo/chest_iron");
  chest.extraId = tq::GetResourceID("sprite/wo/chest_iron");
  chest.recipeList = tq::RL_GRINDSTONE;
  chest.position = tq::RegionPosition::NearDoor;
  chest.positionOffset = {4, -1};
  chest.positionIndex = 3;
  chest.setName("Keep out");
  chest.extraByte = 9;
  tq::RegionWOItem key(tq::GetResourceID("item/key_gold"), 3);
  key.extraByte = 1;
  key.extraByte2 = 4;
  key.extraFlag = true;
  key.addAspect(21);
  region.addWOItem(chest, key, 0);
  tq::RegionWOItem stone(static_cast<std::uint16_t>(214));
  stone.layer = 1;
  region.addWOItem(chest, stone, 5);
  region.wos.push_back(chest);

  tq::RegionFeature feature;
  feature.type = 20;
  feature.templateId = tq::GetResourceID("template/ore");
  feature.position = tq::RegionPosition::Absolute;
  feature.positionOffset = {100, 50};
  feature.positionIndex = 4;
  feature.isCustom = true;
  feature.flipped = true;
  feature.scale = 1.5;
  feature.subType = 8;
  feature.oreType = 4;
  feature.oreFrequency = 5;
  feature.block = 153;
  feature.extraKind = 6;
  feature.houseType = 10;
  feature.hiveBlock = 266;
  region.features.push_back(feature);

  region.tags.push_back(tq::Tag::general(tq::GTT_IRON_GEAR));
  region.tags.push_back(tq::Tag::mining(5, 2));
  tq::Tag damage;
  damage.kind = 2;
  damage.damageType = 6;
  damage.damage = 12;
  region.tags.push_back(damage);
  region.tags.push_back(tq::Tag::itemTag(tq::GetResourceID("item/key_gold"), "Gold Key"));

  tq::RegionCheckPoint checkpoint;
  checkpoint.checkpointValue = 3;
  checkpoint.hasName = true;
  std::strcpy(checkpoint.checkpointName, "Lower shrine");
  region.checkpoints.push_back(checkpoint);

  tq::RegionAttributes& a = region.attributes;
  a.variant = 33;
  a.snowing = true;
  a.flooded = true;
  a.floodLevel = 0.75;
  a.floodFluid = 2;
  a.background = 17;
  a.palette = 3;
  a.sky = 4;
  a.primaryMobSet = tq::MS_HIVE_1;
  a.secondaryMobSet = tq::MS_HIVE_2;
  a.commonMobSet = tq::MS_BUTTERFLIES;
  a.spawnCostLimits[2] = 8.5f;
  a.checkpointMode = 2;
  a.raining = true;
  a.rareFlag = true;
  a.skyBow = 1;
  a.flagB = true;
  a.fractionB = 0.125;
  a.kindB = 200;
  a.forestSeamBlock = 1;
  a.blockA = 2;
  a.blockB = 3;
  a.blockC = 4;
  a.forestMobSets[4] = 9;
  a.blockD = 5;
  a.sizeScale = 2.5;
  a.styleA = 6;
  a.styleB = 7;
  a.styleC = 8;
  a.blockE = 9;
  a.blockF = 10;
  a.styleD = 11;
  a.sizeA = 12;
  a.blockG = 13;
  a.mountainSeamBlock = 14;
  a.mountainMobSets[5] = 15;
  a.hiveScale = 0.5;
  a.byteB = 16;
  a.customRegionType = tq::CustomRegionType::CaveGrotto;
  return region;
}

TEST(RegionSpec, BlobFramingAndElementSizes) {
  tq::Region region = FullRegion();
  tq::Dictionary spec;
  region.writeSpec(spec);

  struct Case {
    const char* key;
    std::uint32_t version;
    std::uint32_t count;
    std::uint32_t size;
  };
  // The door's listed fields take 176 bytes.
  const Case cases[] = {{"_door_data", 3, 1, 176},    {"_npc_data", 4, 1, 209},     {"_wo_data", 3, 1, 227},
                        {"_item_data", 2, 2, 50},     {"_feature_data", 4, 1, 62},  {"_tags", 1, 4, 212},
                        {"_checkpoints", 1, 1, 133}};
  for (const Case& c : cases) {
    const std::string bytes = Blob(spec, c.key);
    ASSERT_EQ(bytes.size(), 12u + c.count * (4u + c.size)) << c.key;
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 0), tq::kStreamMarker) << c.key;
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 4), c.version) << c.key;
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8), c.count) << c.key;
    for (std::uint32_t k = 0; k < c.count; ++k) EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 12 + k * (4 + c.size)), c.size);
  }
  const std::string attributes = Blob(spec, "_attributes");
  ASSERT_EQ(attributes.size(), 12u + 188u);
  EXPECT_EQ(ReadAt<std::uint32_t>(attributes, 4), 13u);
  EXPECT_EQ(ReadAt<std::uint32_t>(attributes, 8), 188u);

  EXPECT_EQ(Blob(spec, "_block_database"), Bytes().marker().raw(tq::test::ThisBuildDatabase()).str());

  // A few fields at their stored offsets: the door's position block begins
  // after 24 bytes, its key is the last four bytes.
  const std::string doors = Blob(spec, "_door_data");
  EXPECT_EQ(ReadAt<std::int32_t>(doors, 16 + 24), 49);
  EXPECT_EQ(ReadAt<std::int32_t>(doors, 16 + 28), -3);
  EXPECT_EQ(ReadAt<std::int32_t>(doors, 16 + 32), 7);
  EXPECT_EQ(ReadAt<std::uint32_t>(doors, 16 + 172), tq::GetResourceID("item/key_iron").value);
  // Feature blocks are stored as 32 bits.
  const std::string features = Blob(spec, "_feature_data");
  EXPECT_EQ(ReadAt<std::uint32_t>(features, 16 + 46), 153u);
  EXPECT_EQ(ReadAt<std::uint32_t>(features, 16 + 58), 266u);
  // Tags store their kind as 16 bits and their codes as text.
  const std::string tags = Blob(spec, "_tags");
  const std::size_t mining = 12 + (4 + 212) + 4;
  EXPECT_EQ(ReadAt<std::int16_t>(tags, mining), 1);
  EXPECT_EQ(std::string(tags.data() + mining + 4), "CHP");
}

TEST(RegionSpec, RoundTripKeepsEveryStoredField) {
  tq::Region region = FullRegion();
  tq::Dictionary spec;
  region.writeSpec(spec);
  const tq::Dictionary text = ThroughText(spec);
  EXPECT_EQ(text.get<std::string>("type", std::string()), "RT_SUB_HIVE");
  EXPECT_EQ(text.get<std::uint64_t>("seed", 0), 3000000000u);

  tq::Region back;
  back.readSpec(text);
  EXPECT_EQ(back.i, 4);
  EXPECT_EQ(back.seed, 3000000000u);
  EXPECT_EQ(back.name, "Bramble Hollow");
  EXPECT_EQ(back.type, tq::RegionType::SubHive);
  EXPECT_EQ(back.w, 1);
  EXPECT_EQ(back.h, 1);
  EXPECT_EQ(back.moonType, 2);
  EXPECT_TRUE(back.discovered && back.visited && back.respawnOutside && back.isGoal);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(back.spent_spawn_costs[k], region.spent_spawn_costs[k]);
  EXPECT_FALSE(back.blockDatabase.remap);

  ASSERT_EQ(back.doors.size(), 1u);
  const tq::RegionDoor& door = back.doors[0];
  EXPECT_EQ(door.name, "");  // not stored
  EXPECT_EQ(door.toRegion, 2);
  EXPECT_EQ(door.toRegionDoor, 1);
  EXPECT_EQ(door.wo, region.doors[0].wo);
  EXPECT_EQ(door.woSprite, region.doors[0].woSprite);
  EXPECT_EQ(door.position, tq::RegionPosition::TunnelLeft);
  EXPECT_EQ(door.positionOffset, sf::Vector2i(-3, 7));
  EXPECT_EQ(door.positionIndex, 2);
  EXPECT_TRUE(door.locked);
  EXPECT_EQ(door.key, region.doors[0].key);

  ASSERT_EQ(back.npcs.size(), 1u);
  const tq::RegionNPC& npc = back.npcs[0];
  const tq::RegionNPC& npcIn = region.npcs[0];
  EXPECT_EQ(npc.kind, 16);
  EXPECT_EQ(npc.humanType, tq::HumanType::MerchantTool);
  EXPECT_EQ(npc.mobType, 32);
  EXPECT_EQ(npc.category, 2);
  EXPECT_EQ(npc.mob, npcIn.mob);
  EXPECT_EQ(npc.recipeList, tq::RL_TOOL_MERCHANT);
  EXPECT_TRUE(npc.fromPlan && npc.nameList && npc.hasName);
  EXPECT_EQ(npc.position, tq::RegionPosition::House);
  EXPECT_EQ(npc.positionOffset, sf::Vector2i(1, 2));
  EXPECT_EQ(npc.positionIndex, 1);
  EXPECT_EQ(npc.getName(), "Odo Brick");
  EXPECT_FALSE(npc.extraFlag);
  EXPECT_EQ(npc.role, 9);
  EXPECT_EQ(npc.guard, 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(npc.equipment[k], npcIn.equipment[k]);

  ASSERT_EQ(back.wos.size(), 1u);
  const tq::RegionWO& wo = back.wos[0];
  EXPECT_EQ(wo.attachment, 1);
  EXPECT_EQ(wo.wo, region.wos[0].wo);
  EXPECT_EQ(wo.extraId, region.wos[0].extraId);
  EXPECT_EQ(wo.recipeList, tq::RL_GRINDSTONE);
  EXPECT_EQ(wo.position, tq::RegionPosition::NearDoor);
  EXPECT_EQ(wo.positionOffset, sf::Vector2i(4, -1));
  EXPECT_EQ(wo.positionIndex, 3);
  EXPECT_EQ(wo.getName(), "Keep out");
  EXPECT_TRUE(wo.hasInventory);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(wo.inventory[k], k == 0 ? 0 : k == 5 ? 1 : -1) << k;
  EXPECT_EQ(wo.extraByte, 9);

  ASSERT_EQ(back.items.size(), 2u);
  EXPECT_EQ(back.items[0].kind, 2);
  EXPECT_EQ(back.items[0].count, 3);
  EXPECT_EQ(back.items[0].item, tq::GetResourceID("item/key_gold"));
  EXPECT_EQ(back.items[0].extraByte, 1);
  EXPECT_EQ(back.items[0].extraByte2, 4);
  EXPECT_TRUE(back.items[0].extraFlag);
  EXPECT_EQ(back.items[0].aspects[0], 21);
  EXPECT_EQ(back.items[1].kind, 1);
  EXPECT_EQ(back.items[1].block, 214);
  EXPECT_EQ(back.items[1].layer, 1);

  ASSERT_EQ(back.features.size(), 1u);
  const tq::RegionFeature& f = back.features[0];
  EXPECT_EQ(f.type, 20);
  EXPECT_EQ(f.templateId, region.features[0].templateId);
  EXPECT_EQ(f.position, tq::RegionPosition::Absolute);
  EXPECT_EQ(f.positionOffset, sf::Vector2i(100, 50));
  EXPECT_EQ(f.positionIndex, 4);
  EXPECT_TRUE(f.isCustom && f.flipped);
  EXPECT_EQ(f.scale, 1.5);
  EXPECT_EQ(f.subType, 8);
  EXPECT_EQ(f.oreType, 4);
  EXPECT_EQ(f.oreFrequency, 5);
  EXPECT_EQ(f.block, 153);
  EXPECT_EQ(f.extraKind, 6);
  EXPECT_EQ(f.houseType, 10);
  EXPECT_EQ(f.hiveBlock, 266);

  ASSERT_EQ(back.tags.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(back.tags[k], region.tags[k]) << k;
  EXPECT_EQ(back.tags[1].miningType, 5);
  EXPECT_EQ(back.tags[1].miningLevel, 2);
  EXPECT_EQ(back.tags[2].damageType, 6);
  EXPECT_EQ(back.tags[2].damage, 12);
  EXPECT_EQ(back.tags[3].count, 1);
  // The text is stored but not its flag.
  EXPECT_FALSE(back.tags[3].hasTagText);
  EXPECT_EQ(back.tags[3].getText(), "");
  EXPECT_STREQ(back.tags[3].tagText, "Gold Key");

  ASSERT_EQ(back.checkpoints.size(), 1u);
  EXPECT_EQ(back.checkpoints[0].checkpointValue, 3);
  EXPECT_TRUE(back.checkpoints[0].hasName);
  EXPECT_STREQ(back.checkpoints[0].checkpointName, "Lower shrine");

  const tq::RegionAttributes& a = back.attributes;
  const tq::RegionAttributes& e = region.attributes;
  EXPECT_EQ(a.variant, e.variant);
  EXPECT_EQ(a.snowing, e.snowing);
  EXPECT_EQ(a.flooded, e.flooded);
  EXPECT_EQ(a.floodLevel, e.floodLevel);
  EXPECT_EQ(a.floodFluid, e.floodFluid);
  EXPECT_EQ(a.background, e.background);
  EXPECT_EQ(a.palette, e.palette);
  EXPECT_EQ(a.sky, e.sky);
  EXPECT_EQ(a.primaryMobSet, e.primaryMobSet);
  EXPECT_EQ(a.secondaryMobSet, e.secondaryMobSet);
  EXPECT_EQ(a.commonMobSet, e.commonMobSet);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a.spawnCostLimits[k], e.spawnCostLimits[k]);
  EXPECT_EQ(a.checkpointMode, e.checkpointMode);
  EXPECT_EQ(a.raining, e.raining);
  EXPECT_EQ(a.rareFlag, e.rareFlag);
  EXPECT_EQ(a.skyBow, e.skyBow);
  EXPECT_EQ(a.flagB, e.flagB);
  EXPECT_EQ(a.fractionB, e.fractionB);
  EXPECT_EQ(a.kindB, 200);
  EXPECT_EQ(a.forestSeamBlock, e.forestSeamBlock);
  EXPECT_EQ(a.blockA, e.blockA);
  EXPECT_EQ(a.blockB, e.blockB);
  EXPECT_EQ(a.blockC, e.blockC);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(a.forestMobSets[k], e.forestMobSets[k]);
  EXPECT_EQ(a.blockD, e.blockD);
  EXPECT_EQ(a.sizeScale, e.sizeScale);
  EXPECT_EQ(a.styleA, e.styleA);
  EXPECT_EQ(a.styleB, e.styleB);
  EXPECT_EQ(a.styleC, e.styleC);
  EXPECT_EQ(a.blockE, e.blockE);
  EXPECT_EQ(a.blockF, e.blockF);
  EXPECT_EQ(a.styleD, e.styleD);
  EXPECT_EQ(a.sizeA, e.sizeA);
  EXPECT_EQ(a.blockG, e.blockG);
  EXPECT_EQ(a.mountainSeamBlock, e.mountainSeamBlock);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a.mountainMobSets[k], e.mountainMobSets[k]);
  EXPECT_EQ(a.hiveScale, e.hiveScale);
  EXPECT_EQ(a.byteB, e.byteB);
  EXPECT_EQ(a.customRegionType, tq::CustomRegionType::CaveGrotto);
}

TEST(RegionSpec, SeedsAreUnsigned) {
  for (std::uint32_t seed : {0u, 1u, 2147483647u, 2147483648u, 3000000000u, 4294967295u}) {
    tq::Region region;
    region.seed = seed;
    tq::Dictionary spec;
    region.writeSpec(spec);
    tq::Region back;
    back.readSpec(ThroughText(spec));
    EXPECT_EQ(back.seed, seed);
  }
  // Older writers stored the seed signed.
  tq::Dictionary old;
  old.set("seed", -1294967296);
  tq::Region back;
  back.readSpec(old);
  EXPECT_EQ(back.seed, 3000000000u);
}

TEST(RegionSpec, MissingKeysTakeTheirDefaults) {
  tq::test::LogCapture log;
  tq::Dictionary spec;
  tq::Region region;
  region.npcs.resize(2);
  region.doors.resize(3);
  region.readSpec(spec);
  EXPECT_EQ(region.i, 1);
  EXPECT_EQ(region.seed, 0u);
  EXPECT_EQ(region.w, 1);
  EXPECT_TRUE(region.discovered);
  EXPECT_FALSE(region.visited);
  EXPECT_FALSE(region.isGoal);
  EXPECT_EQ(region.npcs.size(), 2u);  // a missing blob leaves its list
  EXPECT_TRUE(region.doors.empty());  // doors are always replaced
  EXPECT_FALSE(region.blockDatabase.remap);
  EXPECT_EQ(log.count("No _block_database found in region spec, must be an old spec."), 1);
}

TEST(RegionSpec, OldKeysAndBadSpawnCosts) {
  {
    tq::Dictionary spec;
    spec.set("hasMoonstone", true);
    tq::Region region;
    region.readSpec(spec);
    EXPECT_TRUE(region.isGoal);
    spec.set("isGoal", false);
    region.readSpec(spec);
    EXPECT_FALSE(region.isGoal);
  }
  {
    tq::Dictionary spec;
    ASSERT_TRUE(tq::JsonTools::LoadString(&spec, R"({"spent_spawn_costs": [1.5, 2, 3.25]})"));
    tq::Region region;
    region.spent_spawn_costs[5] = 9.0f;
    region.readSpec(spec);
    const float expected[6] = {1.5f, 2.0f, 3.25f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(region.spent_spawn_costs[k], expected[k]) << k;
  }
  {
    tq::Dictionary spec;
    ASSERT_TRUE(tq::JsonTools::LoadString(&spec, R"({"spent_spawn_costs": [1.5, "lots", 3]})"));
    tq::test::LogCapture log;
    tq::Region region;
    region.readSpec(spec);
    EXPECT_EQ(log.count("Warning! Bad spent spawn costs!"), 1);
    for (float cost : region.spent_spawn_costs) EXPECT_EQ(cost, 0.0f);
  }
  {
    tq::Dictionary spec;
    ASSERT_TRUE(tq::JsonTools::LoadString(&spec, R"({"type": "RT_FOREST", "doors": [
        {"toRegion": 3, "toRegionDoor": 1, "wo": "3735928559", "woSprite": "42"},
        {"wo": "not a number"}]})"));
    tq::Region region;
    region.readSpec(spec);
    EXPECT_EQ(region.type, tq::RegionType::ForestNew);
    ASSERT_EQ(region.doors.size(), 2u);
    EXPECT_EQ(region.doors[0].toRegion, 3);
    EXPECT_EQ(region.doors[0].toRegionDoor, 1);
    EXPECT_EQ(region.doors[0].wo.value, 3735928559u);
    EXPECT_EQ(region.doors[0].woSprite.value, 42u);
    EXPECT_EQ(region.doors[0].position, tq::RegionPosition::Standard);
    EXPECT_FALSE(region.doors[0].locked);
    EXPECT_EQ(region.doors[1].toRegion, 0);
    EXPECT_EQ(region.doors[1].toRegionDoor, -1);
    EXPECT_EQ(region.doors[1].wo.value, 0u);
  }
}

TEST(RegionSpec, SpawnCostsAtTheExtremesWriteTextTheReaderTakes) {
  using Limits = std::numeric_limits<float>;
  const float written[6] = {Limits::max(), Limits::lowest(), Limits::min(), Limits::denorm_min(), 0.0f, -2.5f};
  const float notFinite[3] = {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()};
  for (int slot = -1; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    tq::Region region;
    for (int k = 0; k < 6; ++k) region.spent_spawn_costs[k] = written[k];
    // A cost that is not finite is written as 0, never as text the JSON
    // reader refuses (an infinity would be 1e+9999).
    if (slot >= 0) region.spent_spawn_costs[4] = notFinite[slot];
    tq::Dictionary out;
    region.writeSpec(out);
    const std::string text = tq::JsonTools::SaveToString(&out);
    tq::Dictionary in;
    ASSERT_TRUE(tq::JsonTools::LoadString(&in, text));
    tq::Region back;
    tq::test::LogCapture log;
    back.readSpec(in);
    EXPECT_FALSE(log.contains("Bad spent spawn costs"));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(back.spent_spawn_costs[k], written[k]) << k;
  }

  // Numbers a float cannot hold are refused where they are read: they would
  // read as infinities.
  for (const char* json : {R"({"spent_spawn_costs": [1e308, 2]})", R"({"spent_spawn_costs": [2, -1e39]})",
                           R"({"spent_spawn_costs": [2, true]})"}) {
    SCOPED_TRACE(json);
    tq::Dictionary spec;
    ASSERT_TRUE(tq::JsonTools::LoadString(&spec, json));
    tq::test::LogCapture log;
    tq::Region region;
    region.readSpec(spec);
    EXPECT_EQ(log.count("Warning! Bad spent spawn costs!"), 1);
    for (float cost : region.spent_spawn_costs) EXPECT_EQ(cost, 0.0f);
    tq::Dictionary again;
    region.writeSpec(again);
    tq::Dictionary reread;
    EXPECT_TRUE(tq::JsonTools::LoadString(&reread, tq::JsonTools::SaveToString(&again)));
  }
}

std::string ListBlob(std::uint32_t version, const std::vector<std::string>& elements) {
  Bytes b;
  b.marker().u32(version).u32(static_cast<std::uint32_t>(elements.size()));
  for (const std::string& e : elements) b.u32(static_cast<std::uint32_t>(e.size())).raw(e);
  return tq::Base64Encode(b.str());
}

TEST(RegionSpec, OlderRecordVersionsKeepLaterFieldsAtTheirDefaults) {
  tq::Dictionary spec;
  // door v1: toRegion, toRegionDoor, unused, wo, woSprite, unused
  spec.set("_door_data", ListBlob(1, {Bytes().i32(5).i32(2).i32(0).u32(77).u32(78).i32(0).str()}));
  // npc v1
  spec.set("_npc_data", ListBlob(1, {Bytes()
                                         .i32(64)
                                         .i32(0)
                                         .i32(0)
                                         .i32(0)
                                         .u32(0)
                                         .i32(0)
                                         .u8(0)
                                         .u8(0)
                                         .i32(1)
                                         .i32(0)
                                         .i32(0)
                                         .i32(0)
                                         .u8(1)
                                         .field(std::string(200, 'N'), 128)
                                         .str()}));
  // world object v1: no inventory stored
  spec.set("_wo_data", ListBlob(1, {Bytes()
                                        .i32(2)
                                        .u32(5)
                                        .u32(0)
                                        .i32(0)
                                        .i32(18)
                                        .i32(0)
                                        .i32(0)
                                        .i32(0)
                                        .u8(0)
                                        .zeros(128)
                                        .str()}));
  // item v1
  spec.set("_item_data", ListBlob(1, {Bytes().i32(1).i32(4).u16(205).u8(0).u32(0).u8(0).u8(0).str()}));
  // feature v1: obstruction
  spec.set("_feature_data",
           ListBlob(1, {Bytes().i32(24).u32(0).i32(1).i32(0).i32(0).i32(0).u8(0).u8(0).str()}));

  tq::test::LogCapture log;
  tq::Region region;
  region.readSpec(spec);
  EXPECT_EQ(log.count("Region::Door Data v1 is older than v3"), 1);

  ASSERT_EQ(region.doors.size(), 1u);
  EXPECT_EQ(region.doors[0].toRegion, 5);
  EXPECT_EQ(region.doors[0].wo.value, 77u);
  EXPECT_EQ(region.doors[0].position, tq::RegionPosition::Standard);
  EXPECT_EQ(region.doors[0].positionOffset, sf::Vector2i(0, 0));
  EXPECT_FALSE(region.doors[0].locked);
  EXPECT_EQ(region.doors[0].key, tq::ResourceID());

  ASSERT_EQ(region.npcs.size(), 1u);
  // Kind 64 was Solomon.
  EXPECT_EQ(region.npcs[0].kind, 8);
  EXPECT_EQ(region.npcs[0].mob, tq::GetResourceID("mob/solomon"));
  EXPECT_EQ(region.npcs[0].role, 8);
  EXPECT_TRUE(region.npcs[0].extraFlag);
  EXPECT_EQ(region.npcs[0].guard, 0);
  // A stored name without its zero stays inside the field.
  EXPECT_EQ(region.npcs[0].getName(), std::string(127, 'N'));

  ASSERT_EQ(region.wos.size(), 1u);
  EXPECT_EQ(region.wos[0].position, tq::RegionPosition::NearWo);
  EXPECT_FALSE(region.wos[0].hasInventory);
  EXPECT_EQ(region.wos[0].extraByte, 0);

  ASSERT_EQ(region.items.size(), 1u);
  EXPECT_EQ(region.items[0].block, 205);
  EXPECT_FALSE(region.items[0].extraFlag);

  ASSERT_EQ(region.features.size(), 1u);
  EXPECT_EQ(region.features[0].scale, 1.0);
  EXPECT_EQ(region.features[0].oreFrequency, 2);
  EXPECT_EQ(region.features[0].block, 214);
  EXPECT_EQ(region.features[0].houseType, 1);
  EXPECT_EQ(region.features[0].hiveBlock, 238);
}

std::string AttributesBlob(std::uint32_t version, tq::RegionAttributes attributes, int cut = 0) {
  std::ostringstream record;
  {
    tq::Archive archive(&record, "OutArchive");
    attributes.serialise(archive, version);
  }
  std::string fields = record.str();
  const auto size = static_cast<std::uint32_t>(fields.size());
  fields.resize(fields.size() - static_cast<std::size_t>(cut));
  return tq::Base64Encode(Bytes().marker().u32(version).u32(size).raw(fields).str());
}

TEST(RegionSpec, AttributesOfOlderVersions) {
  tq::RegionAttributes written;
  written.variant = 5;
  written.commonMobSet = 4096;
  written.spawnCostLimits[0] = 2.0f;
  written.hiveScale = 3.0;
  written.raining = true;
  written.customRegionType = tq::CustomRegionType::RoomGaol;
  tq::Dictionary spec;
  spec.set("_attributes", AttributesBlob(5, written));
  tq::Region region;
  region.attributes.hiveScale = 7.0;  // replaced by the default of the older version
  region.readSpec(spec);
  const tq::RegionAttributes& a = region.attributes;
  EXPECT_EQ(a.variant, 5);
  EXPECT_EQ(a.commonMobSet, 4096);
  EXPECT_EQ(a.spawnCostLimits[0], 2.0f);
  const tq::RegionAttributes defaults;
  EXPECT_EQ(a.hiveScale, defaults.hiveScale);
  EXPECT_EQ(a.byteB, defaults.byteB);
  EXPECT_EQ(a.checkpointMode, defaults.checkpointMode);
  EXPECT_EQ(a.raining, defaults.raining);
  EXPECT_EQ(a.rareFlag, defaults.rareFlag);
  EXPECT_EQ(a.skyBow, defaults.skyBow);
  EXPECT_EQ(a.flagB, defaults.flagB);
  EXPECT_EQ(a.fractionB, 0.5);
  EXPECT_EQ(a.kindB, defaults.kindB);
  EXPECT_EQ(a.customRegionType, tq::CustomRegionType::Unknown);

  // Version 1 and 2 sizes: 17 and 72 bytes.
  EXPECT_EQ(tq::Base64Decode(AttributesBlob(1, written)).size(), 12u + 17u);
  EXPECT_EQ(tq::Base64Decode(AttributesBlob(2, written)).size(), 12u + 72u);
}

TEST(RegionSpec, ShortAttributesBeforeVersionFiveOnlyWarn) {
  ASSERT_TRUE(tq::gArchiveErrorsAreFatal);
  tq::Dictionary spec;
  spec.set("_attributes", AttributesBlob(4, tq::RegionAttributes(), 10));
  tq::test::LogCapture log;
  tq::Region region;
  region.readSpec(spec);
  EXPECT_EQ(log.count("!FATAL"), 0);
  EXPECT_EQ(log.count("Region::Attributes: Read fail! Reached end of file."), 1);
  EXPECT_TRUE(tq::gArchiveErrorsAreFatal);  // restored
}

TEST(RegionSpec, BlockIdsOfAnotherBuildAreMapped) {
  // A database without ALTAR: every stored foreground id above 1 moves up by
  // one; walls are unchanged except the first.
  Bytes database;
  const auto foreground = tq::ForegroundBlockNames();
  const auto walls = tq::WallBlockNames();
  database.marker().u32(99u).u32(static_cast<std::uint32_t>(foreground.size() - 1)).u32(2u);
  for (std::size_t k = 0; k < foreground.size(); ++k) {
    if (k != 1) database.text(foreground[k]);
  }
  database.text("PYRESTONE_WALL").text(walls[1]);

  tq::Region written;
  written.attributes.forestSeamBlock = 34;  // stored CLAY
  written.attributes.blockF = 1;            // stored PYRESTONE_WALL
  written.attributes.blockE = 0;            // air stays air
  tq::RegionFeature obstruction;
  obstruction.type = 24;
  obstruction.block = 213;  // stored STONE
  tq::RegionFeature other;
  other.type = 20;
  other.block = 213;  // only obstructions are mapped
  written.features = {obstruction, other};
  tq::Dictionary spec;
  written.writeSpec(spec);
  spec.set("_block_database", tq::Base64Encode(database.str()));

  tq::Region region;
  region.readSpec(spec);
  EXPECT_TRUE(region.blockDatabase.remap);
  EXPECT_EQ(region.attributes.forestSeamBlock, 35);
  EXPECT_EQ(region.attributes.blockA, 215);  // the default 214 is read as a stored id too
  EXPECT_EQ(region.attributes.blockF, tq::FindWallBlockId("REDSTONE_WALL"));
  EXPECT_EQ(region.attributes.blockE, 0);
  EXPECT_EQ(region.features[0].block, 214);
  EXPECT_EQ(region.features[1].block, 213);
}

TEST(RegionWO, InventorySlotsAndWrittenForm) {
  tq::RegionWO wo;
  wo.setInventorySlot(3, 7);
  EXPECT_TRUE(wo.hasInventory);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(wo.inventory[k], k == 3 ? 7 : -1) << k;

  tq::Region region;
  tq::RegionWO plain;
  std::strcpy(plain.name, "left over");  // no name flag: not written
  region.wos.push_back(plain);
  tq::Dictionary spec;
  region.writeSpec(spec);
  EXPECT_EQ(region.wos[0].inventory[0], -1);  // the record is changed too
  EXPECT_EQ(region.wos[0].name[0], '\0');
  const std::string bytes = Blob(spec, "_wo_data");
  const std::size_t inventory = 16 + 33 + 128 + 1;
  for (int k = 0; k < 16; ++k) EXPECT_EQ(ReadAt<std::int32_t>(bytes, inventory + 4 * k), -1);

  tq::Region back;
  back.readSpec(spec);
  EXPECT_FALSE(back.wos[0].hasInventory);
  EXPECT_EQ(back.wos[0].inventory[15], -1);
}

TEST(RegionWO, NamesAreCutTo127Characters) {
  tq::RegionWO wo;
  wo.setName(std::string(200, 'x'));
  EXPECT_TRUE(wo.hasName);
  EXPECT_EQ(wo.getName(), std::string(127, 'x'));
  EXPECT_EQ(wo.name[127], '\0');
  wo.setName("short");
  EXPECT_EQ(wo.getName(), "short");
  EXPECT_EQ(wo.name[6], '\0');
  tq::RegionNPC npc;
  npc.setName(std::string(128, 'y'));
  EXPECT_EQ(npc.getName(), std::string(127, 'y'));
}

TEST(RegionWOItem, ConstructorsAndAspects) {
  const tq::RegionWOItem plain;
  EXPECT_EQ(plain.kind, 2);
  EXPECT_EQ(plain.count, 1);
  const tq::RegionWOItem items(tq::GetResourceID("item/apple"), 4);
  EXPECT_EQ(items.kind, 2);
  EXPECT_EQ(items.count, 4);
  const tq::RegionWOItem block(static_cast<std::uint16_t>(205));
  EXPECT_EQ(block.kind, 1);
  EXPECT_EQ(block.count, 1);
  EXPECT_EQ(block.block, 205);
  EXPECT_EQ(block.layer, 0);
  EXPECT_EQ(block.item, tq::ResourceID());

  tq::RegionWOItem aspects;
  for (int k = 1; k <= 9; ++k) aspects.addAspect(k);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(aspects.aspects[k], k + 1);
}

TEST(RegionWOItem, Describe) {
  tq::RegionWOItem stone(static_cast<std::uint16_t>(214));
  EXPECT_EQ(tq::DescribeRegionWOItem(stone), "STONE");
  stone.count = 12;
  EXPECT_EQ(tq::DescribeRegionWOItem(stone), "STONE(12)");
  tq::RegionWOItem wall(static_cast<std::uint16_t>(56));
  wall.layer = 1;
  EXPECT_EQ(tq::DescribeRegionWOItem(wall), "STONE_WALL");
  const tq::RegionWOItem key(tq::GetResourceID("item/key_bone"), 2);
  EXPECT_EQ(tq::DescribeRegionWOItem(key), "item/key_bone(2)");
  tq::RegionWOItem nothing;
  nothing.kind = 0;
  EXPECT_EQ(tq::DescribeRegionWOItem(nothing), "<nothing>");
}

TEST(RegionDeathTest, InventorySlotsOutsideTheInventoryAreFatal) {
  EXPECT_DEATH(
      {
        tq::RegionWO wo;
        try {
          wo.setInventorySlot(16, 0);
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Check failed: \\(inventoryIndex >= 0 && inventoryIndex < MaxInventorySize\\): ");
  EXPECT_EXIT(
      {
        tq::Region region;
        tq::RegionWO wo;
        try {
          region.addWOItem(wo, tq::RegionWOItem(), -1);
        } catch (const std::runtime_error&) {
        }
        // afterwards nothing throws, and nothing is written either
        region.addWOItem(wo, tq::RegionWOItem(), 16);
        wo.setInventorySlot(-1, 3);
        std::exit(region.items.empty() && !wo.hasInventory ? 0 : 1);
      },
      testing::ExitedWithCode(0), "Check failed: \\(index >= 0 && index < RegionWO::MaxInventorySize\\): ");
}

}  // namespace
