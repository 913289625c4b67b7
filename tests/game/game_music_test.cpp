// The music tags of a region: every region type, with snow, custom kinds and
// the elemental start's character, and what reaches the music manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/support/core_fixture.h"
#include "tq/game/game.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

using enum MusicTag;

struct MusicCase {
  RegionType type;
  int custom;  // the region's custom kind
  bool snowing;
  int character;
  std::vector<MusicTag> tags;
};

Region MusicRegion(const MusicCase& c) {
  Region region;
  region.type = c.type;
  region.attributes.customRegionType = static_cast<CustomRegionType>(c.custom);
  region.attributes.snowing = c.snowing;
  return region;
}

TEST(RegionMusicTags, EveryRegionTypeHasItsTags) {
  using T = RegionType;
  const std::vector<MusicCase> cases = {
      {T::SolomonsHouse, 2, false, 0, {Ruins, DontInterrupt}},
      {T::SolomonsHouse, 6, false, 0, {Ruins, DontInterrupt}},
      {T::SolomonsHouse, 3, false, 0, {Cave, DontInterrupt}},
      {T::SolomonsHouse, 4, false, 0, {Cave, Elemental, DontInterrupt}},
      {T::SolomonsHouse, 5, false, 0, {Hive, DontInterrupt}},
      {T::SolomonsHouse, 1, false, 0, {Cave, DontInterrupt}},
      {T::SolomonsHouse, 0, true, 0, {Cave, DontInterrupt}},
      {T::Town, 0, false, 0, {Town, Surface, DontInterrupt}},
      {T::Town, 0, true, 0, {Town, Surface, Snowing, DontInterrupt}},
      {T::ForestNew, 0, false, 0, {Forest, Surface, DontInterrupt}},
      {T::ForestNew, 0, true, 0, {Forest, Surface, Snowing, DontInterrupt}},
      {T::Mountain, 0, false, 0, {Mountain, Surface, DontInterrupt}},
      {T::Mountain, 0, true, 0, {Mountain, Surface, Snowing, DontInterrupt}},
      {T::Ember, 0, true, 0, {Surface, DontInterrupt}},
      {T::ConnectorTunnelSurface, 0, false, 0, {Surface, DontInterrupt}},
      {T::SubStonecove, 0, false, 0, {Cave, DontInterrupt}},
      {T::ConnectorTunnel, 0, false, 0, {Cave, DontInterrupt}},
      {T::SubHive, 0, false, 0, {Hive, ForceMusic}},
      {T::ConnectorHive, 0, false, 0, {Hive, ForceMusic}},
      {T::SubCastle, 0, false, 0, {Ruins, ForceMusic}},
      {T::SubRuins, 0, false, 0, {Ruins, DontInterrupt}},
      {T::ConnectorCorridor, 0, false, 0, {Ruins, DontInterrupt}},
      {T::SubCaveCustom, 90, false, 0, {Cave, DontInterrupt}},
      {T::SubCaveCustom, 94, false, 0, {Cave, DontInterrupt}},
      {T::SubCaveCustom, 89, false, 0, {Ruins, DontInterrupt}},
      {T::SubCaveCustom, 95, false, 0, {Ruins, DontInterrupt}},
      {T::SubCathedral, 0, false, 0, {Tomb, Ruins, DontInterrupt}},
      {T::SubPyreCathedral, 0, false, 0, {Tomb, Ruins, DontInterrupt}},
      {T::SubPyreArchive, 0, false, 0, {Tomb, Ruins, DontInterrupt}},
      {T::SubTomb, 0, false, 0, {Tomb, DontInterrupt}},
      {T::SubSurfaceCustom, 0, false, 0, {Surface, DontInterrupt}},
      {T::SubSurfaceCustom, 0, true, 0, {Surface, Snowing, DontInterrupt}},
      {T::ConnectorSurface, 0, true, 0, {Surface, Snowing, DontInterrupt}},
      {T::FreebuildEmpty, 0, false, 0, {Any, DontInterrupt}},
      {T::Test, 0, false, 0, {Any, DontInterrupt}},
      {T::Test2, 0, false, 0, {Any, DontInterrupt}},
      {T::Seed, 0, false, 0, {DontInterrupt}},
      {T::GenericCave, 0, false, 0, {DontInterrupt}},
      {T::SubRoom, 0, false, 0, {DontInterrupt}},
      {T::SubVeilDungeon, 0, false, 0, {DontInterrupt}},
      {T::Beach, 0, true, 0, {DontInterrupt}},
      {T::Invalid, 0, false, 0, {DontInterrupt}},
      {static_cast<T>(77), 0, false, 0, {DontInterrupt}},
      // The elemental start's character hears elemental music everywhere.
      {T::SolomonsHouse, 4, false, 8, {Cave, Elemental, Elemental, DontInterrupt}},
      {T::SubHive, 0, false, 8, {Hive, Elemental, ForceMusic}},
      {T::Beach, 0, false, 8, {Elemental, DontInterrupt}},
      {T::Beach, 0, false, 131, {DontInterrupt}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " custom " + std::to_string(c.custom) +
                 (c.snowing ? " snowing" : "") + " character " + std::to_string(c.character));
    EXPECT_EQ(RegionMusicTags(MusicRegion(c), c.character), c.tags);
  }
}

class MusicTagsCoreTest : public CoreTest {};

TEST_F(MusicTagsCoreTest, TheGameTellsTheMusicManagerItsRegionsTags) {
  CoreSystem& core = start();
  MusicManager music;
  core.musicManager = &music;
  {
    Game game;
    game.mGameProperties.seed.character = 8;
    game.updateMusicTags();  // no region taken yet
    EXPECT_TRUE(music.mTags.empty());
    Region& town = game.mRegions.emplace_back(MusicRegion({RegionType::Town, 0, true, 0, {}}));
    game.mCurrentRegion = &town;
    game.updateMusicTags();
    EXPECT_EQ(music.mTags, (std::vector<MusicTag>{Town, Surface, Snowing, Elemental, DontInterrupt}));
  }
  core.musicManager = nullptr;
}

}  // namespace
}  // namespace tq::test
