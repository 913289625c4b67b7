// ---- the region's music tags ----
// When a region begins to load, the music manager is told which kinds of
// music fit it: by the region's type, whether it snows, what kind of custom
// region it is, and the player's character.

#include "tq/game/game.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {
// The character of the elemental start hears elemental music everywhere.
constexpr int kElementalCharacter = 8;
}  // namespace

std::vector<MusicTag> RegionMusicTags(const Region& region, int character) {
  using enum MusicTag;
  std::vector<MusicTag> tags;
  bool force = false;
  const auto surface = [&](MusicTag kind) {
    tags.push_back(kind);
    tags.push_back(Surface);
    if (region.attributes.snowing) tags.push_back(Snowing);
  };
  const int custom = static_cast<int>(region.attributes.customRegionType);
  switch (region.type) {
    case RegionType::SolomonsHouse:
      switch (custom) {
        case 2:
        case 6: tags = {Ruins}; break;
        case 4: tags = {Cave, Elemental}; break;
        case 5: tags = {Hive}; break;
        default: tags = {Cave}; break;  // 3 and every other kind
      }
      break;
    case RegionType::Town: surface(Town); break;
    case RegionType::ForestNew: surface(Forest); break;
    case RegionType::Mountain: surface(Mountain); break;
    case RegionType::Ember:
    case RegionType::ConnectorTunnelSurface: tags = {Surface}; break;
    case RegionType::SubStonecove:
    case RegionType::ConnectorTunnel: tags = {Cave}; break;
    case RegionType::SubHive:
    case RegionType::ConnectorHive:
      tags = {Hive};
      force = true;
      break;
    case RegionType::SubCastle:
      tags = {Ruins};
      force = true;
      break;
    case RegionType::SubRuins:
    case RegionType::ConnectorCorridor: tags = {Ruins}; break;
    case RegionType::SubCaveCustom: tags = {custom >= 90 && custom <= 94 ? Cave : Ruins}; break;
    case RegionType::SubCathedral:
    case RegionType::SubPyreCathedral:
    case RegionType::SubPyreArchive: tags = {Tomb, Ruins}; break;
    case RegionType::SubTomb: tags = {Tomb}; break;
    case RegionType::SubSurfaceCustom:
    case RegionType::ConnectorSurface:
      tags = {Surface};
      if (region.attributes.snowing) tags.push_back(Snowing);
      break;
    case RegionType::FreebuildEmpty:
    case RegionType::Test:
    case RegionType::Test2: tags = {Any}; break;
    default: break;  // seed, generic cave, sub-room, veil dungeon, beach: none
  }
  if (character == kElementalCharacter) tags.push_back(Elemental);
  tags.push_back(force ? ForceMusic : DontInterrupt);
  return tags;
}

void Game::updateMusicTags() {
  if (mCurrentRegion == nullptr || gCore == nullptr || gCore->musicManager == nullptr) return;
  gCore->musicManager->setTags(RegionMusicTags(*mCurrentRegion, mGameProperties.seed.character));
}

}  // namespace tq
