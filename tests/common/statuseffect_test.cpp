#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>

#include "tq/common/statuseffect.h"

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

}  // namespace
