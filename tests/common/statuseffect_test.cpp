#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/status.h"

namespace {

using tq::StatusEffect;
using tq::StatusEffectType;

TEST(StatusEffect, DefaultsAndLayout) {
  const StatusEffect effect;
  EXPECT_TRUE(effect.notify);
  EXPECT_FALSE(effect.forceNotify);
  EXPECT_TRUE(effect.visible);
  EXPECT_EQ(effect.type, StatusEffectType::Heal);
  EXPECT_TRUE(effect.altName.empty());
  EXPECT_FALSE(effect.altName.truncates());
  EXPECT_EQ(effect.durationType, tq::EffectDuration::Temporary);
  EXPECT_EQ(effect.duration, 0.0);
  EXPECT_EQ(effect.value, 0.0);
  EXPECT_EQ(effect.percentage, 1.0);
  EXPECT_EQ(effect.radius, 1.0);
  EXPECT_EQ(effect.damageType, tq::DamageType::Normal);
  EXPECT_EQ(effect.colour, sf::Color(255, 255, 255, 255));
  EXPECT_EQ(effect.glowColour, sf::Color(0, 0, 0, 0));
  EXPECT_EQ(effect.mobInfoId, tq::ResourceID(0));
  EXPECT_EQ(effect.renderFlags, 0);

  // The places that handlers write and event streams carry.
  EXPECT_EQ(offsetof(StatusEffect, visible), 2u);
  EXPECT_EQ(offsetof(StatusEffect, type), 4u);
  EXPECT_EQ(offsetof(StatusEffect, durationType), 52u);
  EXPECT_EQ(offsetof(StatusEffect, duration), 56u);
  EXPECT_EQ(offsetof(StatusEffect, value), 64u);
}

TEST(StatusEffect, DisplayNames) {
  struct Case {
    int type;
    double value;
    const char* name;
  };
  const Case cases[] = {
      {1, 0, "recovering"},       {3, 0, "heal"},          {16, -3, "modify mining"},
      {17, 0, "knockback"},       {19, 0, "illuminate"},   {22, 0.5, "speed up"},
      {22, 0, "slow down"},       {23, 1, "jump higher"},  {23, -1, "jump lower"},
      {24, -1, "heavier"},        {24, 0, "floatier"},     {42, 0, "critically wounded"},
      {56, 0, "render effect"},   {90, 0, "butterflies"},  {12, 0, "unknown effect"},
      {0, 0, "unknown effect"},   {-3, 0, "unknown effect"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tq::StatusEffectTypeName(static_cast<StatusEffectType>(c.type), c.value), c.name)
        << c.type << " " << c.value;
  }

  StatusEffect poison;
  poison.type = StatusEffectType::Poison;
  std::ostringstream out;
  out << poison;
  EXPECT_EQ(out.str(), "{Status Effect: poison}");
}

// --- reading effect lists -------------------------------------------------

std::vector<StatusEffect> Parse(const std::string& json, const char* listKey) {
  tq::Dictionary entry;
  EXPECT_TRUE(tq::JsonTools::LoadString(&entry, json)) << json;
  return tq::ParseStatusEffects("item/test_sword", entry, listKey);
}

// One element under the list key.
StatusEffect ParseOne(const char* listKey, const std::string& element) {
  const std::vector<StatusEffect> effects = Parse(std::string("{\"") + listKey + "\": [" + element + "]}", listKey);
  EXPECT_EQ(effects.size(), 1u) << listKey << " " << element;
  return effects.empty() ? StatusEffect() : effects.front();
}

TEST(ParseStatusEffects, ListsThatAreNotListsGiveNothingSilently) {
  tq::test::LogCapture log;
  for (const char* json : {R"({})", R"({"ON_HIT": 3})", R"({"ON_HIT": "bleed"})", R"({"ON_HIT": null})",
                           R"({"ON_HIT": []})", R"({"ON_USE": [{"effect": "heal"}]})"}) {
    EXPECT_TRUE(Parse(json, "ON_HIT").empty()) << json;
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST(ParseStatusEffects, UnknownEffectsAreSkippedWithAWarning) {
  tq::test::LogCapture log;
  const std::vector<StatusEffect> effects = Parse(
      R"({"ON_USE": [{"value": 2}, {"effect": "teleport"}, {"effect": "heal", "value": 4}, 7, {"effect": "poison"}]})",
      "ON_USE");
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].type, StatusEffectType::Heal);
  EXPECT_EQ(effects[0].value, 4.0);
  EXPECT_EQ(effects[1].type, StatusEffectType::Poison);
  EXPECT_EQ(log.count("Status effect \"\" in item/test_sword not implemented."), 2);  // no name, not an object
  EXPECT_EQ(log.count("Status effect \"teleport\" in item/test_sword not implemented."), 1);
}

TEST(ParseStatusEffects, ObjectListsAreReadInKeyOrder) {
  const std::vector<StatusEffect> effects =
      Parse(R"({"ON_CREATE": {"b": {"effect": "poison"}, "a": {"effect": "blind"}, "c": {"effect": "cure"}}})",
            "ON_CREATE");
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[0].type, StatusEffectType::Blind);
  EXPECT_EQ(effects[1].type, StatusEffectType::Poison);
  EXPECT_EQ(effects[2].type, StatusEffectType::Cure);
}

TEST(ParseStatusEffects, TriggersDecideStrengthAndDuration) {
  using D = tq::EffectDuration;
  struct Case {
    const char* listKey;
    const char* element;
    StatusEffectType type;
    D durationType;
    double value;
    double duration;
  };
  const Case cases[] = {
      {"ON_HIT", R"({"effect": "bleed", "value": 2})", StatusEffectType::Bleed, D::Temporary, 0.2, 10},
      {"ON_HIT", R"({"effect": "bleed"})", StatusEffectType::Bleed, D::Temporary, 0.1, 5},
      {"ON_HIT_SUCCESS", R"({"effect": "ignite", "value": 3})", StatusEffectType::Ignite, D::Temporary, 0.3, 5},
      {"ON_DEFEND", R"({"effect": "freeze", "value": 0.5})", StatusEffectType::Freeze, D::Temporary, 0.05, 5},
      {"ON_HIT", R"({"effect": "curse", "value": 2})", StatusEffectType::Curse, D::Temporary, 2, 60},
      {"ON_HIT", R"({"effect": "stun", "value": 1.5})", StatusEffectType::Stun, D::Temporary, 0, 1.5},
      {"ON_HIT", R"({"effect": "knock", "value": 3})", StatusEffectType::Knockback, D::OneShot, 12, 0},
      {"ON_HIT", R"({"effect": "move_speed", "value": -0.5})", StatusEffectType::MoveSpeed, D::Temporary, -0.5, 0},
      {"ON_USE", R"({"effect": "knock", "value": 3})", StatusEffectType::Knockback, D::OneShot, 3, 0},
      {"ON_WIELD", R"({"effect": "haggle", "value": 2})", StatusEffectType::Haggle, D::Used, 2, 0},
      {"ON_WEAR", R"({"effect": "water_breathing"})", StatusEffectType::BreatheWater, D::Used, 1, 0},
      {"ON_CREATE", R"({"effect": "poisonous", "value": 3})", StatusEffectType::Poisonous, D::Permanent, 3, 0},
      {"ON_UNWEAR", R"({"effect": "heal", "value": 5})", StatusEffectType::Heal, D::Temporary, 0, 0},
      {"ON_UNWIELD", R"({"effect": "heal", "value": 5})", StatusEffectType::Heal, D::Temporary, 0, 0},
      // An explicit duration type overrides the trigger.
      {"ON_UNWEAR", R"({"effect": "heal", "value": 5, "duration_type": "temporary", "duration": 8})",
       StatusEffectType::Heal, D::Temporary, 0, 8},
      {"ON_USE", R"({"effect": "heal", "value": 5, "duration_type": "temporary"})", StatusEffectType::Heal,
       D::Temporary, 5, 1},
      {"ON_HIT", R"({"effect": "bleed", "value": 2, "duration_type": "permanent"})", StatusEffectType::Bleed,
       D::Permanent, 0.2, 10},
      {"ON_CREATE", R"({"effect": "frenzy", "duration_type": "used"})", StatusEffectType::Frenzy, D::Used, 1, 0},
      {"ON_WEAR", R"({"effect": "cure", "duration_type": "one_shot"})", StatusEffectType::Cure, D::OneShot, 1, 0},
      {"ON_WEAR", R"({"effect": "cure", "duration_type": "forever"})", StatusEffectType::Cure, D::Used, 1, 0},
  };
  tq::test::LogCapture log;
  for (const Case& c : cases) {
    const StatusEffect e = ParseOne(c.listKey, c.element);
    EXPECT_EQ(e.type, c.type) << c.listKey << " " << c.element;
    EXPECT_EQ(e.durationType, c.durationType) << c.listKey << " " << c.element;
    EXPECT_DOUBLE_EQ(e.value, c.value) << c.listKey << " " << c.element;
    EXPECT_DOUBLE_EQ(e.duration, c.duration) << c.listKey << " " << c.element;
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(ParseStatusEffects, CommonKeys) {
  const StatusEffect e =
      ParseOne("ON_USE", R"({"effect": "heal", "notify": false, "alt_name": "mend", "radius": 3, "percentage": 0.25})");
  EXPECT_FALSE(e.notify);
  EXPECT_FALSE(e.forceNotify);
  EXPECT_TRUE(e.visible);
  EXPECT_EQ(e.altName.str(), "mend");
  EXPECT_EQ(e.radius, 3.0);
  EXPECT_EQ(e.percentage, 0.25);

  // A key of the wrong type gives its default, with the dictionary's warning.
  tq::test::LogCapture log;
  const StatusEffect wrong = ParseOne("ON_USE", R"({"effect": "heal", "value": "lots", "notify": 0})");
  EXPECT_EQ(wrong.value, 1.0);
  EXPECT_TRUE(wrong.notify);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(ParseStatusEffects, LongAltNamesAreCutAndLoadingGoesOn) {
  tq::test::LogCapture log;
  const std::string name(40, 'x');
  const std::vector<StatusEffect> effects =
      Parse(R"({"ON_USE": [{"effect": "heal", "alt_name": ")" + name + R"("}, {"effect": "cure"}]})", "ON_USE");
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].altName.str(), std::string(32, 'x'));
  EXPECT_FALSE(effects[0].altName.truncates());
  EXPECT_TRUE(log.contains("fixed_string is too long!"));
  EXPECT_TRUE(log.contains("item/test_sword"));
}

TEST(ParseStatusEffects, LightEffects) {
  const StatusEffect plain = ParseOne("ON_WIELD", R"({"effect": "light"})");
  EXPECT_EQ(plain.type, StatusEffectType::Illuminate);
  EXPECT_EQ(plain.colour, sf::Color(0xaa, 0xaa, 0xaa, 255));
  EXPECT_EQ(plain.glowColour, sf::Color(0xaa, 0xaa, 0xaa, 63));
  EXPECT_TRUE(plain.flare);
  EXPECT_EQ(plain.illuminateFactor, 2.0);
  EXPECT_EQ(plain.value, 4.0);
  EXPECT_TRUE(plain.altName.empty());

  // The value is four times v whatever the trigger; a negative one is darkness.
  const StatusEffect dark = ParseOne(
      "ON_HIT", R"({"effect": "light", "value": -0.5, "illuminate.colour": "#10203080", "illuminate.flare": false})");
  EXPECT_EQ(dark.value, -2.0);
  EXPECT_EQ(dark.altName.str(), "darkness");
  EXPECT_EQ(dark.colour, sf::Color(0x10, 0x20, 0x30, 128));
  EXPECT_EQ(dark.glowColour, sf::Color(0x10, 0x20, 0x30, 32));
  EXPECT_FALSE(dark.flare);
}

TEST(ParseStatusEffects, ResistDamage) {
  tq::test::LogCapture log;
  const StatusEffect rust = ParseOne("ON_WEAR", R"({"effect": "resist_damage", "damage_type": "RUST", "value": 0.3})");
  EXPECT_EQ(rust.damageType, tq::DamageType::Rust);
  EXPECT_EQ(rust.value, 0.3);
  const StatusEffect normal = ParseOne("ON_WEAR", R"({"effect": "resist_damage", "value": 0.3})");
  EXPECT_EQ(normal.damageType, tq::DamageType::Normal);
  EXPECT_TRUE(log.lines().empty());

  const StatusEffect unknown = ParseOne("ON_WEAR", R"({"effect": "resist_damage", "damage_type": "ACID", "value": 0.3})");
  EXPECT_EQ(unknown.damageType, tq::DamageType::Bash);
  EXPECT_EQ(unknown.value, 1.0);
  EXPECT_EQ(log.count("Unknown damage type ACID in item/test_sword"), 1);
}

TEST(ParseStatusEffects, RenderEffectsAndButterflies) {
  struct Case {
    const char* name;
    int flags;
    bool visible;
  };
  for (const Case& c : {Case{"render_darker", 1, false}, Case{"render_yellower", 2, false},
                        Case{"render_distort", 32, true}}) {
    const StatusEffect e = ParseOne("ON_USE", std::string(R"({"effect": ")") + c.name + R"(", "notify": true})");
    EXPECT_EQ(e.type, StatusEffectType::RenderEffect) << c.name;
    EXPECT_EQ(e.renderFlags, c.flags) << c.name;
    EXPECT_FALSE(e.notify) << c.name;
    EXPECT_EQ(e.visible, c.visible) << c.name;
  }

  const StatusEffect named =
      ParseOne("ON_CREATE", R"({"effect": "butterflies", "butterflies.mobInfoId": "mob/butterfly_blue"})");
  EXPECT_EQ(named.type, StatusEffectType::Butterflies);
  EXPECT_FALSE(named.notify);
  EXPECT_FALSE(named.visible);
  EXPECT_EQ(named.mobInfoId, tq::GetResourceID("mob/butterfly_blue"));
  EXPECT_EQ(ParseOne("ON_CREATE", R"({"effect": "butterflies"})").mobInfoId, tq::ResourceID(0));
}

// --- classifications ------------------------------------------------------

TEST(StatusEffect, PolarityAndPersistence) {
  struct Case {
    int type;
    double value;
    int polarity;
  };
  const Case cases[] = {
      {3, 0, 1},   {4, 0, -1}, {1, 0, 0},  {16, -3, -1}, {16, 2, 1},  {16, 0, 0},  {17, 5, 0},
      {22, 0.5, 1}, {22, -1, -1}, {24, -1, -1}, {24, 1, 1}, {40, 0, 1}, {41, 0, -1}, {56, 1, 0},
      {73, 0, -1}, {90, 0, 0},  {12, 5, 0},  {0, -5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tq::StatusEffectPolarity(static_cast<StatusEffectType>(c.type), c.value), c.polarity)
        << c.type << " " << c.value;
  }

  std::vector<int> persistent;
  for (int type = -1; type <= 200; ++type) {
    if (tq::IsPersistentStatusEffect(static_cast<StatusEffectType>(type))) persistent.push_back(type);
  }
  EXPECT_EQ(persistent, (std::vector<int>{3, 5, 6, 7, 8, 10, 19, 22, 23, 34, 35, 41, 42, 56, 70, 73, 90}));
}

// --- the saved form -------------------------------------------------------

// Little-endian bytes, built field by field.
class ByteWriter {
 public:
  template <typename T>
  ByteWriter& put(T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    return *this;
  }
  ByteWriter& fixedString(const std::string& text) {
    put<std::uint32_t>(32).put<std::uint32_t>(static_cast<std::uint32_t>(text.size()));
    std::string buffer(33, '\0');
    buffer.replace(0, text.size(), text);
    bytes += buffer;
    return *this;
  }
  std::string bytes;
};

StatusEffect SampleEffect() {
  StatusEffect e;
  e.notify = false;
  e.forceNotify = true;
  e.visible = true;
  e.type = StatusEffectType::Illuminate;
  e.altName = "glow worm";
  e.durationType = tq::EffectDuration::Temporary;
  e.duration = 30.0;
  e.value = 4.5;
  e.percentage = 0.5;
  e.radius = 6.0;
  e.knockbackDirection = {1.0, -1.0};
  e.damageType = tq::DamageType::Cold;
  e.colour = sf::Color(1, 2, 3, 200);
  e.flare = true;
  e.glowColour = sf::Color(1, 2, 3, 50);
  e.illuminateFactor = 2.0;
  e.mobInfoId = tq::ResourceID(0xA1B2C3D4u);
  e.reservedA = 7;
  e.reservedB = 9;
  e.renderFlags = 33;
  return e;
}

std::string Write(tq::SerialisedStatusEffect record, std::uint32_t layout) {
  std::ostringstream out(std::ios::binary);
  tq::Archive archive(&out, "OutArchive");
  record.serialise(archive, layout);
  return out.str();
}

tq::SerialisedStatusEffect Read(const std::string& bytes, std::uint32_t layout, bool* failed = nullptr) {
  std::istringstream in(bytes, std::ios::binary);
  tq::Archive archive(&in, "InArchive");
  tq::SerialisedStatusEffect record;
  record.serialise(archive, layout);
  if (failed) *failed = archive.fail();
  return record;
}

TEST(SerialisedStatusEffect, LayoutsByteForByte) {
  tq::Status status;
  status.effect = SampleEffect();
  status.elapsed = 12.5;
  const tq::SerialisedStatusEffect saved(status);

  ByteWriter common;
  common.put<std::uint32_t>(0)
      .put<std::uint8_t>(0)   // notify
      .put<std::uint8_t>(1)   // visible
      .put<std::int32_t>(19)  // type
      .fixedString("glow worm")
      .put<std::int32_t>(1)     // temporary
      .put<double>(17.5)        // the time that remained
      .put<std::uint32_t>(0)
      .put<double>(4.5)
      .put<std::int32_t>(5)     // COLD
      .put<std::uint32_t>(0xC8030201u)
      .put<std::uint8_t>(1)     // flare
      .put<std::uint8_t>(0)
      .put<std::uint32_t>(0x32030201u)
      .put<double>(2.0);
  ByteWriter layout2 = common;
  layout2.put<std::int32_t>(33);
  ByteWriter layout3 = layout2;
  layout3.put<std::uint32_t>(0xA1B2C3D4u).put<std::uint8_t>(7).put<std::uint8_t>(9);

  EXPECT_EQ(common.bytes.size(), tq::SerialisedStatusEffect::kLayout1Size);
  EXPECT_EQ(layout2.bytes.size(), tq::SerialisedStatusEffect::kLayout2Size);
  EXPECT_EQ(layout3.bytes.size(), tq::SerialisedStatusEffect::kLayout3Size);
  EXPECT_EQ(Write(saved, 1), common.bytes);
  EXPECT_EQ(Write(saved, 2), layout2.bytes);
  EXPECT_EQ(Write(saved, 3), layout3.bytes);
}

TEST(SerialisedStatusEffect, ReadBackKeepsSavedFieldsOnly) {
  const StatusEffect original = SampleEffect();
  const tq::SerialisedStatusEffect saved(original);
  EXPECT_EQ(saved.duration, 30.0);

  for (std::uint32_t layout : {1u, 2u, 3u}) {
    SCOPED_TRACE(layout);
    const std::string bytes = Write(saved, layout);
    std::istringstream in(bytes + "tail", std::ios::binary);
    tq::Archive archive(&in, "InArchive");
    tq::SerialisedStatusEffect record;
    record.serialise(archive, layout);
    EXPECT_FALSE(archive.fail());
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(bytes.size()));

    const StatusEffect back = record.toStatusEffect();
    EXPECT_FALSE(back.notify);
    EXPECT_FALSE(back.forceNotify);
    EXPECT_TRUE(back.visible);
    EXPECT_EQ(back.type, StatusEffectType::Illuminate);
    EXPECT_EQ(back.altName.str(), "glow worm");
    EXPECT_EQ(back.durationType, tq::EffectDuration::Temporary);
    EXPECT_EQ(back.duration, 30.0);
    EXPECT_EQ(back.value, 4.5);
    EXPECT_EQ(back.percentage, 1.0);
    EXPECT_EQ(back.radius, 1.0);
    EXPECT_EQ(back.knockbackDirection, sf::Vector2<double>(0, 0));
    EXPECT_EQ(back.damageType, tq::DamageType::Cold);
    EXPECT_EQ(back.colour, original.colour);
    EXPECT_TRUE(back.flare);
    EXPECT_EQ(back.glowColour, original.glowColour);
    EXPECT_EQ(back.illuminateFactor, 2.0);
    EXPECT_EQ(back.renderFlags, layout >= 2 ? 33 : 0);
    EXPECT_EQ(back.mobInfoId, layout >= 3 ? tq::ResourceID(0xA1B2C3D4u) : tq::ResourceID(0));
    EXPECT_EQ(back.reservedA, layout >= 3 ? 7 : 0);
    EXPECT_EQ(back.reservedB, layout >= 3 ? 9 : 0);
  }
}

TEST(SerialisedStatusEffect, DefaultIsAnEmptySlot) {
  const tq::SerialisedStatusEffect empty;
  EXPECT_EQ(static_cast<int>(empty.type), 0);
  EXPECT_FALSE(empty.notify);
  EXPECT_FALSE(empty.visible);
  EXPECT_EQ(empty.colour, sf::Color(255, 255, 255, 255));
  EXPECT_EQ(empty.glowColour, sf::Color(0, 0, 0, 0));
  const tq::SerialisedStatusEffect back = Read(Write(empty, 3), 3);
  EXPECT_EQ(static_cast<int>(back.type), 0);
  EXPECT_TRUE(back.altName.empty());
}

TEST(SerialisedStatusEffect, ReservedBytesAreIgnoredAndBadNamesFail) {
  std::string bytes = Write(tq::SerialisedStatusEffect(SampleEffect()), 2);
  bytes[0] = 'R';   // reserved word before the flags
  bytes[63] = 'R';  // reserved word after the duration
  bytes[84] = 'R';  // reserved byte after the flare flag
  bool failed = true;
  const tq::SerialisedStatusEffect read = Read(bytes, 2, &failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(read.value, 4.5);
  EXPECT_EQ(read.damageType, tq::DamageType::Cold);
  EXPECT_EQ(read.renderFlags, 33);

  // A name field that does not declare capacity 32 is the archive's error.
  std::string badName = bytes;
  badName[10] = 16;
  tq::ScopedArchiveErrorsAreFatal notFatal(false);
  tq::test::LogCapture log;
  Read(badName, 2, &failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(log.contains("FixedString has incompatible length while reading!"));
}

TEST(Status, DefaultsAndRemainingTime) {
  tq::Status status;
  EXPECT_EQ(status.effect.type, StatusEffectType::Heal);
  EXPECT_FALSE(status.applied);
  EXPECT_EQ(status.statusId, 0);
  EXPECT_EQ(status.owner, tq::EntityID(0));
  EXPECT_FALSE(status.innate);
  EXPECT_EQ(status.elapsed, 0.0);
  EXPECT_EQ(status.tickTimer, 0.0);
  EXPECT_TRUE(status.active);
  EXPECT_TRUE(status.linkedEntities.empty());

  status.effect.type = StatusEffectType::Poison;
  status.effect.duration = 10.0;
  status.elapsed = 4.0;
  status.linkedEntities.push_back(tq::EntityID(5));
  const tq::Status copy = status;
  EXPECT_EQ(copy.linkedEntities.size(), 1u);
  EXPECT_EQ(tq::SerialisedStatusEffect(copy).duration, 6.0);
  EXPECT_EQ(tq::SerialisedStatusEffect(copy).toStatusEffect().type, StatusEffectType::Poison);
}

}  // namespace
