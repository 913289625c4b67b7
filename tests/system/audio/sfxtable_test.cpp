// The sound-effect table: its rows as they are laid down, with their quirks,
// and the material columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/system/audio/sfxtable.h"

namespace tq {
namespace {

const SoundDataRow* FirstSfxRow(int id) {
  for (const SoundDataRow& row : soundData()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

std::vector<std::string> SfxRowFiles(const SoundDataRow& row) {
  std::vector<std::string> names;
  if (row.effect.single != ResourceID()) names.push_back(GetResourceName(row.effect.single));
  for (ResourceID file : row.effect.files) names.push_back(GetResourceName(file));
  return names;
}

TEST(SoundEffectTable, RowsComeByIdWithTheirQuirks) {
  const std::vector<SoundDataRow>& rows = soundData();
  ASSERT_EQ(rows.size(), 166u);
  std::vector<int> order;
  for (const SoundDataRow& row : rows) order.push_back(row.id);
  std::vector<int> expected;
  for (int id = 1; id <= kLastSfxId; ++id) {
    if (id == 23) continue;
    expected.push_back(id);
    if (id == 24) expected.push_back(23);
    if (id == 164) expected.push_back(163);
  }
  EXPECT_EQ(order, expected);
  // The second 163 is the first one again.
  const auto second163 = std::find_if(rows.rbegin(), rows.rend(), [](const SoundDataRow& r) { return r.id == 163; });
  EXPECT_EQ(SfxRowFiles(*second163), SfxRowFiles(*FirstSfxRow(163)));

  std::map<std::size_t, int> rowsByFileCount;
  for (const SoundDataRow& row : rows) {
    EXPECT_TRUE(row.effect.spatial) << row.id;
    // One file in single, several in the list, never both.
    EXPECT_NE(row.effect.single != ResourceID(), !row.effect.files.empty()) << row.id;
    ++rowsByFileCount[SfxRowFiles(row).size()];
    EXPECT_GE(row.effect.volume, 0.0625f) << row.id;
    EXPECT_LE(row.effect.volume, 3.0f) << row.id;
    EXPECT_LE(row.effect.volumeVariation, 0.2f) << row.id;
    EXPECT_LE(row.effect.pitchVariation, 0.2f) << row.id;
    EXPECT_GE(row.effect.pitch, 0.3f) << row.id;
    EXPECT_LE(row.effect.pitch, 1.6f) << row.id;
  }
  EXPECT_EQ(rowsByFileCount, (std::map<std::size_t, int>{{1, 123}, {2, 26}, {3, 14}, {4, 3}}));
}

TEST(SoundEffectTable, TellingRowsAsLaidDown) {
  struct Case {
    int id;
    const char* name;
    std::vector<std::string> files;
    float volume, volumeVariation, pitch, pitchVariation;
  } cases[] = {
      {32, "STONE_HIT_CHOP_SLASH_FAIL",
       {"wav/r6/Weapon Fails/Weapon_Failed_With_Silence@Front/Stone_Hit_Slash_Fail_11"}, 1.0f, 0.1f, 1.0f, 0.1f},
      {33, "SFX_VS_GENERIC", {"wav/r5/VS_Material (Part)/VS_Generic_07", "wav/r5/VS_Material (Part)/VS_Generic_09"},
       1.0f, 0.1f, 1.0f, 0.1f},
      {82, "SFX_ITEM_LANDED",
       {"wav/r6/MISC/Item_Landed (Tinks)/Tink_05", "wav/r6/MISC/Item_Landed (Tinks)/Tink_07",
        "wav/r6/MISC/Item_Landed (Tinks)/Tink_08", "wav/r6/MISC/Item_Landed (Tinks)/Tink_11"},
       0.5f, 0.1f, 1.0f, 0.15f},
      {95, "SFX_LASER_FIRE", {"wav/more/laser_glass"}, 0.25f, 0.1f, 1.0f, 0.05f},
      {96, "SFX_LASER_FIRE", {"wav/more/laser_fire"}, 0.3f, 0.1f, 1.0f, 0.05f},
      {105, "SFX_UNWEAR_GENERIC", {"wav/r3/Wear_Item"}, 0.26666668f, 0.1f, 1.3f, 0.05f},
      {155, "SFX_FIRE_SMALL", {"wav/r3/Fire_Normal_04"}, 0.0625f, 0.05f, 1.6f, 0.1f},
      {159, "SFX_WATER_SPLASH",
       {"wav/r5/Environmental/Water_Splash_05_Fast", "wav/r5/Environmental/Water_Splash_03_Fast",
        "wav/r5/Environmental/Water_Splash_00_Slow"},
       0.3f, 0.05f, 1.0f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const SoundDataRow* row = FirstSfxRow(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, c.name);
    EXPECT_EQ(SfxRowFiles(*row), c.files);
    EXPECT_FLOAT_EQ(row->effect.volume, c.volume);
    EXPECT_FLOAT_EQ(row->effect.volumeVariation, c.volumeVariation);
    EXPECT_FLOAT_EQ(row->effect.pitch, c.pitch);
    EXPECT_FLOAT_EQ(row->effect.pitchVariation, c.pitchVariation);
  }
  EXPECT_EQ(SfxIdToString(SFX_DOOR_METAL_CLOSE), "SFX_DOOR_METAL_CLOSE");
  EXPECT_EQ(SfxIdToString(SFX_LASER_FIRE_HOT), "SFX_LASER_FIRE");
  EXPECT_EQ(SfxIdToString(0), "SFX_NONE");
  EXPECT_EQ(SfxIdToString(200), "SFX_NONE");
}

TEST(SoundEffectTable, MaterialColumns) {
  using M = TargetSoundMaterial;
  struct Case {
    M material;
    SfxId hit, fail, destroy, place;
  } cases[] = {
      {M::None, SFX_NONE, SFX_NONE, SFX_NONE, SFX_NONE},
      // Sand sounds as snow when hit but fails as soil; soil, sand and clay
      // break with the generic sound.
      {M::Sand, SFX_VS_SNOW, SFX_VS_SOIL_FAIL, SFX_GENERIC_DESTROY, SFX_SAND_PLACE},
      {M::Soil, SFX_VS_SOIL, SFX_VS_SOIL_FAIL, SFX_GENERIC_DESTROY, SFX_SOIL_PLACE},
      {M::Clay, SFX_VS_CLAY, SFX_VS_CLAY_FAIL, SFX_GENERIC_DESTROY, SFX_SOIL_PLACE},
      {M::Ore, SFX_VS_CRUMBLYROCK, SFX_VS_ORE_FAIL, SFX_CRUMBLYROCK_DESTROY, SFX_CRUMBLYROCK_PLACE},
      {M::SolidStone, SFX_VS_STONE, SFX_VS_STONE_FAIL, SFX_SOLIDSTONE_DESTROY, SFX_STONEBRICK_PLACE},
      {M::Snow, SFX_VS_SNOW, SFX_VS_GENERIC_FAIL, SFX_VS_SNOW, SFX_GENERIC_PLACE},
      {M::PlantMushroom, SFX_VS_PLANTMUSHROOM, SFX_VS_GENERIC_FAIL, SFX_PLANTMUSHROOM_DESTROY, SFX_GENERIC_PLACE},
      {M::Bone, SFX_VS_BONE, SFX_VS_TRUNK_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},
      {M::Shell, SFX_VS_BONE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},
      {M::Hide, SFX_VS_HIDE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},
      {static_cast<M>(34), SFX_VS_GENERIC, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},
      {static_cast<M>(-1), SFX_VS_GENERIC, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.material));
    EXPECT_EQ(HitSoundForMaterial(c.material), c.hit);
    EXPECT_EQ(FailSoundForMaterial(c.material), c.fail);
    EXPECT_EQ(DestroySoundForMaterial(c.material), c.destroy);
    EXPECT_EQ(PlaceSoundForMaterial(c.material), c.place);
  }
}

}  // namespace
}  // namespace tq
