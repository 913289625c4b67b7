#include <gtest/gtest.h>

#include "tq/renderer/colourlevels.h"

namespace {

void ExpectNeutral(const tq::ColourLevels& l, float strength) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(l.inMin[c], 0.f);
    EXPECT_EQ(l.inGamma[c], 1.f);
    EXPECT_EQ(l.inMax[c], 1.f);
    EXPECT_EQ(l.outMin[c], 0.f);
    EXPECT_EQ(l.outMax[c], 1.f);
  }
  EXPECT_EQ(l.strength, strength);
}

TEST(ColourLevels, IdsWithoutAPresetAreNeutralAtFullStrength) {
  for (unsigned id : {0u, 1u, 26u, 1000u}) {
    SCOPED_TRACE(id);
    ExpectNeutral(tq::GetColourLevels(id), 1.f);
  }
  ExpectNeutral(tq::ColourLevels(), 0.f);  // a default record is inactive
}

TEST(ColourLevels, Presets) {
  struct Case {
    unsigned id;
    float inGammaB, inMaxR, outMaxB, strength;
  };
  const Case cases[] = {
      {tq::CL_BLUE, 1.1f, 1.f, 1.f, 1.f},
      {tq::CL_BLUE_SUBTLE, 1.1f, 1.f, 1.f, 0.25f},
      {tq::CL_WARM, 1.f, 0.5882f, 0.8706f, 1.f},
      {tq::CL_FOREST_LUNAR_CAVE, 1.4431f, 1.f, 0.4f, 0.177f},
      {tq::CL_FOREST_BLUE, 1.018f, 1.f, 1.f, 0.844f},
      {tq::CL_FOREST_GREEN, 0.8019f, 1.f, 1.f, 0.34f},
      {12, 1.1f, 1.f, 1.f, 0.5f},
      {13, 1.82f, 1.f, 1.f, 0.16f},
      {21, 1.4431f, 1.f, 0.4f, 0.05f},
      {tq::CL_BLOOD_MOON_RED, 0.65f, 1.f, 1.f, 0.5f},
      {25, 0.69f, 1.f, 1.f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const tq::ColourLevels l = tq::GetColourLevels(c.id);
    EXPECT_EQ(l.inGamma[2], c.inGammaB);
    EXPECT_EQ(l.inMax[0], c.inMaxR);
    EXPECT_EQ(l.outMax[2], c.outMaxB);
    EXPECT_FLOAT_EQ(l.strength, c.strength);
  }
  // Every value from 2 to 25 but the unused 12..13 names has a preset.
  for (unsigned id = 2; id <= 25; ++id) EXPECT_NE(tq::GetColourLevels(id).strength, 0.f) << id;

  const tq::ColourLevels desat = tq::GetColourLevels(tq::CL_TOWN_DESAT);
  EXPECT_EQ(desat.inMax[0], 0.0706f);
  EXPECT_EQ(desat.inMax[1], 0.3529f);
  EXPECT_EQ(desat.inMax[2], 0.0902f);
  EXPECT_EQ(desat.strength, 0.042f);
  const tq::ColourLevels blood = tq::GetColourLevels(tq::CL_BLOOD_MOON_RED);
  EXPECT_EQ(blood.inMin[1], 0.03f);
  EXPECT_EQ(tq::GetColourLevels(25).outMin[0], 0.3f);
}

TEST(ColourLevels, Interpolation) {
  const tq::ColourLevels fire = tq::GetColourLevels(tq::CL_FIRE);
  const tq::ColourLevels blue = tq::GetColourLevels(tq::CL_BLUE);
  const tq::ColourLevels half = tq::LerpColourLevels(fire, 0.5f, blue);
  EXPECT_FLOAT_EQ(half.inMax[0], 0.905f);
  EXPECT_FLOAT_EQ(half.strength, 1.f);
  EXPECT_FLOAT_EQ(half.inGamma[2], 1.05f);
  EXPECT_FLOAT_EQ(half.outMax[2], 0.935f);
  // The ends are the records themselves.
  const tq::ColourLevels start = tq::LerpColourLevels(fire, 0.f, blue);
  const tq::ColourLevels end = tq::LerpColourLevels(fire, 1.f, blue);
  EXPECT_EQ(start.inMax[0], fire.inMax[0]);
  EXPECT_EQ(end.inMax[2], blue.inMax[2]);
  EXPECT_EQ(end.strength, blue.strength);
}

}  // namespace
