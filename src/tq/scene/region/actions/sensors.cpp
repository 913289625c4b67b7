#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/status.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/region/actions/bounce.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr int kMoonstoneAchievement = 354;
constexpr int kPyreMoonstoneAchievement = 22;
// A moonstone found here leaves no floating checkpoint behind.
constexpr int kNoFloatingCheckpointRegion = 2;
constexpr int kResistDamageEffect = 21;
constexpr int kFluidTypes = 5;
// Fluids that never splash.
constexpr int kSwampFluid = 1;
constexpr int kMudFluid = 4;

bool HasEntities() { return gCore != nullptr && gCore->entitySystem != nullptr; }
bool Alive(EntityID id) { return id != EntityID() && gCore->entitySystem->has(id); }
Entity& EntityOf(EntityID id) { return gCore->entitySystem->getEntity(id); }

void PlaySound(int sfx, double x, double y, float volume) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, volume);
}

void SetAnimation(EntityID entity, const char* animation) {
  if (gCore->spriteSystem != nullptr) gCore->spriteSystem->setAnimation(entity, FourCC(std::string(animation)), true);
}

void StartSlowMotion(RegionEventState& state) {
  state.mSlowMotion = true;
  state.mSlowMotionFactor = 0.2;
  state.mSlowMotionPhase = 0;
}

// The draw layer of the player's picture, for the emitters that rise over it.
int PlayerLayer(RegionEventState& state) {
  if (!state.mAlive || !Alive(state.mPlayerEntity)) return 0;
  Entity& player = EntityOf(state.mPlayerEntity);
  return player.has<Renderable>() ? player.get<Renderable>().depth : 0;
}

// Where the floating checkpoint of a found moonstone rises.
void RaiseFloatingCheckpoint(sf::Vector2<double> position, int layer) {
  CreateAreaEmitterEntity(layer, 2.0f, position, 3.0f, 3.0f);
  WorldObjectInfo info;
  info.kind = WorldObjectType::WorldObject;
  info.type = GetResourceID("wo/checkpoint_floating");
  info.x = static_cast<int>(position.x);
  info.y = static_cast<int>(position.y);
  CreateWorldObject(info);
}

// Whether the cell lies strictly inside the drawn rectangle widened by 8.
bool NearView(sf::Vector2<double> position) {
  if (gCore->renderer == nullptr) return false;
  const Renderer::ViewRect& r = gCore->renderer->mViewRect;
  const std::int64_t x = static_cast<std::int64_t>(std::floor(position.x));
  const std::int64_t y = static_cast<std::int64_t>(std::floor(position.y));
  const std::int64_t left = r.left;
  const std::int64_t top = r.top;
  return left - 8 < x && x < left + r.width + 8 && top - r.height - 8 < y && y < top + 8;
}

// The fluid in the cell, in eighths of a block's depth; a full block where
// the fluid manager keeps nothing.
double FluidDepth(sf::Vector2<double> position) {
  FluidManager* fluids = gCore->fluidManager;
  const World* world = gCore->world;
  if (fluids == nullptr || position.x < 0.0 || position.y < 0.0) return 1.0;
  const auto x = static_cast<std::uint32_t>(position.x);
  const auto y = static_cast<std::uint32_t>(position.y);
  const int cx = static_cast<int>(x / kChunkCells);
  const int cy = static_cast<int>(y / kChunkCells);
  const int wide = world != nullptr ? world->chunksWide() : WorldWidth;
  const int high = world != nullptr ? world->chunksHigh() : WorldHeight;
  if (cx == 0 || cy == 0 || cx >= wide - 1 || cy >= high - 1 || !fluids->hasChunk(cx - 1, cy - 1)) return 1.0;
  FluidChunk& chunk = fluids->getChunk(cx - 1, cy - 1);
  const int lx = static_cast<int>(x % kChunkCells);
  const int ly = static_cast<int>(y % kChunkCells);
  const FluidSubChunkData* data = chunk.getSubChunk(lx / 16, ly / 16);
  if (data == nullptr) return 1.0;
  return data->cells[FluidChunk::cellIndex(lx, ly)].amount / 8.0;
}

// A tiny creature slips into water without a splash.
bool NeverSplashes(Entity& e) {
  if (!e.has<Mob>() || e.get<Mob>().type != static_cast<std::int32_t>(MobType::Mob)) return false;
  const MobInfo* info = MOB_INFO(e.get<Mob>().info);
  return info != nullptr && info->size == MobSize::Tiny;
}

void Splash(Entity& e, const EvSubmergeEntity& record) {
  const bool leaving = !record.full && !record.head && !record.firstEntry;
  const Renderable& renderable = e.get<Renderable>();
  const double s = static_cast<double>(renderable.scale.x) * renderable.scale.y;
  double v = e.has<Physics>() ? e.get<Physics>().velocity.y : 0.0;
  if (leaving) v = -v;
  const double a = std::clamp(s, 0.0, 2.0) * 0.5;
  const int fluid = static_cast<int>(record.fluidType);
  if (NeverSplashes(e)) return;
  if (!(v < -3.0) || gCore->graphicsSettings.graphicsLevel < 2 || fluid == kSwampFluid || fluid == kMudFluid) return;

  const double k = a * std::clamp(0.5 - (v + 3.0), 0.0, 1.0);
  if (gCore->graphicsSettings.enableParticles && gCore->physicsSystem != nullptr) {
    const double depth = FluidDepth(e.position);
    const int n = static_cast<int>(std::ceil(depth * RandInt(1, static_cast<int>(std::floor(2.0 * s))) + 1.0));
    for (int i = -n / 2; i < -n / 2 + n; ++i) {
      double vx = i * 7.0 / n + RandRange(-1.0, 1.0);
      vx += RandRange(-1.0, 1.0);
      const double rise = RandRange(0.0, 1.0);
      const double lift = RandRange(0.1, 0.5);
      double vy = std::clamp(rise - lift * (v + 1.0), 0.05, 7.0);
      vy += RandRange(0.0, 1.0);
      const double ox = RandRange(-0.5, 0.5);
      const double oy = RandRange(-0.5, 0.5);
      gCore->physicsSystem->spawnParticle(static_cast<std::uint8_t>(fluid), e.position.x + ox, e.position.y + oy,
                                          static_cast<float>(vx), static_cast<float>(vy));
    }
  }
  if (k > 0.0) PlaySound(leaving ? SFX_WATER_EXIT : SFX_WATER_SPLASH, e.position.x, e.position.y, static_cast<float>(k));
}

}  // namespace

template <>
void EventPump::handle<EvSensorTriggered>(EvSensorTriggered& record) {
  if (!HasEntities() || !Alive(record.sensor) || !EntityOf(record.sensor).has<WorldObject>()) {
    broadcastEvent(record);
    return;
  }
  const EntityID sensor = record.sensor;
  Entity& e = EntityOf(sensor);
  const sf::Vector2<double> at = e.position;

  if (IsScenePlayer(mHost, record.trigger)) {
    RegionEventState& state = mHost->eventState();
    const WOInfo* info = FindWOInfo(e.get<WorldObject>().type);
    if (info != nullptr && info->isMoonstone) {
      if (record.entered) {
        const MoonstoneType type = info->moonstoneType;
        TQ_LOG(INFO) << "Found " << MoonstoneTypeToString(type) << " moonstone!";
        SetGameMoonstoneFound(static_cast<int>(type));
        gCore->entitySystem->removeEntity(sensor, 3);
        if (const char* item = MoonstoneItem(type)) {
          EntityID spawned;
          SpawnItemInWorld(spawned, at, 0.0f, 0.0f, GetResourceID(item));
        }
        StartSlowMotion(state);
        mHost->shakeCamera(0.5, 0.01);
        SpawnShockParticles(at);
        PlaySound(SFX_EFFECT_POSITIVE, 0.0, 0.0, 1.0f);
        if (state.mRegionType != kNoFloatingCheckpointRegion) {
          const int layer = PlayerLayer(state) + 1;
          mHost->addDelayedAction([at, layer] { RaiseFloatingCheckpoint(at, layer); }, 2.0);
        }
        gCore->unlockAchievement(kMoonstoneAchievement);
        if (type == MoonstoneType::Pyre) gCore->unlockAchievement(kPyreMoonstoneAchievement);
      }
    } else if (e.has<Interactive>() && e.get<Interactive>().kind == static_cast<int>(InteractiveType::Checkpoint) &&
               record.entered && !e.get<Interactive>().activated && !e.has<Inventory>() && !state.mCheckpointLock) {
      Interactive& checkpoint = e.get<Interactive>();
      checkpoint.activated = true;
      if (e.has<Renderable>()) {
        Renderable& renderable = e.get<Renderable>();
        renderable.glowC = true;
        renderable.pointLight = true;
      }
      const EntityID light = checkpoint.linked;
      if (Alive(light) && EntityOf(light).has<Renderable>()) EntityOf(light).enable<Renderable>();
      BounceEntity(sensor);
      MarkCurrentRegionSavedItems(checkpoint.checkpointId);
      StartSlowMotion(state);
      gCore->showSavingIndicator();
      ClearGameSavingSuppressed();
      RequestGameSave(0.5);
      RegionEventHost* host = mHost;
      mHost->addDelayedAction([host] { host->eventState().mSlowMotion = false; }, 1.0);
    }
  }

  // Pressure plates press their linked object when the first foot lands and
  // rise when the last one leaves. (Looked up again: the spawns above may
  // have moved the entity records.)
  {
    const WorldObject& plate = EntityOf(sensor).get<WorldObject>();
    if (plate.sensorNotifiesEntity) {
      if (!record.entered && record.numTriggers == 0) {
        SetAnimation(sensor, "wrld");
        PlaySound(SFX_MENU_CLICK, at.x, at.y, 0.5f);
      } else if (record.entered && record.numTriggers == 1) {
        SetAnimation(sensor, "down");
        if (plate.sensorEntity != EntityID()) {
          EvActivateWorldObject activate;
          activate.who = sensor;
          activate.what = plate.sensorEntity;
          activate.forceOpen = false;
          post(activate);
        }
        PlaySound(SFX_MENU_CLICK, at.x, at.y, 0.5f);
      }
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvSubmergeEntity>(EvSubmergeEntity& record) {
  if (!HasEntities() || !Alive(record.entity)) return;
  Entity& e = EntityOf(record.entity);
  const int fluid = static_cast<int>(record.fluidType);
  // Only the five fluid kinds have a place to keep their flags.
  if (e.has<Effectable>() && fluid >= 0 && fluid < kFluidTypes) {
    e.get<Effectable>().submerged[fluid] = {record.full, record.head};
  }
  const bool leftEntirely = !record.full && !record.head && !record.firstEntry;
  if ((record.firstEntry || leftEntirely) && NearView(e.position)) Splash(e, record);
  if (mHost != nullptr) mHost->updateFluidEffects(record.entity);
  if (IsScenePlayer(mHost, record.entity) && gCore->soundManager != nullptr) {
    gCore->soundManager->setUnderwater(record.full && record.head);
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvApplyStatusEffect>(EvApplyStatusEffect& record) {
  if (!HasEntities() || !Alive(record.target)) return;
  if (static_cast<int>(record.effect.type) == kResistDamageEffect && mHost != nullptr) {
    mHost->updateFluidEffects(record.target);
  }
  broadcastEvent(record);
  if (IsScenePlayer(mHost, record.target)) {
    if (gui::InGameGUI* gui = mHost->inGameGui()) gui->refreshStatusBar();
  }
}

template <>
void EventPump::handle<EvRemoveStatusEffect>(EvRemoveStatusEffect& record) {
  if (!HasEntities() || !Alive(record.target)) return;
  Entity& e = EntityOf(record.target);
  if (e.has<Effectable>()) {
    for (const Status& status : e.get<Effectable>().statuses) {
      if (status.statusId != static_cast<int>(record.statusId)) continue;
      if (static_cast<int>(status.effect.type) == kResistDamageEffect && mHost != nullptr) {
        mHost->updateFluidEffects(record.target);
      }
      break;
    }
  }
  broadcastEvent(record);
  if (IsScenePlayer(mHost, record.target)) {
    if (gui::InGameGUI* gui = mHost->inGameGui()) gui->refreshStatusBar();
  }
}

}  // namespace tq
