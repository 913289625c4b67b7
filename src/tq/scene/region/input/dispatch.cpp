// Who gets a key, a mouse button or an input action: the console, a menu,
// the in-game GUI, the editor, the player controller or the scene; and the
// debug keys.

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/main/crashreporting.h"
#include "tq/main/folders.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"

namespace tq {

namespace {

constexpr int kHotbarSlots = 8;
constexpr int kSoundMenuShow = 63;
constexpr int kSoundMenuHide = 64;
constexpr int kCursorArrow = 0;
constexpr int kCauseGiveUp = 12;
// Editor tools.
// Two teleports closer than this are one.
constexpr double kTeleportGuard = 0.125;

DebugMouseFunction& DebugMouseSeam() {
  static DebugMouseFunction function;
  return function;
}

std::function<double()>& TeleportClockSeam() {
  static std::function<double()> clock;
  return clock;
}

std::function<void()>& SystemCrashSeam() {
  static std::function<void()> function;
  return function;
}

// One teleport clock for the whole run; the first teleport always passes.
struct TeleportGuard {
  bool teleported = false;
  double last = 0.0;
};

TeleportGuard& LastTeleport() {
  static TeleportGuard guard;
  return guard;
}

double TeleportNow() {
  if (TeleportClockSeam()) return TeleportClockSeam()();
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool HasCore() { return gCore != nullptr; }

bool InputLocked() {
  return HasCore() && gCore->isInputLocked();
}

// Left and right modifiers are told apart only by the keyboard itself.
bool KeyHeld(sf::Keyboard::Key key) {
  return HasCore() && gCore->inputManager != nullptr && gCore->inputManager->isKeyDown(static_cast<int>(key));
}

// The mouse's world point for the keys that need the mouse in the window.
bool MouseWorldPoint(sf::Vector2<double>& point) {
  if (HasCore() && gCore->isControllerMode()) return false;
  if (DebugMouseSeam()) return DebugMouseSeam()(point);
  if (!IsMouseInWindow()) return false;
  point = GetMouseWorldPosition();
  return true;
}

// The scene's living player, or null.
bool IsCriticallyWounded(Entity& player) {
  if (!player.has<Effectable>()) return false;
  const auto& statuses = player.get<Effectable>().statuses;
  return std::any_of(statuses.begin(), statuses.end(), [](const Status& status) {
    return status.effect.type == StatusEffectType::CriticallyWounded;
  });
}

void PlayInterfaceSound(int sfx) {
  if (HasCore() && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, 0.0, 0.0, 1.0f);
}

void ToggleHud(bool& shown) {
  shown = !shown;
  PlayInterfaceSound(shown ? kSoundMenuShow : kSoundMenuHide);
}


}  // namespace

void SetDebugMouseForTests(DebugMouseFunction function) { DebugMouseSeam() = std::move(function); }

void SetTeleportClockForTests(std::function<double()> clock) {
  TeleportClockSeam() = std::move(clock);
  LastTeleport() = TeleportGuard();
}

void SetSystemCrashForTests(std::function<void()> function) { SystemCrashSeam() = std::move(function); }

bool RegionScene::routeToMenu(const sf::Event& event) {
  if (mGameMenu == nullptr || !mGameMenu->isShown()) return false;
  if (!mGameMenu->handleEvent(event)) return false;
  // Paused while a page is open, running again once the last one closed.
  const bool shown = mGameMenu->isShown();
  if (shown != mGamePaused) toggleGameMenu(shown);
  return true;
}

bool RegionScene::performInputAction(int action, bool fromQueue) {
  const bool menuOpen = mGameMenu != nullptr && mGameMenu->isShown();
  if (mDebugTextEntry || InputLocked() || menuOpen) return false;

  if (!mInCutscene && mInGameGUI != nullptr) {
    const bool wasOpen = mInGameGUI->mInventoryOpen;
    const EntityID panel = mInGameGUI->getExternalEntityId();
    mInGameGUI->handleMenuAction(action);
    noticeInventoryScreen(wasOpen, panel);
  }

  if (mInCutscene && (action == IA_MENU || action == IA_MENU_CONFIRM || action == IA_JUMP)) {
    if (mCutscene.promptDelay <= 0.0f) advanceStoryText();
    return true;
  }

  const bool panelOpen = mInGameGUI != nullptr && mInGameGUI->mInventoryOpen;
  Entity* player = LivePlayer(mEventState);
  const bool mayAct = player != nullptr && !mInCutscene && !panelOpen;

  const bool hotbar = (action >= IA_HOTBAR_1 && action <= IA_HOTBAR_8) ||
                      (action >= IA_HOTBAR_1_ALT && action <= IA_HOTBAR_8_ALT);
  if (hotbar && mayAct) {
    const int first = action >= IA_HOTBAR_1_ALT ? IA_HOTBAR_1_ALT : IA_HOTBAR_1;
    const int slot = std::clamp(action - first, 0, kHotbarSlots - 1);
    if (slot == mEventState.mSelectedHotbarIndex) return false;
    if (!isPlayerBusy()) {
      EvWieldItem wield;
      wield.entity = player->id;
      wield.itemIndex = slot;
      stream(wield);
      return true;
    }
    if (!fromQueue) {
      std::erase_if(mQueuedActions, [](const QueuedAction& queued) { return queued.kind == 0; });
      mQueuedActions.push_back({0, action, 0});
      if (mInGameGUI != nullptr) mInGameGUI->flashHotbarSlot(slot);
    }
    return false;
  }

  if (action == IA_QUICKBAR_1 && mayAct) {
    if (!isPlayerBusy()) {
      EvTryUseItem use;
      use.entity = player->id;
      use.index = player->has<Inventory>() ? player->get<Inventory>().quickbarSlot : 0;
      stream(use);
      return true;
    }
    if (!fromQueue) {
      std::erase_if(mQueuedActions, [](const QueuedAction& queued) { return queued.kind == 1; });
      mQueuedActions.push_back({1, action, 0});
      if (mInGameGUI != nullptr) mInGameGUI->flashQuickSlot();
    }
    return false;
  }

  if (action == IA_KILL_PLAYER && mayAct && !mEditorOn) {
    const bool freePlay = mGame != nullptr && mGame->properties().seed.mode == GameMode::Freeplay;
    if (!freePlay) {
      if (mGameMenu != nullptr) mGameMenu->openRespawnConfirm(IsCriticallyWounded(*player));
      toggleGameMenu(true);
      return true;
    }
  }

  if (action == IA_TOGGLE_HUD) {
    if (mEditorOn) {
      TQ_LOG(WARN) << "Use Shift+Tab to toggle HUD in edit mode";
    } else {
      ToggleHud(mShowHUD);
    }
    return false;
  }

  if (action == IA_MENU) {
    if (mEditorOn) {
      mEditorOn = false;
      setGamePaused(false);
      refreshPlayerControls();
    } else {
      if (mGameMenu != nullptr) mGameMenu->setCurrentMenu(mGameMenu->mMainMenu);
      toggleGameMenu(true);
    }
    return true;
  }
  return false;
}

void RegionScene::handleKeyPress(const sf::Event& event) {
  if (mDebugTextEntry) {
    handleConsoleKey(event);
    return;
  }
  if (InputLocked()) return;
  if (routeToMenu(event)) return;
  if (event.type != sf::Event::KeyPressed) return;
  if (mDebugMode) {
    handleDebugKey(event);
    return;
  }
  const sf::Event::KeyEvent& key = event.key;
  if (key.code == sf::Keyboard::F1 && !key.shift && !key.control && !key.alt) mShowProfiler = !mShowProfiler;
}

void RegionScene::handleMouseButton(const sf::Event& event) {
  if (mDebugTextEntry) return;
  const bool release = event.type == sf::Event::MouseButtonReleased;
  if (InputLocked() && !release) return;
  if (routeToMenu(event)) return;

  const bool menuOpen = mGameMenu != nullptr && mGameMenu->isShown();
  if (mInCutscene && !menuOpen) {
    const sf::Mouse::Button button = event.mouseButton.button;
    if (release && (button == sf::Mouse::Left || button == sf::Mouse::Right)) advanceStoryText();
    return;
  }
  if (mGamePaused && !mEditorOn) return;
  if (mEditorOn) {
    handleEditorMouse(event);
    return;
  }
  if (!HasCore() || gCore->playerController == nullptr) return;
  // The targets are the last update's: at a few frames a second the pointer
  // may have come onto the door only since, so a press aims anew first.
  if (!release && mActive && mEventState.mAlive && !gCore->isControllerMode()) aimAtPointer();
  gCore->playerController->onMouseButton(event);
}

void RegionScene::toggleEditor(int key) {
  mEditorOn = !mEditorOn;
  refreshPlayerControls();
  if (mEditorOn) {
    if (HasCore()) {
      gCore->cursorKind = kCursorArrow;
      gCore->alternateCursor = false;
    }
    setGamePaused(true);
    // The editor's free camera starts where the player's camera looks.
    if (HasCore() && gCore->camera != nullptr) mFreeCamera = gCore->camera->getCentre();
  } else {
    setGamePaused(false);
  }
  if (key == sf::Keyboard::F4) mEditorTool = ET_REC;
  if (key == sf::Keyboard::F11) mEditorTool = ET_MAP;
}

void RegionScene::removeEntityAt(sf::Vector2<double> point) {
  if (!HasCore() || gCore->entitySystem == nullptr) return;
  EntityPool& pool = gCore->entitySystem->mEntities;
  const std::int32_t count = pool.size();
  EntityID found = InvalidID;
  for (std::int32_t i = 0; i < count && found == InvalidID; ++i) {
    Entity& e = pool.at(i);
    if (!e.valid()) continue;
    const double dx = e.position.x - point.x;
    const double dy = e.position.y - point.y;
    if (std::sqrt(dx * dx + dy * dy) <= 0.25) found = e.id;
  }
  for (std::int32_t i = 0; i < count && found == InvalidID; ++i) {
    Entity& e = pool.at(i);
    if (!e.valid() || !e.has<Physics>()) continue;
    const Physics& physics = e.get<Physics>();
    if (physics.body == nullptr) continue;
    const sf::Rect<double> box = GetPhysicsBounds(physics);
    // Rows grow upward: the box spans top - height .. top.
    if (point.x >= box.left && point.x <= box.left + box.width && point.y <= box.top &&
        point.y >= box.top - box.height) {
      found = e.id;
    }
  }
  if (found == InvalidID) return;
  EvKillEntity kill;
  kill.entity = found;
  kill.killAttachedItem = mEditorOn;
  stream(kill);
  if (mEditorOn && mGamePaused) mEditorWorldStep = 0.1f;
}

void RegionScene::shootTestArrow(sf::Vector2<double> mouse, bool flaming) {
  Entity* player = LivePlayer(mEventState);
  sf::Vector2<double> start = mouse;
  sf::Vector2<double> velocity;
  EntityID shooter = InvalidID;
  if (!mEditorOn && player != nullptr) {
    start = player->position + sf::Vector2<double>(0.0, 1.8);
    velocity = mouse - start;
    shooter = player->id;
  } else {
    const double side = CRand() % 2 == 0 ? 1.0 : -1.0;
    velocity = {side, 1.0 + 0.5 * RandUnit()};
  }
  const double speed = 4 << (CRand() % 4);  // 4, 8, 16 or 32
  velocity *= speed;
  EntityID arrow;
  CreateArrow(arrow, flaming, shooter, start, static_cast<float>(velocity.x), static_cast<float>(velocity.y));
}

bool RegionScene::handleDebugKey(const sf::Event& event) {
  const sf::Event::KeyEvent& key = event.key;
  const bool leftShift = KeyHeld(sf::Keyboard::LShift);
  const bool leftControl = KeyHeld(sf::Keyboard::LControl);
  Renderer* renderer = HasCore() ? gCore->renderer : nullptr;
  sf::Vector2<double> mouse;

  switch (key.code) {
    case sf::Keyboard::F1:
      if (!leftShift) {
        mShowProfiler = !mShowProfiler;
        TQ_LOG(INFO) << "Profiling: " << (mShowProfiler ? 1 : 0);
      } else if (!leftControl) {
        TQ_LOG(INFO) << "Writing renderer frames to " << GetDebugPath();
        if (renderer != nullptr) renderer->requestFrameDump();
      } else {
        TQ_LOG(DEBUG) << "Dumping render cache to " << GetDebugPath();
        if (renderer != nullptr) renderer->dumpTiles();
      }
      return true;

    case sf::Keyboard::F2:
      mShowSystemMessages = !mShowSystemMessages;
      TQ_LOG(DEBUG) << (mShowSystemMessages ? "ShowSystemMessages" : "HideSystemMessages");
      return true;

    case sf::Keyboard::F3:
      TQ_LOG(DEBUG) << "Toggling player invulnerability.";
      if (HasCore() && gCore->healthSystem != nullptr) {
        bool& invulnerable = gCore->healthSystem->mPlayerInvulnerable;
        invulnerable = !invulnerable;
        TQ_LOG(DEBUG) << (invulnerable ? "Can't kill player." : "Can now kill player.");
      }
      return true;

    case sf::Keyboard::F4:
    case sf::Keyboard::F6:
    case sf::Keyboard::F11:
      toggleEditor(key.code);
      return true;

    case sf::Keyboard::F5:
      if (Entity* player = LivePlayer(mEventState); player != nullptr && gCore->humanoidController != nullptr) {
        // The humanoid controller has no emote of its own; Left Shift gives none.
        if (!leftShift) {
          if (leftControl) {
            gCore->humanoidController->squash(player->id);
          } else {
            gCore->humanoidController->widen(player->id, 1.0f);
          }
        }
      }
      return true;

    case sf::Keyboard::F7:
      if (HasCore() && gCore->mobSpawner != nullptr) {
        bool& enabled = gCore->mobSpawner->mSpawningEnabled;
        enabled = !enabled;
        TQ_LOG(INFO) << "Spawn Enabled: " << (enabled ? "true" : "false");
      }
      return true;

    case sf::Keyboard::F8:
      mDebugStress = !mDebugStress;
      mStressTestClock.restart();
      TQ_LOG(DEBUG) << "Toggling physics stress test!";
      return true;

    case sf::Keyboard::F10:
      startCutscene(CK_MOON_MACHINE);
      return true;

    case sf::Keyboard::C:
      mCameraFollow = !mCameraFollow;
      return true;

    case sf::Keyboard::F:
      if (mEditorOn) switchPaintLayer(true);
      return true;

    case sf::Keyboard::H:
      if (!mEditorOn) return true;
      if (mEditorTool == ET_BLOCKS) {
        mEditorFlipHorizontal = !mEditorFlipHorizontal;
        if (mBrushBlockInfo != nullptr && mBrushBlockInfo->isFlippableHorizontally) mBrushBlock.toggleFlipH();
      } else if (mEditorTool == ET_OBJECTS) {
        mFlipObject = !mFlipObject;
      } else if (mEditorTool == ET_TEMPLATES) {
        mFlipTemplate = !mFlipTemplate;
      }
      return true;

    case sf::Keyboard::V:
      if (mEditorOn && mEditorTool == ET_BLOCKS) {
        mEditorFlipVertical = !mEditorFlipVertical;
        if (mBrushBlockInfo != nullptr && mBrushBlockInfo->isFlippableVertically) mBrushBlock.toggleFlipV();
      }
      return true;

    case sf::Keyboard::L:
      if (Entity* player = LivePlayer(mEventState)) {
        EvDamageEntity damage;
        damage.entity = player->id;
        damage.amount = 6.0f;
        damage.damageCause = static_cast<DamageCause>(kCauseGiveUp);
        stream(damage);
      }
      return true;

    case sf::Keyboard::P:
      if (HasCore() && gCore->graphicsSettings.enableParticles && gCore->physicsSystem != nullptr) {
        if (Entity* player = LivePlayer(mEventState)) {
          const float speed = static_cast<float>(15.0 + 15.0 * RandUnit());
          gCore->physicsSystem->spawnParticles(speed, 32, sf::Color(20, 245, 20, 255), false, player->position.x,
                                               player->position.y + 2.5, 0.125f, 0.125f);
        }
      }
      return true;

    case sf::Keyboard::T: {
      Entity* player = LivePlayer(mEventState);
      if (player == nullptr || !MouseWorldPoint(mouse)) return true;
      TeleportGuard& guard = LastTeleport();
      const double now = TeleportNow();
      if (guard.teleported && now - guard.last <= kTeleportGuard) return true;
      guard.teleported = true;
      guard.last = now;
      player->position = mouse;
      SetEntityPosition(player->id, mouse.x, mouse.y, true);
      if (mCameraFollow) mCameraController.snapToTarget();
      return true;
    }

    case sf::Keyboard::Z:
      if (key.control) {
        mZoomLevel = std::clamp(mZoomLevel + (key.shift ? -1 : 1), -8, 100);
        if (HasCore() && gCore->settings != nullptr) gCore->settings->set(settings::kZoom.name, mZoomLevel);
        if (HasCore()) gCore->refreshPixelScale();
        resetCamera();
      }
      return true;

    case sf::Keyboard::Tab:
      if (key.shift) {
        ToggleHud(mShowHUD);
      } else if (MouseWorldPoint(mouse)) {
        openConsole();
      }
      return true;

    case sf::Keyboard::Slash:
      if (MouseWorldPoint(mouse)) shootTestArrow(mouse, leftShift);
      return true;

    case sf::Keyboard::Backspace:
    case sf::Keyboard::Delete:
      if (MouseWorldPoint(mouse)) removeEntityAt(mouse);
      return true;

    case sf::Keyboard::End:
      if (leftShift && leftControl) {
        TQ_LOG(WARN) << "Forcing a system crash...";
        if (SystemCrashSeam()) {
          SystemCrashSeam()();
        } else {
          ForceCrashReport();
        }
      } else if (KeyHeld(sf::Keyboard::RShift) && KeyHeld(sf::Keyboard::RControl)) {
        TQ_LOG(WARN) << "Forcing a game state crash...";
        TQ_LOG(G_FATAL) << "Something went wrong!";
      }
      return true;

    case sf::Keyboard::Add:
    case sf::Keyboard::Subtract:
    case sf::Keyboard::Multiply:
      if (key.code == sf::Keyboard::Add) {
        mTimeScale += 0.02;
      } else if (key.code == sf::Keyboard::Subtract) {
        mTimeScale = std::max(0.0, mTimeScale - 0.02);
      } else {
        mTimeScale = mTimeScale == 1.0 ? 0.05 : 1.0;
      }
      TQ_LOG(DEBUG) << "Time Multiplier: " << mTimeScale;
      return true;

    default:
      return false;
  }
}

}  // namespace tq
