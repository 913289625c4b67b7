#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/regiontype.h"

namespace {

TEST(RegionType, NamesBothWays) {
  tq::test::LogCapture log;
  for (int type = 1; type <= 29; ++type) {
    const std::string name = tq::RegionTypeToString(type);
    EXPECT_EQ(name.rfind("RT_", 0), 0u) << type;
    EXPECT_EQ(tq::StringToRegionType(name), type) << name;
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(tq::RegionTypeToString(tq::RegionType::ForestNew), "RT_FOREST_NEW");
  EXPECT_EQ(tq::RegionTypeToString(29), "RT_TEST_2");

  EXPECT_EQ(tq::StringToRegionType("RT_FOREST"), 4);
  EXPECT_EQ(tq::StringToRegionType("RT_SUB_FOREST_RUINS"), 13);
  EXPECT_EQ(tq::StringToRegionType("RT_SUB_FOREST_CAVE_CUSTOM"), 14);
  EXPECT_TRUE(log.lines().empty());

  for (int bad : {0, 30, -1}) {
    log.clear();
    EXPECT_EQ(tq::RegionTypeToString(bad), "RT_INVALID");
    EXPECT_EQ(log.count("Unknown region type"), 1) << bad;
  }
  for (const char* bad : {"RT_INVALID", "rt_town", ""}) {
    log.clear();
    EXPECT_EQ(tq::StringToRegionType(bad), 0);
    EXPECT_EQ(log.count(std::string("Unknown region type ") + bad), 1) << bad;
  }
}

TEST(RegionType, DisplayNamesAndSurfaces) {
  EXPECT_EQ(tq::RegionTypeDisplayName(0), "Invalid");
  EXPECT_EQ(tq::RegionTypeDisplayName(7), "Volcano");
  EXPECT_EQ(tq::RegionTypeDisplayName(25), "TunnelPath");
  EXPECT_EQ(tq::RegionTypeDisplayName(31), "Unknown");
  int surfaces = 0;
  for (int type = -1; type <= 31; ++type) surfaces += tq::IsSurfaceRegion(type) ? 1 : 0;
  EXPECT_EQ(surfaces, 12);
  for (int type : {3, 4, 5, 6, 7, 18, 21, 23, 25, 27, 28, 29}) EXPECT_TRUE(tq::IsSurfaceRegion(type)) << type;
  EXPECT_FALSE(tq::IsSurfaceRegion(tq::RegionType::ConnectorTunnel));
  EXPECT_TRUE(tq::IsSurfaceRegion(tq::RegionType::Town));
}

TEST(RegionVocabulary, PrintedNames) {
  EXPECT_EQ(tq::RegionPositionToString(1), "RP_STANDARD");
  EXPECT_EQ(tq::RegionPositionToString(tq::RegionPosition::MountainUpper), "RP_MOUNTAIN_UPPER");
  EXPECT_EQ(tq::RegionPositionToString(67), "RP_FOREST_SURFACE_SIGN_RIGHT  (deprecated)");
  EXPECT_EQ(tq::RegionPositionToString(1027), "RP_TEST_OUTER_RIGHT");
  EXPECT_EQ(tq::RegionPositionToString(3), "");
  EXPECT_EQ(tq::RegionPositionToString(136), "");

  EXPECT_EQ(tq::OreTypeToString(0), "OT_NONE");
  EXPECT_EQ(tq::OreTypeToString(7), "OT_SUGAR_ORE");
  EXPECT_EQ(tq::OreTypeToString(8), "OT_MAX_ORE_TYPES");
  EXPECT_EQ(tq::OreTypeToString(9), "OT_UNKNOWN");
  EXPECT_EQ(tq::OreTypeToString(-1), "OT_UNKNOWN");

  EXPECT_EQ(tq::CustomRegionTypeToString(tq::CustomRegionType::StartFibb), "StartFibb");
  EXPECT_EQ(tq::CustomRegionTypeToString(94), "CaveHouse");
  EXPECT_EQ(tq::CustomRegionTypeToString(7), "Unknown");
  EXPECT_EQ(tq::CustomRegionTypeToString(255), "Unknown");

  const auto& sets = tq::MobSpawnSetNames();
  EXPECT_EQ(sets.size(), 52u);
  EXPECT_EQ(sets.at(tq::MS_NONE), "MS_NONE");
  EXPECT_EQ(sets.at(4428), "MS_CONNECTOR_SURFACE_RARE");
  EXPECT_EQ(sets.begin()->first, 0);
  EXPECT_EQ(sets.rbegin()->second, "MS_CAVE_MITES");
}

TEST(Tag, ConstructorsAndText) {
  const tq::Tag plain;
  EXPECT_EQ(plain.kind, 0);
  EXPECT_EQ(plain.miningType, 6);
  EXPECT_EQ(plain.count, 1);
  EXPECT_EQ(plain.getText(), "");

  const tq::Tag gear = tq::Tag::general(tq::GTT_GOLD_GEAR);
  EXPECT_EQ(gear.kind, 0);
  EXPECT_EQ(gear.gearTag, 1025);
  const tq::Tag mining = tq::Tag::mining(4, 2);
  EXPECT_EQ(mining.kind, 1);
  EXPECT_EQ(mining.miningType, 4);
  EXPECT_EQ(mining.miningLevel, 2);
  const tq::Tag item = tq::Tag::itemTag(tq::GetResourceID("item/key_jade"), "Jade Key");
  EXPECT_EQ(item.kind, 3);
  EXPECT_EQ(item.count, 1);
  EXPECT_EQ(item.getText(), "Jade Key");
  EXPECT_EQ(tq::Tag::itemTag(tq::ResourceID(), nullptr).getText(), "");
  EXPECT_TRUE(tq::Tag::itemTag(tq::ResourceID(), nullptr).hasTagText);

  tq::Tag text;
  text.setText(std::string(128, 'k'));
  EXPECT_EQ(text.getText(), std::string(127, 'k'));
  EXPECT_EQ(text.tagText[127], '\0');
}

TEST(Tag, EqualityByKind) {
  EXPECT_EQ(tq::Tag::mining(4, 2), tq::Tag::mining(4, 2));
  EXPECT_NE(tq::Tag::mining(4, 2), tq::Tag::mining(4, 3));
  EXPECT_NE(tq::Tag::general(1024), tq::Tag::general(1025));
  tq::Tag a = tq::Tag::general(1024);
  a.damage = 5;  // not compared for general tags
  EXPECT_EQ(a, tq::Tag::general(1024));
  EXPECT_EQ(tq::Tag::itemTag(tq::GetResourceID("item/a"), "x"), tq::Tag::itemTag(tq::GetResourceID("item/a"), "y"));
  tq::Tag odd1;
  odd1.kind = 5;
  odd1.gearTag = 1;
  tq::Tag odd2;
  odd2.kind = 5;
  EXPECT_EQ(odd1, odd2);
  EXPECT_NE(odd1, tq::Tag());
}

TEST(Tag, Describe) {
  EXPECT_EQ(tq::Tag::general(1024).describe(), "General GTT_IRON_GEAR");
  EXPECT_EQ(tq::Tag::general(7).describe(), "General unknown");
  EXPECT_EQ(tq::Tag::mining(6, 2).describe(), "Mining ORE 2");
  tq::Tag damage;
  damage.kind = 2;
  damage.damageType = 11;
  damage.damage = 3;
  EXPECT_EQ(damage.describe(), "Damage RUST 3");
  EXPECT_EQ(tq::Tag::itemTag(tq::ResourceID(), "Gold Key").describe(), "Item Gold Key");
  tq::Tag odd;
  odd.kind = 9;
  EXPECT_EQ(odd.describe(), "Unknown");
}

TEST(Tag, StoredFormSignExtendsAndBoundsItsFields) {
  tq::Tag tag;
  tag.kind = -2;
  tag.gearTag = 70000;  // only the low 16 bits are stored
  tag.miningType = 2;
  tag.damageType = 4;
  std::ostringstream out;
  {
    tq::Archive archive(&out, "OutArchive");
    tag.serialise(archive, 1);
  }
  std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 212u);
  EXPECT_EQ(bytes.substr(4, 4), std::string("NET\0", 4));

  // A code field filled to its end is read no further than the field.
  std::string full = bytes;
  full.replace(40, 32, std::string(32, 'Z'));
  for (const std::string& input : {bytes, full}) {
    std::istringstream in(input);
    tq::Archive archive(&in, "Test");
    tq::Tag back;
    back.damageType = 9;
    back.serialise(archive, 1);
    EXPECT_EQ(back.kind, -2);
    EXPECT_EQ(back.gearTag, 70000 - 65536);
    EXPECT_EQ(back.miningType, 2);
    EXPECT_EQ(back.damageType, input == bytes ? 4 : 0);  // an unknown damage code reads as 0
  }
}

TEST(TagDeathTest, UnknownMiningCodeIsFatal) {
  EXPECT_DEATH(
      {
        std::ostringstream out;
        {
          tq::Archive archive(&out, "OutArchive");
          tq::Tag().serialise(archive, 1);
        }
        std::string bytes = out.str();
        bytes.replace(4, 3, "XYZ");
        std::istringstream in(bytes);
        tq::Archive archive(&in, "Test");
        tq::Tag back;
        try {
          back.serialise(archive, 1);
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Unknown MiningType: XYZ");
}

}  // namespace
