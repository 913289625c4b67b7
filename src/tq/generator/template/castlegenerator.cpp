#include "tq/generator/template/castlegenerator.h"

#include "tq/common/log.h"
#include "tq/component/mob.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

RegionTemplateOptions CastleOptions() {
  RegionTemplateOptions options;
  options.generatorName = "CastleGenerator";
  options.missingTemplateText = "CastleGenerator: bad templateId";
  return options;
}

}  // namespace

CastleGenerator::CastleGenerator(WorldGenerator* worldGenerator, Random* random)
    : TemplateRegionGenerator(worldGenerator, random, "CastleGenerator", CastleOptions()) {}

void CastleGenerator::generate() {
  TemplateRegionGenerator::generate();
  mKing = EntityID();
}

void CastleGenerator::onMobSpawned(Entity& entity, SerialisedNPC& /*npc*/, Random& /*random*/,
                                   EventStreamer* /*streamer*/) {
  if (entity.get<Mob>().npcKind == kKingKind) mKing = entity.id;
}

void CastleGenerator::onEvent(EventType kind, const void* record) {
  TemplateRegionGenerator::onEvent(kind, record);
  if (kind != EV_KILL_ENTITY) return;
  const auto& event = *static_cast<const EvKillEntity*>(record);
  // An empty king never matches: a kill of "no entity" is not the king's.
  if (mKing == EntityID() || event.entity != mKing) return;
  TQ_LOG(DEBUG) << "King Died!";
  mKing = EntityID();
}

}  // namespace tq
