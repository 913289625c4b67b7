// Bringing a region in: initialise, prepare and enter, the player's set-up,
// doors unlocked elsewhere and the mini-map.

#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/scene/region/view/regioncamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/gameplay/decorationsystem.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/gameplay/spawnersystem.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itemfactory.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kDoorKind = 3;
constexpr int kCheckpointKind = 9;

// The pump hears the region's component systems through this.
struct SystemReceiver : EventReceiver {
  explicit SystemReceiver(ComponentSystem* s) : system(s) {}
  void onEvent(EventType kind, void* event) override { system->onEvent(kind, event); }
  ComponentSystem* system;
};

// The pump hands the in-game GUI its kill and inventory events and asks it
// which inventories it shows.
struct GuiReceiver : InGameGuiEventReceiver {
  explicit GuiReceiver(gui::InGameGUI* g) : gui(g) {}
  void onEvent(EventType kind, void* record) override { gui->onEvent(static_cast<int>(kind), record); }
  EntityID mainEntity() const override { return gui->mMainEntityId; }
  EntityID externalPanelEntity() const override { return gui->getExternalEntityId(); }
  gui::InGameGUI* gui;
};

bool Setting(const char* key, bool fallback) {
  return gCore->settings != nullptr ? gCore->settings->get<bool>(key, fallback) : fallback;
}

void PostKillLock(EventStreamer& stream, const Interactive& door) {
  EvKillEntity kill;
  kill.entity = door.lockEntity;
  kill.killer = InvalidID;
  kill.item = InvalidID;
  kill.killAttachedItem = false;
  kill.removeInstantly = false;
  stream.stream(kill);
}

// Clears what kept the door shut. The keys stay: they name what the door's
// slot holds, one for each slot, as the slotted panel shows them.
void OpenLock(Interactive& door) {
  door.locked = false;
  door.lockEntity = InvalidID;
}

// Every live component of the type, the store's null entry left out.
template <class C, class F>
void ForEachLive(F&& visit) {
  for (C& c : gCore->entitySystem->getComponentArray<C>()) {
    if (c.entityId == InvalidID || c.marked) continue;
    Entity& e = c.getEntity();
    if (!e.valid()) continue;
    visit(e, c);
  }
}

std::pair<int, int> WindowSize() {
  const auto size = gCore->getWindowSize();
  return {static_cast<int>(size.first), static_cast<int>(size.second)};
}

}  // namespace

void RegionScene::setArrivalDoor(int doorId) {
  mArrivalDoorId = doorId;
  mArrivedByDoor = doorId != -1;
}

void RegionScene::initialise() {
  mLoadProgress = 0.0f;
  installDelayedCalls();
  Region* region = mGame != nullptr ? mGame->region(mRegionIndex) : nullptr;
  const int w = region != nullptr ? region->w : 1;
  const int h = region != nullptr ? region->h : 1;
  gCore->world = new World(w + 2, h + 2);
  gCore->world->region = region;
  // The handlers branch on the region type.
  mEventState.mRegionType = region != nullptr ? static_cast<int>(region->type) : 0;

  gCore->physicsSystem->resetWorld();
  gCore->fluidManager->attachToRegion();
  gCore->fireManager->attachToRegion();

  mLoadProgress = 1.0f / 6.0f;
  const auto [width, height] = WindowSize();
  mInGameGUI = std::make_unique<gui::InGameGUI>();
  mInGameGUI->setSize(width, height);
  mInGameGUI->mGodMode = mDebugMode;
  gCore->inGameGui = mInGameGUI.get();

  if (gItemFactoryStreamer == nullptr) gItemFactoryStreamer = new EventStreamer();

  mLoadProgress = 1.0f / 3.0f;
  setUpPlayer();

  mLoadProgress = 0.5f;
  mView = sf::View();
  mZoomLevel = gCore->settings != nullptr ? gCore->settings->get<int>("zoom", 0) : 0;
  gCore->refreshPixelScale();

  mLoadProgress = 2.0f / 3.0f;
  mForegroundPalette.clear();
  mBackgroundPalette.clear();
  for (const auto& entry : gCore->blockManager->foregroundPalette()) mForegroundPalette.push_back(entry.second);
  for (const auto& entry : gCore->blockManager->backgroundPalette()) mBackgroundPalette.push_back(entry.second);

  // The brush block is the editor's (empty until the editor arrives).
  mBrushBlockInfo = &gCore->blockManager->getBlockInfo(0);
  mLoadProgress = 5.0f / 6.0f;
}

void RegionScene::setUpPlayer() {
  EntitySystem& entities = *gCore->entitySystem;
  if (mPlayerRemains != InvalidID) {
    // The remains stay as they lie; the scene only lets go of them.
    mPlayerRemains = InvalidID;
  }

  const World& world = *gCore->world;
  const sf::Vector2<double> start(static_cast<double>(world.spawnX), static_cast<double>(world.spawnY));
  GameProperties* properties = mGame != nullptr ? &mGame->properties() : nullptr;
  const int character = properties != nullptr ? properties->seed.character : 0;
  const bool freePlay = properties != nullptr && properties->seed.mode == GameMode::Freeplay;
  if (gCore->renderer != nullptr) {
    gCore->renderer->mVisionEffectsEnabled = false;
    gCore->renderer->mPlayerCharacterId = static_cast<std::uint16_t>(character);
  }

  const GameSeed seed = mGame != nullptr ? mGame->seed() : GameSeed();
  const EntityID player = gCore->mobSpawner->createPlayerCharacter(static_cast<std::int16_t>(character), seed, start);
  mEventState.mPlayerEntity = player;
  Entity& e = entities.getEntity(player);

  if (e.has<Renderable>()) e.get<Renderable>().depth = 99;
  if (e.has<Mob>()) e.get<Mob>().type = 1;
  if (freePlay && e.has<Humanoid>()) e.get<Humanoid>().moveSpeed *= 1.3;
  PlayerControl control;
  control.enabled = true;
  e.add<PlayerControl>(control);

  if (gCore->playerController != nullptr) {
    gCore->playerController->setInputEnabled(isActive() && !mEditorOn && !isModalOpen());
  }

  const auto [width, height] = WindowSize();
  mInGameGUI->mFreeplayShown = freePlay;
  mInGameGUI->init(player);
  mInGameGUI->setSize(width, height);
  mInGameGUI->refreshScale();
  refreshItemWidgets();

  EvPlayerHealthUpdated health;
  const float hp = e.has<Health>() ? e.get<Health>().health : 0.0f;
  health.oldHealth = hp;
  health.newHealth = hp;
  stream(health);

  mEventState.mAlive = true;
  mAmbientDirty = true;
  if (mGame != nullptr) mGame->markRegionEntered();

  auto applyEffect = [&](const StatusEffect& effect) {
    EvApplyStatusEffect apply;
    apply.notify = false;
    apply.target = player;
    apply.owner = InvalidID;
    apply.innate = false;
    apply.effect = effect;
    stream(apply);
  };
  for (const StatusEffect& injury : mKeptInjuries) applyEffect(injury);
  mKeptInjuries.clear();

  const Region* region = world.region;
  if (region != nullptr && region->moonType == 8) {
    StatusEffect protection;
    protection.type = StatusEffectType::Protection;
    protection.durationType = EffectDuration::Permanent;
    protection.notify = true;
    applyEffect(protection);
  }
  StatusEffect spawning;
  spawning.type = StatusEffectType::Spawning;
  spawning.durationType = EffectDuration::Temporary;
  spawning.duration = 2.5;
  applyEffect(spawning);

  gCore->mobSpawner->setPlayerPosition(e.position);
  gCore->mobSpawner->mActive = true;
  if (gCore->animalController != nullptr) gCore->animalController->mPlayerId = player;
  if (gCore->combatSystem != nullptr) gCore->combatSystem->mPlayerId = player;
  if (gCore->aiController != nullptr) gCore->aiController->mPlayer = player;
  if (gCore->humanoidController != nullptr) gCore->humanoidController->mPlayerId = player;

  if (!mCameraHold) initCamera();
}

void RegionScene::prepare() {
  mEventState.mShowDamageNumbers = Setting("enable_damage_info", false);
  mShowHints = Setting("enable_hints", true);

  Region* region = gCore->world != nullptr ? gCore->world->region : nullptr;
  gCore->mobSpawner->setupRegion();
  gCore->mobSpawner->mMoonType = static_cast<std::uint8_t>(region != nullptr ? region->moonType : 0);
  if (gCore->renderer != nullptr) gCore->renderer->setUpRegion();
  if (gCore->aiController != nullptr) gCore->aiController->resetPathGrid();

  const auto [width, height] = WindowSize();
  mInGameGUI->setSize(width, height);
  mInGameGUI->refreshScale();
  mInGameGUI->applySpriteShader();
  mInGameGUI->applyMaskShader();

  CoreSystem& core = *gCore;
  mSystems = {core.spawnerSystem,
              core.physicsSystem,
              core.inventorySystem,
              core.worldObjectSystem,
              core.playerController,
              core.animalController,
              core.aiController,
              core.spriteSystem,
              core.compositeSpriteSystem,
              core.humanoidController,
              core.particleSystem,
              core.healthSystem,
              core.combatSystem,
              core.effectSystem,
              core.renderSystem,
              core.decorationSystem};

  mSystemReceivers.clear();
  std::vector<EventReceiver*> receivers;
  for (ComponentSystem* system : mSystems) {
    if (system == nullptr) continue;
    mSystemReceivers.push_back(std::make_unique<SystemReceiver>(system));
    receivers.push_back(mSystemReceivers.back().get());
  }
  std::erase(mSystems, nullptr);
  mPump.setSystems(std::move(receivers));
  mPump.setMobSpawner(gCore->mobSpawner);
  mPump.setWorldGenerator(region != nullptr ? static_cast<EventReceiver*>(region->generator.get()) : nullptr);
  mGuiReceiver = std::make_unique<GuiReceiver>(mInGameGUI.get());
  mPump.setInGameGui(mGuiReceiver.get());
  mPump.setHost(this);
  mPump.forgetPendingBreaks();

  setPaused(false);
}

void RegionScene::unlockDoor(Interactive& door) {
  PostKillLock(*this, door);
  OpenLock(door);
  mUnlockedDoors.push_back({mRegionIndex, door.doorIndex});
  if (door.toRegion == -1 || door.toRegionDoor == -1) return;
  if (door.toRegion != mRegionIndex) {
    mUnlockedDoors.push_back({door.toRegion, door.toRegionDoor});
  } else {
    TQ_LOG(WARN) << "Unlocking doors in the same region are unsupported!";
  }
}

void RegionScene::enter() {
  World& world = *gCore->world;
  Region* region = world.region;

  // Every page fresh for this region, the settings pages included.
  mGameMenu->build();
  mGameMenu->relayoutMenus();

  // Doors whose other side was unlocked elsewhere.
  static const ResourceID signpost = GetResourceID("wo/signpost");
  static const ResourceID anchoredDoorIcon = GetResourceID("sprite/gui/i_door_new_anchored");
  static const ResourceID doorIcon = GetResourceID("sprite/gui/i_door_new");
  for (const UnlockedDoor& pair : mUnlockedDoors) {
    if (pair.region != mRegionIndex) continue;
    ForEachLive<Interactive>([&](Entity& e, Interactive& door) {
      if (door.kind != kDoorKind || door.doorIndex != pair.door || !door.locked) return;
      if (gCore->soundManager != nullptr) gCore->soundManager->playSound(SFX_DOOR_WOOD_OPEN, 0.0, 0.0, 1.0f);
      PostKillLock(*this, door);
      OpenLock(door);
      const bool anchored = e.has<WorldObject>() && e.get<WorldObject>().type == signpost;
      const sf::Sprite icon = GetSpriteMapIcon(anchored ? anchoredDoorIcon : doorIcon);
      if (icon.getTexture() != nullptr) door.sprite.setTexture(*icon.getTexture());
      door.sprite.setTextureRect(icon.getTextureRect());
      door.sprite.setOrigin(icon.getOrigin());
    });
  }

  // A locked door that no key opens is one the player came through from
  // behind; a door with its key stays locked until the key is put in. The
  // far side of a keyed pair is locked with the invalid id in its slot.
  ForEachLive<Interactive>([&](Entity&, Interactive& door) {
    if (door.kind != kDoorKind || !door.locked) return;
    const bool keyed = std::any_of(door.keys.begin(), door.keys.end(), [](ResourceID key) { return key != ResourceID(); });
    if (keyed) return;
    TQ_LOG(WARN) << "Player on wrong side of locked door, so unlocking it...";
    unlockDoor(door);
  });

  mCameraBounds = RegionCameraLimits(world.bounds, region != nullptr ? static_cast<int>(region->type) : 0);

  placePlayer();
  initCamera();

  TQ_LOG(INFO) << "Stabilising fluid";
  gCore->fluidManager->stabilise();

  TQ_LOG(INFO) << "Spawning entities";
  const bool spawnOff = Setting("debug_disable_spawn", false);
  if (!spawnOff) gCore->mobSpawner->spawnRegionEntities();

  TQ_LOG(INFO) << "Final setup";
  setUpWeather();
  const int cellsWide = world.chunksWide() * 256;
  const int cellsHigh = world.chunksHigh() * 256;
  for (int x = 0; x < cellsWide; ++x) {
    for (int y = 0; y < cellsHigh; ++y) CreateBlockEmitters(x, y);
  }

  GameProperties* properties = mGame != nullptr ? &mGame->properties() : nullptr;
  const int character = properties != nullptr ? properties->seed.character : 0;
  if (character == 8 && gCore->renderer != nullptr && gCore->renderer->mFowManager != nullptr) {
    FowManager& fow = *gCore->renderer->mFowManager;
    const sf::IntRect& b = world.bounds;
    const auto inside = [&](int x, int y) {
      return x >= b.left && x < b.left + b.width && y <= b.top && y > b.top - b.height;
    };
    const std::uint16_t gold = gCore->blockManager->findBlockId("block/gold_ore");
    const std::uint16_t iron = gCore->blockManager->findBlockId("block/iron_ore");
    const std::uint16_t silver = gCore->blockManager->findBlockId("block/silver_ore");
    for (int x = b.left; x < b.left + b.width; ++x) {
      for (int y = b.top - b.height + 1; y <= b.top; ++y) {
        const std::uint16_t type = world.getBlock(x, y).type;
        if (type == 0 || (type != gold && type != iron && type != silver)) continue;
        for (int dx = -2; dx <= 2; ++dx) {
          for (int dy = -2; dy <= 2; ++dy) {
            if (!inside(x + dx, y + dy)) continue;
            const bool full = std::abs(dx) <= 1 && std::abs(dy) <= 1;
            fow.revealCell(static_cast<unsigned>(x + dx), static_cast<unsigned>(y + dy), full);
          }
        }
      }
    }
  }
  if (character == 132) mTimeScale = 1.1;

  if (gCore->renderer != nullptr) gCore->renderer->mVisionEffectsEnabled = false;
  mWorldClock = properties != nullptr ? properties->worldTime : 0.0;
  if (gCore->renderer != nullptr) {
    double day = std::fmod(mWorldClock / 86400.0, 1.0);
    if (day < 0.0) day += 1.0;
    gCore->renderer->mTimeOfDay = day;
  }

  gCore->mobSpawner->mSpawningEnabled = !spawnOff;
  const bool freePlay = properties != nullptr && properties->seed.mode == GameMode::Freeplay;
  gCore->healthSystem->mPlayerInvulnerable = freePlay || (mDebugMode && Setting("debug_disable_death", false));

  if (region != nullptr) mInGameGUI->setRegionTitle(region->name, region->isGoal, region->moonType);
  buildMiniMap();

  const GameMode mode = properties != nullptr ? properties->seed.mode : GameMode::Beta;
  if (properties != nullptr && mode == GameMode::Beta) {
    if (properties->hasStarted) {
      startCutscene(11);
    } else {
      properties->hasStarted = true;
      if (!Setting("debug_skip_menus", false)) startCutscene(0);
      ForEachLive<Interactive>([&](Entity& e, Interactive& checkpoint) {
        if (checkpoint.kind != kCheckpointKind || checkpoint.activated) return;
        checkpoint.activated = true;
        checkpoint.locked = false;
        if (e.has<Renderable>()) {
          Renderable& r = e.get<Renderable>();
          r.glowC = true;
          r.pointLight = true;
        }
        const EntityID lamp = checkpoint.linked;
        if (gCore->entitySystem->has(lamp)) {
          Entity& light = gCore->entitySystem->getEntity(lamp);
          if (light.has<Renderable>()) light.enable<Renderable>();
        }
      });
    }
  } else if (properties != nullptr && mode == GameMode::Test) {
    properties->hasStarted = true;
    startCutscene(11);
  }

  if (properties != nullptr && region != nullptr && !region->respawnOutside) {
    properties->lastVisitedSafeRegion = mRegionIndex;
  }

  // The console's completion list is built once a run, at the first entry.
  static bool consoleNamesBuilt = false;
  if (!consoleNamesBuilt) {
    consoleNamesBuilt = true;
    buildConsoleNames();
  }

  fillBlockPalette();
  onInputDeviceChanged();
  if (gCore->soundManager != nullptr) gCore->soundManager->setAmbienceActive(true);
}

void SmoothMiniMap(gui::InGameGUI& gui) {
  const auto copy = gui.mMiniMapCells;
  const int wide = copy.width();
  const int high = copy.height();
  for (int x = 1; x <= wide - 2; ++x) {
    for (int y = 1; y <= high - 2; ++y) {
      int solid = 0;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) solid += copy.at(x + dx, y + dy).solid != 0 ? 1 : 0;
      }
      if (solid > 5) gui.mMiniMapCells.at(x, y).solid = 1;
    }
  }
}

void RegionScene::buildMiniMap() {
  const World& world = *gCore->world;
  gui::InGameGUI& gui = *mInGameGUI;
  const int wide = world.chunksWide() * 128;
  const int high = world.chunksHigh() * 128;
  gui.mMiniMapCells.resize(wide, high, gui::InGameGUI::MiniMapCell());
  gui.mMiniMapMarks.clear();

  for (int i = 0; i < wide; ++i) {
    for (int j = 0; j < high; ++j) fillMiniMapCell(i, j);
  }

  ForEachLive<Interactive>([&](Entity& e, Interactive& interactive) {
    if (!e.has<WorldObject>() || e.has<Item>()) return;
    const int kind = interactive.kind;
    if (kind != 3 && kind != 4 && kind != 5) return;
    gui::InGameGUI::MiniMapMark marker;
    marker.x = static_cast<int>(std::floor(e.position.x)) / 2;
    marker.y = static_cast<int>(std::floor(e.position.y)) / 2;
    marker.door = kind == 3;
    marker.chest = kind == 4;
    marker.forge = kind == 5;
    gui.mMiniMapMarks.push_back(marker);
  });

  const Region* region = world.region;
  const RegionType type = region != nullptr ? region->type : RegionType::Invalid;
  if (type != RegionType::ForestNew && type != RegionType::Ember && type != RegionType::SubStonecove &&
      type != RegionType::SubHive) {
    return;
  }
  SmoothMiniMap(gui);
}

}  // namespace tq
