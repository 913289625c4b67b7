#include <cmath>
#include <string>
#include <unordered_set>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/game/exitstate.h"
#include "tq/game/gameservices.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/effect/rendereffectbounce.h"
#include "tq/renderer/effect/rendereffectdooranimation.h"
#include "tq/renderer/effect/rendereffectshake.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/speechanchor.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/region/actions/bounce.h"
#include "tq/scene/region/view/chatter.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// Sounds this handler plays that no other code names.
constexpr int kSfxDoorWoodClose = 79;
constexpr int kSfxDoorMetalOpen = 80;
constexpr int kSfxDoorMetalClose = 81;
constexpr int kSfxInvPickupItem = 100;
constexpr int kSfxOpenFurnace = 107;
constexpr int kSfxOpenChest = 108;
constexpr int kSfxSquishMedium = 121;

constexpr int kDepthClosed = 210;
constexpr int kDepthOpen = 10;

// The story characters and the dialogue each speaks.
constexpr int kKeeperNpc = 8;
constexpr int kCastleNpc = 9;

constexpr int kSignalUnlock = 256;
constexpr int kSignalAchievement = 18;
constexpr int kHeartAchievement = 19;

Entity& EntityOf(EntityID id) { return gCore->entitySystem->getEntity(id); }

// What one activation knows: the object, its position, whether sounds play.
struct Use {
  EntityID who;
  EntityID what;
  sf::Vector2<double> p;
  bool quiet = false;

  void sound(int sfx, bool positioned = true) const {
    if (quiet || gCore->soundManager == nullptr) return;
    gCore->soundManager->playSound(sfx, positioned ? p.x : 0.0, positioned ? p.y : 0.0, 1.0f);
  }
  // The sound the inventory screen opens with (none when quiet).
  int screenSound(int sfx) const { return quiet ? 0 : sfx; }
};

bool TextShown(EntityID owner) { return gCore->renderer != nullptr && gCore->renderer->hasTextPopup(owner); }

// A notice over the object unless one is already shown; at the object's
// speech anchor plus the offset, or at the offset itself.
bool Notice(EntityID owner, const std::string& text, sf::Vector2<double> offset, bool fromAnchor = true) {
  if (gCore->renderer == nullptr || gCore->renderer->hasTextPopup(owner)) return false;
  const sf::Vector2<double> at = fromAnchor ? GetSpeechAnchor(owner) + offset : offset;
  gCore->renderer->addNoticeText(text, at.x, at.y, owner);
  return true;
}

void Refuse(EntityID what, const std::string& text) {
  if (Notice(what, text, {0.0, 2.0})) BounceEntity(what);
}

void SetAnimation(EntityID entity, const char (&name)[5]) {
  if (gCore->spriteSystem != nullptr) gCore->spriteSystem->setAnimation(entity, FourCCOf(name), true);
}

// Only asked of entities that are drawn.
bool HasEffect(EntityID entity, int kind) {
  return gCore->renderSystem != nullptr && EntityOf(entity).has<Renderable>() &&
         gCore->renderSystem->hasEffect(entity, kind);
}

void AddEffect(EntityID entity, RenderEffectBase* effect, int kind) {
  effect->mKind = kind;
  gCore->renderSystem->addEffect(entity, effect);
}

void AddDoorAnimation(EntityID door, bool opening) {
  if (gCore->renderSystem == nullptr || !EntityOf(door).has<Renderable>() ||
      HasEffect(door, RenderEffectBase::kDoorAnimation)) {
    return;
  }
  AddEffect(door, new RenderEffectDoorAnimation(door, opening), RenderEffectBase::kDoorAnimation);
}

void AddShake(EntityID entity, double dx, double dy, double amplitude) {
  if (gCore->renderSystem == nullptr || HasEffect(entity, RenderEffectBase::kShake)) return;
  AddEffect(entity, new RenderEffectShake(entity, dx, dy, amplitude, 0.125), RenderEffectBase::kShake);
}

void Bounce(EntityID entity, bool replace) {
  if (gCore == nullptr || gCore->getGraphicsLevel() < 2 || gCore->renderSystem == nullptr) return;
  Entity& e = EntityOf(entity);
  if (!e.valid() || !e.has<Renderable>()) return;
  if (replace) {
    gCore->renderSystem->removeBounceEffects(entity);
  } else if (HasEffect(entity, RenderEffectBase::kBounce)) {
    return;
  }
  RenderEffectBase* effect =
      replace ? new RenderEffectBounce(entity, 2.0, 0.3f) : new RenderEffectBounce(entity, 1.0, 0.75f);
  AddEffect(entity, effect, RenderEffectBase::kBounce);
}

// What a cell's change of passability wakes: fluids, the creatures' paths,
// the fog of war (when opening) and the light.
void CellChanged(int x, int y, bool fog) {
  if (fog && gCore->renderer != nullptr) gCore->renderer->invalidateFowAt(x, y);
  if (gCore->fluidManager != nullptr) gCore->fluidManager->wakeAround(x, y);
  if (gCore->aiController != nullptr) gCore->aiController->onBlockChanged(x, y, true);
  if (gCore->getGraphicsLevel() == 2 && gCore->renderer != nullptr) gCore->renderer->invalidateLightingAt(x, y, false);
}

// The open or closed state of a door or hatch in its components.
void SetOpenState(Entity& e, bool open) {
  e.get<Interactive>().open = open;
  if (e.has<Physics>()) e.get<Physics>().opened = open;
  SetPassiveFixtureCollides(e.id, !open);
  WorldObject& object = e.get<WorldObject>();
  object.blocksFog = !open;
  object.blocksFluid = !open;
  if (e.has<Renderable>()) e.get<Renderable>().depth = open ? kDepthOpen : kDepthClosed;
}

bool IsWooden(const WOInfo& info) {
  const int material = static_cast<int>(info.sfxMaterial);
  return material == 6 || material == 7;
}

int OpenSound(const WOInfo& info) { return IsWooden(info) ? SFX_DOOR_WOOD_OPEN : kSfxDoorMetalOpen; }
int CloseSound(const WOInfo& info) { return IsWooden(info) ? kSfxDoorWoodClose : kSfxDoorMetalClose; }

bool ColumnBlocked(int x, int y, int span) {
  if (gCore->world == nullptr) return false;
  for (int i = 0; i < span; ++i) {
    const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y + i));
    if (GetBlockInfo(block.type, true).isSolid()) return true;
  }
  return false;
}

}  // namespace

void BounceEntity(EntityID entity) { Bounce(entity, false); }
void RebounceEntity(EntityID entity) { Bounce(entity, true); }

template <>
void EventPump::handle<EvActivateWorldObject>(EvActivateWorldObject& record) {
  // Without the entity system there is nothing to look at; only told on.
  if (gCore == nullptr || gCore->entitySystem == nullptr) {
    broadcastEvent(record);
    return;
  }
  Entity& e = EntityOf(record.what);
  if (!e.valid()) return;
  if (e.has<Physics>() && !e.get<Physics>().init) {
    record.failed = true;
    return;
  }

  Use use;
  use.who = record.who;
  use.what = record.what;
  use.p = e.position;
  use.quiet = record.quietly;
  const bool byPlayer = IsScenePlayer(mHost, record.who);
  bool mayOpen = true;
  bool mayClose = true;
  if (byPlayer) {
    const bool busy = mHost->isPlayerBusy();
    mayOpen = !busy && !mHost->isPlayerAirborne();
    mayClose = !busy;
  }
  if (!e.has<Interactive>()) {
    broadcastEvent(record);
    return;
  }

  const int kind = e.get<Interactive>().kind;
  const WOInfo* woinfo = e.has<WorldObject>() ? FindWOInfo(e.get<WorldObject>().type) : nullptr;
  const WorldPosition cell(use.p);
  const int x = cell.x;
  const int y = cell.y;
  gui::InGameGUI* gui = mHost != nullptr ? mHost->inGameGui() : nullptr;
  std::string reason;

  switch (static_cast<InteractiveType>(kind)) {
    case InteractiveType::Chest: {
      if (!mayOpen || mHost == nullptr) break;
      if (!mHost->canActivate(use.p + sf::Vector2<double>(0.0, 1.0), true, reason)) {
        Refuse(use.what, "Cannot open. " + reason);
        break;
      }
      Interactive& chest = e.get<Interactive>();
      if (chest.trapArmed) {
        chest.trapArmed = false;
        if (chest.trapKind == 1) {
          const int n = RandInt(2, 4);
          for (int i = 0; i < n && gCore->mobSpawner != nullptr; ++i) {
            MobSpawnRequest request;
            request.type = MobType::Humanoid;
            request.seed = RandSeed();
            request.autoPosition = false;
            request.x = use.p.x + RandRange(-4.0, 4.0);
            request.y = use.p.y + RandRange(0.0, 1.0);
            gCore->mobSpawner->processSpawnRequest(request, true);
          }
        } else if (chest.trapKind == 2) {
          EvSpawnExplosion blast;
          blast.entity = use.what;
          blast.damageType = DamageType::Poison;
          blast.x = use.p.x;
          blast.y = use.p.y + 0.5;
          blast.radius = 4.0;
          post(blast);
          EvKillEntity kill;
          kill.entity = use.what;
          post(kill);
        }
        break;
      }
      if (gui != nullptr) gui->openContainer(use.what);
      mHost->openInventoryScreen(true, use.what, use.screenSound(kSfxOpenChest));
      if (e.has<WorldObject>() && !e.get<WorldObject>().statCounted) {
        e.get<WorldObject>().statCounted = true;
        AddGameStatistic(GameStatistic::ChestsOpened);
      }
      break;
    }

    case InteractiveType::Checkpoint:
    case InteractiveType::CheckpointTemporary: {
      if (mHost == nullptr) break;
      const Interactive& checkpoint = e.get<Interactive>();
      if (checkpoint.locked) {
        TQ_CHECK(e.has<Inventory>()) << "Checkpoint doesn't have an inventory!";
        if (gui != nullptr) gui->openSlotted(use.what);
        mHost->openInventoryScreen(true, use.what, use.screenSound(kSfxOpenChest));
        break;
      }
      if (!mHost->canActivate(use.p + sf::Vector2<double>(0.0, 1.0), false, reason)) {
        Refuse(use.what, "Cannot exit. " + reason);
        break;
      }
      const int index = kind == static_cast<int>(InteractiveType::Checkpoint) ? checkpoint.checkpointId : -1;
      if (GameMenu* menu = mHost->gameMenu()) menu->openMap(index, true, false);
      mHost->showGameMenu(true);
      break;
    }

    case InteractiveType::Door: {
      if (!mayClose) break;
      TQ_GCHECK(woinfo != nullptr);
      if (woinfo == nullptr) break;
      const int span = woinfo->doorSize;
      Interactive& door = e.get<Interactive>();
      if (door.open) {
        if (record.forceOpen) break;
        SetOpenState(e, false);
        use.sound(CloseSound(*woinfo));
        for (int i = 0; i < span; ++i) {
          const Block block =
              gCore->world != nullptr
                  ? gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y + i))
                  : Block();
          if (block.type != 0) {
            EvMineBlock mine;
            mine.entity = use.who;
            mine.x = static_cast<std::uint32_t>(x);
            mine.y = static_cast<std::uint32_t>(y + i);
            mine.wall = false;
            mine.miningType = MiningType::Smash;
            mine.miningLevel = 1;
            mine.crumble = false;
            mine.indexInChain = 0;
            mine.damage = 2.0;
            post(mine);
          }
          CellChanged(x, y + i, false);
        }
        if (gCore->getGraphicsLevel() >= 2 && e.has<Renderable>() &&
            !HasEffect(use.what, RenderEffectBase::kDoorAnimation)) {
          AddDoorAnimation(use.what, false);
        } else {
          SetAnimation(use.what, "clos");
        }
        break;
      }

      // Swings away from the user.
      bool left = record.openLeft;
      if (use.who != InvalidID) {
        left = mHost != nullptr && mHost->eventState().mAlive && EntityOf(use.who).position.x >= use.p.x;
      }
      const bool leftBlocked = ColumnBlocked(x - 1, y, span);
      const bool rightBlocked = ColumnBlocked(x + 1, y, span);
      if (left && leftBlocked) left = false;
      if (!left && rightBlocked) left = true;
      if (left && leftBlocked) {
        // Shut, also when it was made to open at the start.
        if (e.has<Physics>()) e.get<Physics>().opened = false;
        if (e.has<Renderable>()) AddShake(use.what, 1.0, 0.0, 0.125);
        use.sound(CloseSound(*woinfo));
        break;
      }

      door.openedLeft = left;
      SetOpenState(e, true);
      SetAnimation(use.what, left ? "open" : "ope2");
      use.sound(OpenSound(*woinfo));
      for (int i = 0; i < span; ++i) CellChanged(x, y + i, true);
      if (gCore->getGraphicsLevel() >= 2) AddDoorAnimation(use.what, true);

      // What stands in the door's swing.
      const int sx = left ? x - 1 : x + 1;
      if (gCore->physicsSystem == nullptr) break;
      std::unordered_set<EntityID> seen;
      for (int i = 0; i < span; ++i) {
        for (const EntityID found : gCore->physicsSystem->queryInteractables(false, sx + 0.5, y + i + 0.5, 0.0625)) {
          if (!seen.insert(found).second) continue;
          Entity& other = EntityOf(found);
          if (other.valid() && other.has<WorldObject>() && other.get<WorldObject>().breaksUnderDoors) {
            EvKillEntity kill;
            kill.entity = found;
            kill.killer = use.who;
            post(kill);
          }
        }
      }
      if (!byPlayer) break;
      const sf::Vector2f push(left ? -1.0f : 1.0f, 0.4f);
      bool pushed = false;
      for (int i = 0; i < span; ++i) {
        for (const EntityID found :
             gCore->physicsSystem->queryEntitiesInBlock(static_cast<unsigned>(sx), static_cast<unsigned>(y + i))) {
          if (found == use.who) continue;
          Entity& other = EntityOf(found);
          if (!other.valid()) continue;
          if (IsSmallCreature(other)) {  // crushed by the door
            EvTryDamageEntity hit;
            hit.entity = found;
            hit.damager = use.who;
            hit.type = DamageType::Normal;
            hit.mType = MiningType::Ore;
            hit.amount = 2.0f;
            hit.lethal = true;
            hit.dx = left ? -1.0f : 1.0f;
            post(hit);
          }
          mHost->applyActivationImpulse(found, push, 2.0);
          pushed = true;
        }
      }
      if (pushed) {
        mHost->shakeCamera(0.3, 1.2);
        mHost->triggerMeleeFreeze(1.2);
      }
      break;
    }

    case InteractiveType::HDoor: {
      if (!mayClose) break;
      TQ_GCHECK(woinfo != nullptr);
      if (woinfo == nullptr) break;
      const int span = woinfo->doorSize;
      const bool fancy = gCore->getGraphicsLevel() >= 2;
      if (e.get<Interactive>().open) {
        SetOpenState(e, false);
        if (!fancy || e.has<Renderable>()) SetAnimation(use.what, "clos");
        if (fancy && e.has<Renderable>()) AddShake(use.what, 0.0, 1.0, 0.05);
        for (int i = 0; i < span; ++i) CellChanged(x + i, y, false);
        // A creature under the hatch breaks it.
        const WorldObject& object = e.get<WorldObject>();
        bool mobUnder = false;
        for (int i = 0; i < span && !mobUnder && gCore->physicsSystem != nullptr; ++i) {
          for (const EntityID found : gCore->physicsSystem->queryEntitiesInBlock(object.x + i, object.y)) {
            if (EntityOf(found).valid() && EntityOf(found).has<Mob>()) {
              mobUnder = true;
              break;
            }
          }
        }
        if (mobUnder) {
          SetPassiveFixtureCollides(use.what, false);
          EvKillEntity kill;
          kill.entity = use.what;
          post(kill);
        } else {
          use.sound(CloseSound(*woinfo));
        }
      } else {
        SetOpenState(e, true);
        use.sound(OpenSound(*woinfo));
        SetAnimation(use.what, "open");
        if (fancy && e.has<Renderable>()) AddShake(use.what, 0.0, 1.0, 0.05);
        for (int i = 0; i < span; ++i) CellChanged(x + i, y, true);
      }
      break;
    }

    case InteractiveType::IDoor: {
      if (!mayClose || mHost == nullptr) break;
      const Interactive& door = e.get<Interactive>();
      if (door.locked) {
        TQ_CHECK(e.has<Inventory>()) << "Door doesn't have an inventory!";
        if (gui != nullptr) gui->openSlotted(use.what);
        mHost->openInventoryScreen(true, use.what, use.screenSound(kSfxOpenChest));
        break;
      }
      if (!byPlayer) break;
      if (!mHost->canActivate(use.p, false, reason)) {
        Notice(use.what, "Cannot exit. " + reason, {0.0, 2.0});
        break;
      }
      // A door whose region the game does not have (a damaged region file)
      // leads nowhere rather than out of the game.
      if (door.toRegion == -1 || (gGame != nullptr && gGame->region(door.toRegion) == nullptr)) {
        if (!TextShown(use.what)) {
          use.sound(kSfxDoorWoodClose, false);
          Notice(use.what, "This door leads nowhere!", {0.0, 2.0});
        }
        break;
      }
      ExitState exit(ExitType::Door);
      exit.targetRegion = door.toRegion;
      exit.details.door = door.doorIndex;
      exit.details.targetDoor = door.toRegionDoor;
      exit.details.position = use.p - sf::Vector2<double>(0.0, 0.2);
      use.sound(SFX_HUMAN_INTERACT);
      mHost->respawnPlayer(exit);
      break;
    }

    case InteractiveType::Crafter: {
      if (!mayOpen || mHost == nullptr) break;
      if (e.has<Humanoid>()) {
        const Humanoid& crafter = e.get<Humanoid>();
        if (!crafter.trades) break;
        // The panel belongs to the crafter: its death drops the panel, and only a
        // trading creature makes the player haggle.
        if (gui != nullptr) gui->openCrafter(use.what, crafter.recipeList);
        mHost->openInventoryScreen(true, use.what, use.screenSound(SFX_OPEN_INVENTORY));
        break;
      }
      const int material = woinfo != nullptr ? static_cast<int>(woinfo->sfxMaterial) : 0;
      if (gui != nullptr) gui->openCrafter(use.what, e.has<WorldObject>() ? e.get<WorldObject>().recipeList : 0);
      mHost->openInventoryScreen(true, use.what,
                                 use.screenSound(material == 13 || material == 14 ? kSfxOpenFurnace : kSfxOpenChest));
      break;
    }

    // A sign shows its text higher up than a tombstone, whose empty
    // inscription reads as worn away.
    case InteractiveType::Tombstone:
    case InteractiveType::Sign: {
      if (TextShown(use.what)) break;
      const bool sign = kind == static_cast<int>(InteractiveType::Sign);
      std::string text = e.has<WorldObject>() ? std::string(e.get<WorldObject>().text.c_str()) : std::string();
      if (!sign && text.empty()) text = "(Indecipherable)";
      use.sound(kSfxInvPickupItem, false);
      Notice(use.what, text, {0.0, sign ? 2.0 : 1.0});
      BounceEntity(use.what);
      break;
    }

    case InteractiveType::Talk: {
      if (!e.has<AIControl>() || !e.get<AIControl>().friendly) break;
      AIControl& ai = e.get<AIControl>();
      const int npc = e.has<Mob>() ? e.get<Mob>().npcKind : 0;
      const GameState game = CurrentGameState();
      const bool story = npc == kKeeperNpc || npc == 11 || npc == 12 || npc == 13;
      if (story && ai.talkCount < 3 && !game.moonMachineRepaired) {
        AddGameStatistic(GameStatistic::Conversations);
        if (mHost != nullptr) {
          mHost->eventState().mStoryPartner = use.what;
          mHost->eventState().mStoryVariant = npc == kKeeperNpc ? 0 : npc - 10;
          mHost->startStoryDialogue(7);
        }
        use.sound(SFX_HUMAN_INTERACT);
        break;
      }
      DialogueType type = 1;
      switch (npc) {
        case kKeeperNpc:
          type = game.moonMachineRepaired ? 11
                 : (game.moonstoneFlags[0] || game.moonstoneFlags[1] || game.moonstoneFlags[2]) ? 10
                                                                                                : 9;
          break;
        case kCastleNpc: type = 7; break;
        case 10: type = 3; break;
        case 11: type = 12; break;
        case 12: type = 13; break;
        case 13: type = 14; break;
        default: type = 1; break;
      }
      if (Chatter(use.what, ai, type, " ... ", 3.6)) AddGameStatistic(GameStatistic::Conversations);
      use.sound(SFX_HUMAN_INTERACT);
      if (e.has<Humanoid>() && gCore->humanoidController != nullptr) gCore->humanoidController->stretch(use.what, 1.0f);
      break;
    }

    case InteractiveType::MoonMachine: {
      const GameState game = CurrentGameState();
      if (game.moonMachineRepaired) {
        GameMenu* menu = mHost != nullptr ? mHost->gameMenu() : nullptr;
        if (menu != nullptr && !menu->isShown()) {
          menu->openStatistics(QuestMenuSource::MoonMachine);
          mHost->showGameMenu(true);
        }
        break;
      }
      TQ_CHECK(e.has<Inventory>()) << "Moon Machine doesn't have an inventory!";
      if (game.moonMachineState == 1) {
        static const ResourceID stones[2] = {GetResourceID("item/moonstone_pale"),
                                             GetResourceID("item/moonstone_mesa")};
        for (int i = 0; i < 2; ++i) {
          if (!game.moonstoneFlags[i] || FindInventoryItem(use.what, stones[i], -1) != -2) continue;
          TQ_LOG(INFO) << "Adding moonstone due to older save file.";
          EntityID item = InvalidID;
          EvGiveItem give;
          give.entity = use.what;
          give.itemId = CreateItem(item, stones[i]);
          post(give);
        }
      }
      if (mHost == nullptr) break;
      if (gui != nullptr) gui->openSlotted(use.what);
      mHost->openInventoryScreen(true, use.what, use.screenSound(kSfxOpenChest));
      break;
    }

    case InteractiveType::Beacon: {
      if (TextShown(use.what)) break;
      std::string text;
      if (gCore->appState.achieved[kSignalUnlock] != 0) {
        text = "Signal established.";
      } else if (!IsSurfaceRegion(mHost != nullptr ? mHost->eventState().mRegionType : 0)) {
        text = "Cannot locate signal underground.";
      } else if (use.p.y >= 452.0) {
        text = "Signal located!";
        gCore->unlockAchievement(kSignalAchievement);
      } else if (use.p.y >= 420.0) {
        text = "Medium signal strength. Deploy higher.";
      } else if (use.p.y >= 384.0) {
        text = "Weak signal strength. Deploy higher.";
      } else {
        text = "Cannot locate signal. Deploy higher.";
      }
      Notice(use.what, text, {0.0, 3.5}, false);
      use.sound(SFX_HUMAN_INTERACT);
      BounceEntity(use.what);
      break;
    }

    case InteractiveType::HalcyonHeart: {
      if (TextShown(use.what)) break;
      if (gCore->appState.achieved[kHeartAchievement] == 0) {
        gCore->unlockAchievement(kHeartAchievement);
        Notice(use.what, "The heart returns.", {0.0, 3.5}, false);
      }
      use.sound(kSfxSquishMedium);
      const int colours = e.has<Renderable>() ? e.get<Renderable>().depth + 1 : 1;
      CreateAreaEmitterEntity(colours, 1.0f, use.p + sf::Vector2<double>(0.0, 1.0), 2.0f, 2.0f);
      EvKillEntity kill;
      kill.entity = use.what;
      kill.killer = use.who;
      post(kill);
      break;
    }

    default:
      break;
  }
  broadcastEvent(record);
}

}  // namespace tq
