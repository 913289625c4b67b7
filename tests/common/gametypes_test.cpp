#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/gametypes.h"

namespace {

template <typename T>
std::string Print(const T& value) {
  std::ostringstream out;
  using tq::operator<<;
  out << value;
  return out.str();
}

// Every value of a table parses back from its text, and the texts are exactly
// the expected ones.
template <typename E, typename Parse, typename Format>
void ExpectRoundTrips(const std::vector<std::string>& texts, int firstValue, Parse parse, Format format) {
  tq::test::LogCapture log;
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    const E value = static_cast<E>(firstValue + i);
    EXPECT_EQ(format(value), texts[i]) << "value " << firstValue + i;
    EXPECT_EQ(parse(texts[i]), value) << texts[i];
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(GameTypes, EverySmallEnumerationRoundTripsThroughItsTexts) {
  ExpectRoundTrips<tq::MoonstoneType>({"pale", "mesa", "pyre"}, 1, tq::StringToMoonstoneType,
                                      tq::MoonstoneTypeToString);
  ExpectRoundTrips<tq::WeaponSoundMaterial>({"GENERIC", "METAL", "WOOD", "STONE", "BONE", "CRYSTAL"}, 0,
                                            tq::StringToWeaponSoundMaterial, tq::WeaponSoundMaterialToString);
  ExpectRoundTrips<tq::WeaponSoundType>({"GENERIC", "SLASH", "CHOP", "BASH", "DIG", "MINE", "POKE"}, 0,
                                        tq::StringToWeaponSoundType, tq::WeaponSoundTypeToString);
  ExpectRoundTrips<tq::DamageType>(
      {"NRM", "BSH", "SLA", "POK", "FIRE", "COLD", "POIS", "VOID", "MINING", "MAGIC", "BLEED", "RUST"}, 0,
      [](const std::string& code) { return tq::StringToDamageType(code).value(); }, tq::DamageTypeToString);
  ExpectRoundTrips<tq::MiningType>({"NON", "FIN", "NET", "HRV", "DIG", "CHP", "ORE", "SMS"}, 0,
                                   tq::StringToMiningType, tq::MiningTypeToString);
  ExpectRoundTrips<tq::TargetSoundMaterial>(
      {"NONE",       "GENERIC",     "SOIL",       "SAND",          "CLAY",       "TRUNK",      "WOODWALL",
       "WOODTHIN",   "CRUMBLYROCK", "ORE",        "SOLIDSTONE",    "STONEBRICK", "SLATE",      "METALSOLID",
       "METALARMOUR", "GLASS",      "SNOW",       "LEAVES",        "PLANTLEAFY", "PLANTSMALL", "PLANTMUSHROOM",
       "PLANTCORAL", "WEBS",        "SPIDEREGGS", "CRYSTAL",       "CLOTH",      "BONE",       "SHELL",
       "SQUISH",     "SQUISH_BIG",  "SMALL",      "SMALLBUG",      "FLESH",      "HIDE"},
      0, tq::StringToTargetSoundMaterial, tq::TargetSoundMaterialToString);
  ASSERT_EQ(tq::gTargetSoundMaterialNames.size(), 34u);
  for (std::size_t i = 0; i < tq::gTargetSoundMaterialNames.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(tq::gTargetSoundMaterialNames[i].value), i);
  }
}

TEST(GameTypes, RecipeListsRoundTripAndKeepTheirSparseValues) {
  tq::test::LogCapture log;
  ASSERT_EQ(tq::gRecipeListNames.size(), 63u);
  std::set<std::string> names;
  std::set<int> values;
  for (const tq::RecipeListName& entry : tq::gRecipeListNames) {
    names.insert(entry.name);
    values.insert(entry.value);
    EXPECT_EQ(tq::StringToRecipeListType(entry.name), entry.value) << entry.name;
    EXPECT_EQ(tq::RecipeListTypeToString(entry.value), entry.name);
  }
  EXPECT_EQ(names.size(), 63u);
  EXPECT_EQ(values.size(), 63u);
  EXPECT_TRUE(log.lines().empty());

  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {{"RL_UNKNOWN", 0},          {"RL_TOOLBOX", 8},        {"RL_FROZEN_FORGE", 80},
                        {"RL_TOOL_MERCHANT", 512},   {"RL_BONE_MASTER", 534},  {"RL_GROVE_WEAVER", 999},
                        {"RL_SINISTER_MERCHANT", 1200}, {"RL_WOOD_SELLER", 1406}, {"RL_FREEPLAY_SET_1", 2048}};
  for (const Case& c : cases) {
    EXPECT_EQ(tq::FindRecipeListType(c.name, tq::RL_WIZARD), c.value) << c.name;
  }
  EXPECT_EQ(tq::gRecipeListNames.front().name, std::string("RL_UNKNOWN"));
  EXPECT_EQ(tq::gRecipeListNames.back().name, std::string("RL_FREEPLAY_SET_1"));
}

TEST(GameTypes, UnknownTextsWarnAndGiveTheDefault) {
  struct Case {
    std::string label;
    int (*parse)(const std::string&);
    std::string text;
    int expected;
    std::string warning;  // empty: no message at all
  };
  const std::vector<Case> cases = {
      {"moonstone exact", [](const std::string& t) { return int(tq::StringToMoonstoneType(t)); }, "mesa", 2, ""},
      {"moonstone case", [](const std::string& t) { return int(tq::StringToMoonstoneType(t)); }, "Mesa", 0,
       "StringToMoonstoneType got unknown moonstone type \"Mesa\""},
      {"moonstone fallback text", [](const std::string& t) { return int(tq::StringToMoonstoneType(t)); },
       "unknown", 0, "StringToMoonstoneType got unknown moonstone type \"unknown\""},
      {"weapon material", [](const std::string& t) { return int(tq::StringToWeaponSoundMaterial(t)); }, "metal",
       0, "Unknown WeaponSoundMaterial: metal"},
      {"weapon type", [](const std::string& t) { return int(tq::StringToWeaponSoundType(t)); }, "STAB", 0,
       "Unknown WeaponSoundType: STAB"},
      {"recipe unknown name", [](const std::string& t) { return int(tq::StringToRecipeListType(t)); },
       "RL_BAKERY", 0, "Unknown recipe list type: RL_BAKERY"},
      {"recipe empty", [](const std::string& t) { return int(tq::StringToRecipeListType(t)); }, "", 0,
       "Unknown recipe list type: "},
      {"recipe own zero name", [](const std::string& t) { return int(tq::StringToRecipeListType(t)); },
       "RL_UNKNOWN", 0, ""},
      {"target sound", [](const std::string& t) { return int(tq::StringToTargetSoundMaterial(t)); }, "Flesh", 1,
       "Unknown TargetSoundMaterial: Flesh"},
      {"target sound none", [](const std::string& t) { return int(tq::StringToTargetSoundMaterial(t)); }, "NONE",
       0, ""},
  };
  for (const Case& c : cases) {
    tq::test::LogCapture log;
    EXPECT_EQ(c.parse(c.text), c.expected) << c.label;
    if (c.warning.empty()) {
      EXPECT_TRUE(log.lines().empty()) << c.label;
    } else {
      ASSERT_EQ(log.lines().size(), 1u) << c.label;
      EXPECT_EQ(log.lines()[0].substr(0, 6), "!WARN ") << c.label;
      const std::string& line = log.lines()[0];
      EXPECT_EQ(line.substr(line.size() - c.warning.size() - 1), c.warning + "\n") << c.label;
    }
  }
}

TEST(GameTypes, DamageCodesAreFoundExactlyAndSilently) {
  tq::test::LogCapture log;
  ASSERT_TRUE(tq::StringToDamageType("RUST").has_value());
  EXPECT_EQ(*tq::StringToDamageType("RUST"), tq::DamageType::Rust);
  EXPECT_EQ(static_cast<int>(*tq::StringToDamageType("RUST")), 11);
  for (const char* text : {"rust", "Rust", "", "NORMAL", "?"}) {
    EXPECT_FALSE(tq::StringToDamageType(text).has_value()) << text;
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST(GameTypes, ValuesOutsideTheTablesPrintTheFallbackText) {
  using DT = tq::DamageType;
  using MT = tq::MiningType;
  EXPECT_EQ(tq::DamageTypeToString(DT(12)), "?");
  EXPECT_EQ(tq::DamageTypeToString(DT(-1)), "?");
  EXPECT_EQ(tq::MiningTypeToString(MT(7)), "SMS");
  EXPECT_EQ(tq::MiningTypeToString(MT(8)), "SMS");
  EXPECT_EQ(tq::MiningTypeToString(MT(-1)), "SMS");
  EXPECT_EQ(tq::MoonstoneTypeToString(tq::MoonstoneType::None), "unknown");
  EXPECT_EQ(tq::MoonstoneTypeToString(tq::MoonstoneType(4)), "unknown");
  EXPECT_EQ(tq::MoonstoneTypeToString(tq::MoonstoneType(-1)), "unknown");
  EXPECT_EQ(tq::WeaponSoundMaterialToString(tq::WeaponSoundMaterial(6)), "UNKNOWN");
  EXPECT_EQ(tq::WeaponSoundMaterialToString(tq::WeaponSoundMaterial(-1)), "UNKNOWN");
  EXPECT_EQ(tq::WeaponSoundTypeToString(tq::WeaponSoundType(7)), "UNKNOWN");
  EXPECT_EQ(tq::WeaponSoundTypeToString(tq::WeaponSoundType(-1)), "UNKNOWN");
  EXPECT_EQ(tq::TargetSoundMaterialToString(tq::TargetSoundMaterial(34)), "UNKNOWN");
  EXPECT_EQ(tq::TargetSoundMaterialToString(tq::TargetSoundMaterial(-1)), "UNKNOWN");
  EXPECT_EQ(tq::RecipeListTypeToString(tq::RecipeListType(4)), "RL_UNKNOWN");
  EXPECT_EQ(tq::RecipeListTypeToString(tq::RecipeListType(-1)), "RL_UNKNOWN");
  EXPECT_EQ(tq::RecipeListTypeToString(tq::RL_UNKNOWN), "RL_UNKNOWN");
}

TEST(GameTypes, SpawnCategoryTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "unspec"}, {1, "ambient"}, {2, "animal"}, {3, "enemy"}, {4, "persist"},
      {5, "misc"},   {6, "unspec"},  {7, ""},       {-1, ""},     {1000, ""}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(tq::SpawnCategoryToString(tq::SpawnCategory(value)), text) << value;
  }
}

TEST(GameTypes, IconSprites) {
  const std::vector<std::string> damageIcons = {
      "sprite/gui/m_unknown", "sprite/gui/d_blunt",   "sprite/gui/d_slash",   "sprite/gui/d_poke",
      "sprite/gui/m_unknown", "sprite/gui/m_unknown", "sprite/gui/m_unknown", "sprite/gui/m_unknown",
      "sprite/gui/m_unknown", "sprite/gui/m_unknown", "sprite/gui/m_unknown", "sprite/gui/m_unknown"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tq::DamageTypeIconSprite(tq::DamageType(i)), damageIcons[i]) << i;
  EXPECT_EQ(tq::DamageTypeIconSprite(tq::DamageType(12)), "sprite/gui/m_unknown");
  EXPECT_EQ(tq::DamageTypeIconSprite(tq::DamageType(-1)), "sprite/gui/m_unknown");

  const std::vector<std::string> miningIcons = {
      "sprite/gui/m_unknown", "sprite/gui/m_fine", "sprite/gui/m_net", "sprite/gui/m_harvest",
      "sprite/gui/m_dig",     "sprite/gui/m_chop", "sprite/gui/m_ore", "sprite/gui/m_smash"};
  for (int level = 1; level <= 3; ++level) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(tq::MiningTypeIconSprite(tq::MiningType(i), level), miningIcons[i]) << i << " level " << level;
    }
  }
  EXPECT_EQ(tq::MiningTypeIconSprite(tq::MiningType(8), 1), "sprite/gui/m_unknown");
  EXPECT_EQ(tq::MiningTypeIconSprite(tq::MiningType(-1), 2), "sprite/gui/m_unknown");
}

TEST(GameTypes, HumanTypeNames) {
  ASSERT_EQ(tq::gHumanTypeNames.size(), 71u);
  std::set<std::string> names;
  for (const tq::HumanTypeName& entry : tq::gHumanTypeNames) {
    names.insert(entry.name);
    EXPECT_STREQ(tq::FindHumanTypeName(entry.value), entry.name);
  }
  EXPECT_EQ(names.size(), 71u) << "every name is distinct";

  struct Case {
    int value;
    const char* name;  // null: no entry
  };
  const Case cases[] = {
      {0, "Normal"},          {1, "Custom"},           {2, nullptr},
      {44, "MerchantHatMaker"}, {45, "MerchantCloakMaker"}, {57, "MerchantMaskMaker"},
      {58, nullptr},          {200, "King (deprecated)"}, {203, "Jade (deprecated)"},
      {563, "IronKing"},      {701, "JadeKnightMedium"}, {702, nullptr},
      {704, nullptr},         {705, nullptr},          {706, "SilverKnightWeak"},
      {707, "SilverKnightMedium"}, {708, nullptr},     {709, "SilverKing"},
      {2053, "Blood Hunter"}, {2054, "Werewolf"},      {2055, nullptr},
      {-1, nullptr},
  };
  for (const Case& c : cases) {
    const char* found = tq::FindHumanTypeName(tq::HumanType(c.value));
    if (c.name == nullptr) {
      EXPECT_EQ(found, nullptr) << c.value;
    } else {
      ASSERT_NE(found, nullptr) << c.value;
      EXPECT_STREQ(found, c.name) << c.value;
    }
  }
}

TEST(GameTypes, DamageNumbers) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "0"},      {0.2f, "1"},     {0.5f, "1"},    {12.25f, "25"},  {499.0f, "998"},
      {499.4f, "999"},  {499.6f, "999"}, {600.0f, "999"}, {-0.2f, "0"},   {-1.2f, "-2"},
      {-600.0f, "-1200"},
      {std::numeric_limits<float>::infinity(), "999"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const auto& [damage, text] : cases) EXPECT_EQ(tq::FormatDamageNumber(damage), text) << damage;
}

TEST(GameTypes, Printers) {
  EXPECT_EQ(Print(tq::DamageType::Rust), "RUST");
  EXPECT_EQ(Print(tq::DamageType(40)), "?");
  EXPECT_EQ(Print(tq::MiningType::Chop), "CHP");
  EXPECT_EQ(Print(tq::MiningType(9)), "SMS");
  // The fluid is a byte, printed as a number, never as a character.
  EXPECT_EQ(Print(tq::Fluid::Lava), "Fluid_2");
  EXPECT_EQ(Print(tq::Fluid(65)), "Fluid_65");
  EXPECT_EQ(Print(tq::Fluid(255)), "Fluid_255");
  EXPECT_EQ(Print(tq::BulletType::Poison), "BulletType_9");
  EXPECT_EQ(Print(tq::DamageCause(13)), "DamageCause_13");
  EXPECT_EQ(Print(tq::ItemAspect::Giant), "ItemAspect(20)");
  EXPECT_EQ(Print(tq::Wearable::Shield), "Wearable_2");
  EXPECT_EQ(Print(tq::Wearable(-3)), "Wearable_-3");
}

// A bad mining code stops the load every time, not only for the process's
// first fatal message.
TEST(GameTypesDeathTest, UnknownMiningCodeIsFatal) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture log;
        int throws = 0;
        for (const char* code : {"sms", "XYZ"}) {
          try {
            tq::StringToMiningType(code);
          } catch (const std::runtime_error& e) {
            if (std::string(e.what()) == "Fatal Error (Check LOG)") ++throws;
          }
        }
        const bool logged = log.count("Unknown MiningType: sms") == 1 && log.count("Unknown MiningType: XYZ") == 1 &&
                            log.lines()[0].rfind("!FATAL ", 0) == 0;
        std::_Exit(throws == 2 && logged ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(GameTypesDeathTest, MiningIconLevelIsChecked) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture log;
        bool threw = false;
        try {
          tq::MiningTypeIconSprite(tq::MiningType::Ore, 4);
        } catch (const std::runtime_error&) {
          threw = true;
        }
        const bool logged = log.count("Check failed: (level >= 1 && level <= 3): \n") == 1;
        std::_Exit(threw && logged ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
