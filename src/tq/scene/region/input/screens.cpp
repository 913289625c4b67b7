// The two screens that stop a region, the inventory screen and the game
// menu: their frame step, what opening and closing them pauses and resumes,
// and what closing an object's panel sets off (the moon machine, a locked
// door's key, an obelisk's item, a trader's parting line).

#include <algorithm>
#include <cstddef>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/speechanchor.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/scene/region/view/chatter.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

constexpr DialogueType kPartingLine = 8;
constexpr double kPartingChance = 0.25;
constexpr double kSpeechHeight = 4.2;

void PlaySound(int sfx, double x, double y) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, 1.0f);
}

bool ControllerActive() { return gCore != nullptr && gCore->isControllerMode(); }

// A panel's slots all hold something (a panel without slots counts as full).
bool AllSlotsFilled(Entity& e) {
  if (!e.has<Inventory>()) return false;
  const Inventory& inventory = e.get<Inventory>();
  const int count = std::clamp(inventory.size, 0, Inventory::MaxItems);
  return std::all_of(inventory.slots, inventory.slots + count,
                     [](const ItemSlot& slot) { return slot.item != InvalidID; });
}

// What the breath bar shows: full unless the head is under, then the air
// left, reaching the end of the bar from three quarters of a lung on.
float BreathShown(Entity& player) {
  if (!player.has<Breather>() || !player.has<WorldObject>() || !player.get<WorldObject>().headSubmerged) {
    return 1.0f;
  }
  const Breather& breather = player.get<Breather>();
  const float air = breather.maxBreath > 0.0f ? breather.breath / breather.maxBreath : 0.0f;
  return air > 0.75f ? 0.999f : air / 0.75f;
}

// The world object's record and the drawn sprite both take the repaired
// picture; the driver is announced anew so that the sprite system looks its
// animation up in the new map.
void ShowRepairedSpaceship(Entity& machine) {
  static const ResourceID repaired = GetResourceID("sprite/wo/moon_machine_spaceship_repaired");
  machine.get<WorldObject>().spriteMap = repaired;
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(repaired) : nullptr;
  if (map == nullptr || !machine.has<SpriteDriver>()) return;
  SpriteDriver& driver = machine.get<SpriteDriver>();
  driver.spriteMap = *map;
  driver.spriteId = repaired;
  machine.replace<SpriteDriver>();
}

// Leaving a trader's panel: now and then it says goodbye; a trader that has
// just talked three times only sighs.
void MaybeSayPartingLine(EntityID panel) {
  if (panel == InvalidID) return;
  const bool speaks = RandUnit() < kPartingChance;
  Entity* e = FindLiveEntity(panel);
  if (!speaks || e == nullptr || !e->has<Mob>() || !e->has<Interactive>() || !e->has<AIControl>()) return;
  if (e->get<Interactive>().kind != static_cast<int>(InteractiveType::Crafter)) return;
  AIControl& ai = e->get<AIControl>();
  if (!ai.friendly) return;
  Chatter(panel, ai, kPartingLine, "...", kSpeechHeight);
  if (e->has<Humanoid>() && gCore->humanoidController != nullptr) gCore->humanoidController->stretch(panel, 1.0f);
}

}  // namespace

void RegionScene::updateScreens(float seconds) {
  const bool menuShown = mGameMenu != nullptr && mGameMenu->isShown();
  // A page that appears or goes during this step is reacted to once, also
  // when a cutscene started inside the step has already closed it.
  mMenuShownHandled = menuShown;
  if (mInCutscene && !menuShown) updateCutscene(seconds);

  if (!menuShown && mInGameGUI != nullptr) {
    gui::InGameGUI& gui = *mInGameGUI;
    Entity* player = LivePlayer(mEventState);
    if (mEventState.mAlive) gui.setBreath(player != nullptr ? BreathShown(*player) : 1.0f);
    const bool hotbar = player == nullptr || !player->has<Humanoid>() || !player->get<Humanoid>().handsDisabled;
    // Disabled hands fade every hotbar cell.
    const int dimMode = hotbar ? 0 : 2;
    if (dimMode != gui.mHotbarDimMode) {
      gui.mHotbarDimMode = dimMode;
      gui.mRefreshPending = true;
    }

    const bool wasOpen = gui.mInventoryOpen;
    const EntityID panel = gui.getExternalEntityId();
    gui.update(seconds);
    noticeInventoryScreen(wasOpen, panel);
    if (mEditorOn) updateEditorItemGrid(seconds);
  }

  if (mGameMenu == nullptr) return;
  mGameMenu->update(seconds);
  if (mGameMenu->showsOverworldMap()) mGameMenu->updateOverworld(seconds);
  const bool shownNow = mGameMenu->isShown();
  if (shownNow != mMenuShownHandled) toggleGameMenu(shownNow);
}

void RegionScene::noticeInventoryScreen(bool wasOpen, EntityID panelBefore) {
  if (mInGameGUI == nullptr) return;
  if (wasOpen && !mInGameGUI->mInventoryOpen) {
    onInventoryScreenToggled(false, panelBefore, SFX_CLOSE_GENERIC);
  } else if (!wasOpen && mInGameGUI->mInventoryOpen) {
    onInventoryScreenToggled(true, InvalidID, SFX_OPEN_INVENTORY);
  }
}

void RegionScene::onInventoryScreenToggled(bool open, EntityID panelEntity, int sound) {
  refreshPlayerControls();

  if (open) {
    if (mInGameGUI != nullptr) mInGameGUI->resetNavigation();
    if (sound != 0) PlaySound(sound, 0.0, 0.0);
    if (ControllerActive() && mEventState.mAimLock.state != 0) setAimState(0, false);
    setPaused(true);
    return;
  }

  removeEmptyDeathStashes();
  mWaitForPadRelease = true;
  if (sound != 0) PlaySound(sound, 0.0, 0.0);

  Entity* e = FindLiveEntity(panelEntity);
  if (e != nullptr && e->has<Interactive>()) {
    Interactive& interactive = e->get<Interactive>();
    const sf::Vector2<double> notice = GetSpeechAnchor(panelEntity) + sf::Vector2<double>(0.0, 2.0);
    switch (static_cast<InteractiveType>(interactive.kind)) {
      case InteractiveType::MoonMachine: {
        if (!AllSlotsFilled(*e)) break;
        static const ResourceID spaceship = GetResourceID("wo/moon_machine_spaceship");
        const sf::Vector2<double> at = e->position;
        const bool isSpaceship = e->has<WorldObject>() && e->get<WorldObject>().type == spaceship;
        startCutscene(CK_MOON_MACHINE);
        healWounds();
        mKeptInjuries.clear();
        PlaySound(isSpaceship ? SFX_SPACESHIP : SFX_HUMAN_INTERACT, at.x, at.y);
        // Looked up again: the cutscene and the healing may have moved the
        // entity records.
        if (isSpaceship) {
          if (Entity* machine = FindLiveEntity(panelEntity); machine != nullptr && machine->has<WorldObject>()) {
            ShowRepairedSpaceship(*machine);
          }
        }
        break;
      }
      case InteractiveType::IDoor:
        if (!interactive.locked || !AllSlotsFilled(*e)) break;
        unlockDoor(interactive);
        PlaySound(SFX_DOOR_WOOD_OPEN, 0.0, 0.0);
        if (gCore->renderer != nullptr) gCore->renderer->addNoticeText("Unlocked!", notice.x, notice.y, panelEntity);
        break;
      case InteractiveType::Checkpoint: {
        if (!interactive.locked || !AllSlotsFilled(*e)) break;
        interactive.locked = false;
        if (!e->has<WorldObject>()) break;
        const std::size_t links = e->get<WorldObject>().sensors.size();
        for (std::size_t i = 0; i < links; ++i) {
          EvSensorTriggered trigger;
          trigger.sensor = panelEntity;
          trigger.trigger = mEventState.mPlayerEntity;
          trigger.entered = true;
          trigger.numTriggers = 1;
          stream(trigger);
        }
        break;
      }
      default:
        break;
    }
  }

  MaybeSayPartingLine(panelEntity);
  setPaused(false);
}

void RegionScene::toggleGameMenu(bool open) {
  mMenuShownHandled = open;
  refreshPlayerControls();
  if (open) {
    mShowHUD = true;
    if (mGameMenu != nullptr && mGameMenu->isShown()) {
      mGameMenu->resetSelection();
      if (gCore != nullptr && gCore->overworld != nullptr) mGameMenu->resetOverworldSelection();
    }
    PlaySound(SFX_MENU_SHOW, 0.0, 0.0);
    setGamePaused(true);
    if (ControllerActive() && mEventState.mAimLock.state != 0) setAimState(0, false);
    return;
  }
  PlaySound(SFX_MENU_HIDE, 0.0, 0.0);
  mWaitForPadRelease = true;
  setGamePaused(false);
}

// The handlers' host.
void RegionScene::openInventoryScreen(bool open, EntityID object, int sound) {
  onInventoryScreenToggled(open, object, sound);
}
void RegionScene::showGameMenu(bool show) { toggleGameMenu(show); }

}  // namespace tq
