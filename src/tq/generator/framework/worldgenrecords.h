#pragma once
// The records a generated region keeps after generation and writes into its
// region plan: the generator's saved header, its NPCs with their live state,
// its features, and the front's ambient-sound cells. Each has one
// serialise(archive, version) for both directions; a reader takes the version
// the file holds, and fields of later versions keep their defaults.

#include <cstdint>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"

namespace tq {

class Archive;

// The generator's saved header (version 2; version 1 lacks fogHeight).
struct WGSave {
  static constexpr std::uint32_t kVersion = 2;

  int width = 0;
  int height = 0;
  sf::Vector2<double> spawn{0.0, 0.0};
  int horizon = 0;
  int fogHeight = 0;

  void serialise(Archive& archive, std::uint32_t version);
};

// A retired per-sub-chunk record: no content, 19 bytes of zeros on disk.
struct DeprecatedSubChunkData {
  static constexpr std::uint32_t kVersion = 1;

  void serialise(Archive& archive, std::uint32_t version);
};

// One NPC of a region: what the plan asked for and its state at the last
// save (version 9).
struct SerialisedNPC {
  static constexpr std::uint32_t kVersion = 9;
  static constexpr int kNameSize = 128;
  static constexpr int kItemCount = 8;
  static constexpr int kStatusEffectCount = 64;
  // Version 5 kept sixteen status effects that later versions dropped.
  static constexpr int kRetiredStatusEffectCount = 16;

  int kind = 0;  // 8 a mob of type mob, 16 a human, 32 a humanoid
  int npcValue1 = 0;
  int npcId = 0;
  int npcValue2 = 0;
  ResourceID mob;
  int npcValue3 = 0;
  bool npcFlag1 = false;
  bool npcFlag2 = true;
  int position = 0;
  int x = 0;
  int y = 0;
  int positionIndex = 0;
  int seed = 0;
  bool dead = false;
  sf::Vector2<int> cell{0, 0};  // generator cell; (0, 0) while unplaced
  sf::Vector2<double> savedPosition{0.0, 0.0};
  EntityID entity;  // the current spawn, invalid until spawned once
  bool hasName = false;
  char npcName[kNameSize] = {};  // at most 127 characters and a zero
  int aiState = 0;
  int health = 0;
  bool hostile = false;
  bool extraFlag1 = false;
  bool extraFlag2 = false;
  int healthExtra1 = 0;
  int healthExtra2 = 0;
  int number = 0;
  int npcValue4 = 0;
  std::uint8_t npcByte = 0;
  ResourceID npcIds[kItemCount];
  SerialisedStatusEffect statusEffects[kStatusEffectCount];  // type 0: an empty slot

  void serialise(Archive& archive, std::uint32_t version);
};

// One feature of a region (version 3). featureIndex is not stored.
struct SerialisedFeature {
  static constexpr std::uint32_t kVersion = 3;

  int kind = 0;
  ResourceID templateId;
  sf::Vector2<int> cell{0, 0};
  sf::Rect<int> area{0, 0, 0, 0};  // {left, top, width, height}, top the largest row
  sf::Vector2<int> doorCell{0, 0};
  bool flipped = false;
  sf::Vector2<int> origin{0, 0};
  sf::Vector2<int> objectCell{0, 0};
  sf::Vector2<int> spawnCell{0, 0};
  int featureIndex = 0;

  void serialise(Archive& archive, std::uint32_t version);
};

// Shares of one 16 by 16 sub-chunk's cells, for the region's ambient sounds
// (version 2; version 1 lacks the wall and open shares).
struct AmbientSoundSubChunk {
  static constexpr std::uint32_t kVersion = 2;

  double reserved = 0.0;  // always written as 0
  double treeShare = 0.0;
  double wallShare = 0.0;
  double openShare = 0.0;

  void serialise(Archive& archive, std::uint32_t version);
};

}  // namespace tq
