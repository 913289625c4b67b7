#pragma once
// The castle region: built, planned and saved as the archive is
// (archivegenerator.h), and it keeps track of its king while the region is
// played: the last king mob spawned, until it dies.

#include "tq/common/strongalias.h"
#include "tq/generator/template/archivegenerator.h"

namespace tq {

class CastleGenerator : public TemplateRegionGenerator {
 public:
  // The Mob kind value that marks a castle's king.
  static constexpr std::int32_t kKingKind = 16;

  CastleGenerator(WorldGenerator* worldGenerator, Random* random);

  // A new castle has no king yet.
  void generate() override;
  void onMobSpawned(Entity& entity, SerialisedNPC& npc, Random& random, EventStreamer* streamer) override;
  void onEvent(EventType kind, const void* record) override;

  EntityID mKing;  // not saved with the plan
};

}  // namespace tq
