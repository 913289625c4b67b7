// The UI layer besides the in-game GUI: hover descriptions, world markers,
// the block cursor and aim marker, the hint row, the cursor kind and the
// debug overlays.

#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Window/Mouse.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPlaceFlashSeconds = 0.2f;
constexpr float kPopSeconds = 0.2f;
// The tint of the mark on a cell where the held thing cannot go.
const sf::Color kRefusedCellColour(255, 70, 60, 160);

// Intro, death, ending, game over and the moon machine hide the markers.
bool HidesMarkers(int cutsceneKind) {
  return cutsceneKind == CK_INTRO || cutsceneKind == CK_DEATH || cutsceneKind == CK_ENDING ||
         cutsceneKind == CK_GAME_OVER || cutsceneKind == CK_MOON_MACHINE;
}

bool ImGuiFrameRunning() {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  return context != nullptr && context->WithinFrameScope;
}


int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

double Length(sf::Vector2<double> v) { return std::hypot(v.x, v.y); }

// The pop of a marker whose alpha rose: 0.2 s of a swell; the timer runs on
// only while the marker is drawn.
float PopFactor(float& popTime, float dt) {
  if (popTime < 0.0f) return 1.0f;
  const float factor = static_cast<float>(1.0 + 0.3 * std::sin(kPi * popTime / kPopSeconds));
  popTime += dt;
  if (popTime >= kPopSeconds) popTime = -1.0f;
  return factor;
}

float Pulse(float& clock, float dt, double amplitude) {
  const float factor = static_cast<float>(1.0 + amplitude * std::sin(2.0 * kPi * clock));
  clock += dt;
  return factor;
}

// A sprite part as the descriptions' icons are written: styled, starred,
// style 6, a blank badge and a blank after it.
std::string IconMarkup(const std::string& sprite) {
  gui::RichString icon;
  icon.appendSprite(sprite, "icon", true, 1);
  return "@<*6" + icon.toMarkup() + "@>";
}

std::string ItemName(ResourceID item) {
  const ItemInfo* info = FindItemInfo(item);
  return info != nullptr ? info->name : std::string();
}

// The key a lock asks for: the first of the object's keys (a door and an
// obelisk take one).
ResourceID FirstKey(const Interactive& lock) { return lock.keys.empty() ? ResourceID() : lock.keys[0]; }

}  // namespace

std::string FluidName(int fluidType) {
  switch (fluidType) {
    case 1: return "Swamp";
    case 2: return "Lava";
    case 4: return "Mud";
    default: return "Water";
  }
}

bool IsMarkerVisible(sf::Vector2<double> position) {
  const Renderer* renderer = gCore != nullptr ? gCore->renderer : nullptr;
  if (renderer == nullptr) return false;
  const double x = std::floor(position.x);
  for (int dy = -1; dy <= 1; ++dy) {
    const double y = std::floor(position.y) + dy;
    if (x < 0.0 || y < 0.0) continue;
    const auto cx = static_cast<std::uint32_t>(x);
    const auto cy = static_cast<std::uint32_t>(y);
    if (renderer->isInView(cx, cy) && !renderer->isFogged(cx, cy)) return true;
  }
  return false;
}

// ---- Hover descriptions ----

void RegionScene::updateHoverText() {
  mHoverText.clear();
  mHoverText2.clear();
  bool moved = false;
  const bool controller = gCore->isControllerMode();
  const bool lockReset = controller && mEventState.mAimLock.resetRequested;
  const bool overGui = mInGameGUI != nullptr && mInGameGUI->mHotbarHovered;
  const bool hover = mHoverEntity != InvalidID;

  if (!(overGui && mEditorOn && ImGuiWantsMouse())) {
    if (hover && !lockReset) {
      const std::string text = describeEntity(mHoverEntity);
      if (!text.empty()) {
        mHoverText = text;
        const sf::Vector2<double> at = gCore->entitySystem->getEntity(mHoverEntity).position;
        if (at != mHoverAnchor) {
          mHoverAnchor = at;
          moved = true;
        }
      }
      if (mHoverSecondary != InvalidID) mHoverText2 = describeEntity(mHoverSecondary);
    }
    if (mHoverText.empty() && (!hover || mHoverPrefersBlock) && !lockReset) {
      if (!mTargetBackground && mTargetCellSet) {
        mHoverText = mTargetInfoForeground;
        moved = mTargetInfoChanged;
      } else if (mTargetBackground && mTargetHasBlock) {
        mHoverText = mTargetInfoBackground;
        moved = mTargetInfoChanged;
      }
    }
    if (!controller && IsMouseInWindow() && gCore->fluidManager != nullptr) {
      const sf::Vector2<double> mouse = GetMouseWorldPosition();
      const FluidCell& cell = gCore->fluidManager->getCell(static_cast<int>(std::floor(mouse.x)),
                                                           static_cast<int>(std::floor(mouse.y)));
      if (cell.amount > 0 && mHoverText.empty()) mHoverText = IconMarkup("sprite/gui/b_fluid") + FluidName(cell.type);
    }
  }
  mHoverTextMoved = moved;

  if (mInGameGUI == nullptr) return;
  const bool menu = mGameMenu != nullptr && mGameMenu->isShown();
  if (mHoverSuppressTime > 0.0f || menu || mInGameGUI->mInventoryOpen) {
    mInGameGUI->setHoverText("", false);
    mInGameGUI->setHoverSubText("");
  } else {
    mInGameGUI->setHoverText(mHoverText, moved);
    mInGameGUI->setHoverSubText(mHoverText2);
  }
}

std::string RegionScene::describeEntity(EntityID id) {
  if (FindLiveEntity(id) == nullptr) return {};
  Entity& e = gCore->entitySystem->getEntity(id);
  const std::string name = TitleCase(e.name.c_str());
  const bool help = mInGameGUI != nullptr && mInGameGUI->mTooltipHintMode;
  gui::RichString s;
  auto helpLine = [&](const std::string& text) {
    if (!help) return;
    s.newLine();
    s.appendHint(text, false);
  };
  auto icon = [&](const std::string& sprite) { s.appendSprite(sprite, "icon", true); };

  if (e.has<Item>()) {
    const Item& item = e.get<Item>();
    if (item.itemBaseType == 1) {
      const ItemInfo* info = FindItemInfo(item.itemInfoId);
      if (info != nullptr && !info->spriteName.empty()) icon(info->spriteName);
    } else {
      s.appendBlockIcon(item.blockType, !item.isWall);
    }
  }

  const int kind = e.has<Interactive>() ? e.get<Interactive>().kind : -1;
  switch (static_cast<WOType>(kind)) {
    case WOType::IDoor: {
      const Interactive& door = e.get<Interactive>();
      if (door.toRegion == -1) return {};
      icon("sprite/gui/d_checkpoint");
      s.appendText(name);
      if (door.locked) {
        s.appendSpace();
        s.appendSprite("sprite/gui/m_key", "icon", false);
        s.newLine();
        const ResourceID key = FirstKey(door);
        if (const ItemInfo* info = FindItemInfo(key); info != nullptr && !info->spriteName.empty()) {
          icon(info->spriteName);
        }
        s.appendText("Requires " + ItemName(key));
        helpLine("The key is in this area.");
      }
      s.newLine();
      icon("sprite/gui/d_travel");
      const Region* destination = mGame != nullptr ? mGame->region(door.toRegion) : nullptr;
      std::string where = "Unknown";
      if (destination != nullptr && destination->discovered) {
        where = destination->name.size() > 25 ? destination->name.substr(0, 22) + "..." : destination->name;
      }
      s.appendText(where);
      break;
    }
    case WOType::Checkpoint:
    case WOType::CheckpointTemporary: {
      const Interactive& obelisk = e.get<Interactive>();
      icon("sprite/gui/d_checkpoint");
      s.appendText(kind == static_cast<int>(WOType::Checkpoint) ? "Obelisk" : "Floating Obelisk");
      if (obelisk.locked) {
        s.newLine();
        s.appendText("Requires " + ItemName(FirstKey(obelisk)));
      }
      helpLine("Use to quick-travel.");
      break;
    }
    case WOType::MoonMachine:
      icon("sprite/gui/d_moon_machine");
      s.appendText(name);
      helpLine("Requires items.");
      break;
    case WOType::Crafter:
      if (e.has<Mob>()) {
        icon("sprite/gui/d_talk");
        s.appendText(name);
        helpLine("Can trade or craft items.");
      } else {
        s.appendText(name);
        helpLine("Use to craft items.");
      }
      break;
    case WOType::Chest:
      s.appendText(name);
      helpLine("Use to store items.");
      break;
    case WOType::Talk:
      icon("sprite/gui/d_talk");
      s.appendText(name);
      break;
    default: {
      s.appendText(name);
      // A mob without a description of its own is named after it (the
      // table's description defaults to the name): no second line then.
      const MobInfo* info = e.has<Mob>() ? e.get<Mob>().mobInfo : nullptr;
      if (info != nullptr && !info->description.empty() && TitleCase(info->description) != name) {
        s.newLine();
        s.appendText(info->description);
      }
      break;
    }
  }
  return s.toMarkup();
}

// ---- World markers ----

sf::Sprite RegionScene::aimMarkerSprite(int attachKind, const AttachSpot& spot) const {
  if (attachKind == 2) {
    if (spot.dy == -1) return mMarkerSprites[kDirectionMarker1];
    if (spot.dy == 1) return mMarkerSprites[kDirectionMarker2];
    return mMarkerSprites[spot.dx == -1 ? kDirectionMarker3 : kDirectionMarker4];
  }
  return mMarkerSprites[attachKind == 5 ? kAimMarkerKind5 : kAimMarkerGeneral];
}

bool RegionScene::blockCursorSprite(int x, int y, bool large, sf::Sprite& out) const {
  if (mPlaceFlashTime < kPlaceFlashSeconds && mPlaceFlashCell == sf::Vector2i(x, y)) return false;
  if (gCore->camera == nullptr) return false;
  const Camera& camera = *gCore->camera;
  out = mMarkerSprites[large ? kBlockCursorLarge : kBlockCursorSmall];
  const sf::Vector2i at = camera.worldToScreen({x + 0.5, y + 0.5});
  out.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  out.setScale(camera.getZoom(), camera.getZoom());
  // Drawn straight onto the window the cursor needs less alpha.
  out.setColor(sf::Color(255, 255, 255, gCore->renderLayerTexture != nullptr ? 64 : 128));
  return true;
}

void RegionScene::drawBlockCursor(RenderContext& context, int x, int y, bool large) {
  sf::Sprite cursor;
  if (blockCursorSprite(x, y, large, cursor)) context.draw(cursor, sf::RenderStates::Default);
}

void RegionScene::startPlaceFlash(int x, int y) {
  mPlaceFlashCell = {x, y};
  mPlaceFlashTime = 0.0f;
}

// The hit flash is the placement flash over the hit cell.
void RegionScene::flashHitBlock(int x, int y) { startPlaceFlash(x, y); }

// The cells the player's swings queued work for are the queued actions.
void RegionScene::refreshTargetMarks(bool force) { updateQueuedActions(force); }

void RegionScene::collectWorldMarkers(float dt) {
  mMarkerDraws.clear();
  if (!mShowHUD || (mInCutscene && HidesMarkers(mCutsceneKind)) || isModalOpen()) return;
  if (gCore->camera == nullptr || gCore->entitySystem == nullptr) return;
  const Camera& camera = *gCore->camera;
  EntitySystem& entities = *gCore->entitySystem;

  const float zoom = camera.getZoom();
  const float guiScale = gCore->guiSettings != nullptr ? gCore->guiSettings->getScale() : 1.0f;
  const float factor = zoom <= 3.0f ? 0.33f : (zoom <= 4.0f ? 0.66f : 1.0f);
  const float scale = std::max(guiScale * factor, 2.0f);

  if (mInGameGUI != nullptr && !mInCutscene) {
    const double hours = std::fmod(mWorldClock / 3600.0, 24.0);
    const double minutes = std::fmod(mWorldClock / 60.0, 60.0);
    for (gui::InGameGUI::Gadget& widget : mInGameGUI->mGadgets) {
      if (widget.type != gui::GadgetType::Clock) continue;
      widget.hourAngle = static_cast<float>((hours / 24.0 - 0.5) * 360.0);
      widget.minuteAngle = static_cast<float>(minutes / 60.0 * 360.0);
    }
  }

  sf::Vector2<double> reference = camera.getCentre();
  if (mEventState.mAlive && FindLiveEntity(mEventState.mPlayerEntity) != nullptr) {
    reference = entities.getEntity(mEventState.mPlayerEntity).position + sf::Vector2<double>(0.0, 1.5);
  }

  auto place = [&](const sf::Sprite& sprite, sf::Vector2<double> world, float size, sf::Uint8 alpha) {
    sf::Sprite drawn = sprite;
    const sf::Vector2i at = camera.worldToScreen(world);
    drawn.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    drawn.setScale(size, size);
    sf::Color colour = drawn.getColor();
    colour.a = alpha;
    drawn.setColor(colour);
    mMarkerDraws.push_back(drawn);
  };
  // Markers close together move apart sideways, a block per neighbour.
  std::vector<sf::Vector2<double>> placed;
  auto spread = [&placed](sf::Vector2<double> p) {
    for (const sf::Vector2<double>& q : placed) {
      if (Length(p - q) < 1.0) p.x += Sign(p.x - q.x);
    }
    return p;
  };

  if (mShowInteractionIcons) {
    for (Interactive& icon : entities.getComponentArray<Interactive>()) {
      if (!icon.hasIcon || FindLiveEntity(icon.entityId) == nullptr) continue;
      Entity& e = entities.getEntity(icon.entityId);
      if (e.has<AIControl>() && !e.get<AIControl>().friendly) continue;
      if (!IsMarkerVisible(e.position + sf::Vector2<double>(0.0, 1.0))) continue;
      if (gCore->renderer != nullptr && gCore->renderer->hasTextPopup(e.id)) continue;
      sf::Vector2<double> p = spread(e.position + icon.iconOffset);
      if (icon.iconVisible) p.y += std::sin(4.0 * icon.iconTime) * 0.1;
      const double distance = Length(p - reference);
      const float alpha = distance < 12.0 ? 255.0f : (distance < 13.0 ? 64.0f : 0.0f);
      if (alpha > icon.iconAlpha) icon.iconPopTime = 0.0f;
      icon.iconAlpha = alpha;
      if (alpha <= 0.0f) continue;
      const float size = scale * PopFactor(icon.iconPopTime, dt);
      icon.iconTime += dt;
      placed.push_back(p);
      place(icon.sprite, p, size, static_cast<sf::Uint8>(alpha));
    }
  }

  if (mInGameGUI != nullptr) {
    std::vector<std::pair<float, float>> directions;
    for (Interactive& object : entities.getComponentArray<Interactive>()) {
      const bool shown = object.kind == static_cast<int>(WOType::IDoor) ||
                         (object.kind == static_cast<int>(WOType::Checkpoint) && object.activated) ||
                         object.kind == static_cast<int>(WOType::CheckpointTemporary);
      if (!shown || FindLiveEntity(object.entityId) == nullptr) continue;
      const sf::Vector2<double> d =
          GetBodyOrEntityPosition(entities.getEntity(object.entityId)) + sf::Vector2<double>(0.0, 1.5) - reference;
      directions.emplace_back(static_cast<float>(90.0 - std::atan2(d.y, d.x) * 180.0 / kPi),
                              static_cast<float>(Length(d)));
    }
    std::sort(directions.begin(), directions.end());
    for (gui::InGameGUI::Gadget& widget : mInGameGUI->mGadgets) {
      if (widget.type == gui::GadgetType::Compass) widget.needles = directions;
    }
  }

  for (Mob& mob : entities.getComponentArray<Mob>()) {
    if (!mob.hasSpecialIcon || FindLiveEntity(mob.entityId) == nullptr) continue;
    Entity& e = entities.getEntity(mob.entityId);
    if (e.has<WorldObject>() &&
        (!e.get<WorldObject>().enabled || (e.has<Renderable>() && !e.get<Renderable>().enabled))) {
      continue;
    }
    if (!IsMarkerVisible(e.position + sf::Vector2<double>(0.0, 1.0))) continue;
    sf::Vector2<double> p = spread(e.position + mob.specialIconOffset);
    if (mob.specialIconBob) p.y += std::sin(4.0 * mob.specialIconTime) * 0.1;
    if (255.0f > mob.specialIconAlpha) mob.specialIconPopTime = 0.0f;
    mob.specialIconAlpha = 255.0f;
    const float size = scale * PopFactor(mob.specialIconPopTime, dt);
    mob.specialIconTime += dt;
    placed.push_back(p);
    place(mob.specialIcon, p, size, 255);
  }

  const bool inventoryOpen = mInGameGUI != nullptr && mInGameGUI->mInventoryOpen;
  if (mEditorOn || inventoryOpen || mInCutscene) return;

  AimLock& lock = mEventState.mAimLock;
  const bool controller = gCore->isControllerMode();
  auto cellCentre = [](sf::Vector2i cell) { return sf::Vector2<double>(cell.x + 0.5, cell.y + 0.5); };
  const bool hover = mHoverEntity != InvalidID;

  if (controller) {
    for (const Interactable& record : mInteractables) {
      if (record.entity == mNearestInteractable) {
        const float size = scale * Pulse(mNearestInteractableTime, dt, 0.04);
        place(mMarkerSprites[kSelectionMarker], record.point, size, record.usable ? 255 : 128);
      } else {
        place(mMarkerSprites[kTargetMarker], record.point, scale, 64);
      }
    }
    if (!lock.resetRequested) {
      switch (lock.state) {
        case 2:
          if (mTargetCellSet && mTargetHasBlock) {
            place(mMarkerSprites[mTargetIsCover ? kBlockTargetLarge : kBlockTargetSmall], cellCentre(mTargetCell),
                  scale * Pulse(lock.markerPulseTime, dt, 0.04), 255);
          }
          break;
        case 3:
        case 4: {
          sf::Vector2<double> at = lock.lockPoint;
          if (lock.entityLocked) {
            for (const Interactable& record : mInteractables) {
              if (record.entity != lock.entity) continue;
              at = record.point;
              lock.markerPulseTime = mNearestInteractableTime;
              break;
            }
          }
          place(mMarkerSprites[lock.state == 3 ? kAimPoint3 : kAimPoint4], at,
                scale * Pulse(lock.markerPulseTime, dt, 0.04), 255);
          break;
        }
        case 6:
          if (mTargetCellSet && mTargetPlaceable) {
            place(mMarkerSprites[kBlockTargetSmall], cellCentre(mTargetCell),
                  scale * Pulse(lock.markerPulseTime, dt, 0.04), 255);
          }
          break;
        default: break;
      }
    }
  } else {
    const bool overBlock = !hover || (!mHoverInteractive && (mHoverPrefersBlock || mHoverInteractiveKind3));
    if (mTargetCellSet && mTargetInReach && mTargetPlaceable && overBlock && !mPlaceRefused) {
      place(mMarkerSprites[kBlockTargetSmall], cellCentre(mTargetCell), scale * Pulse(lock.markerPulseTime, dt, 0.04),
            128);
    }
    // A cell a placing rule refuses: the small target, red and still, so
    // that a press there that does nothing is seen to do nothing.
    if (mPlaceRefused && overBlock) {
      place(mMarkerSprites[kBlockTargetSmall], cellCentre(mPlaceRefusedCell), scale, 160);
      mMarkerDraws.back().setColor(kRefusedCellColour);
    }
    sf::Sprite cursor;
    if (mTargetCellSet && mTargetInReach && mTargetHasBlock && !mHoverInteractiveKind3 &&
        (!hover || hoverYieldsToBlock()) && blockCursorSprite(mTargetCell.x, mTargetCell.y, mTargetIsCover, cursor)) {
      mMarkerDraws.push_back(cursor);
    }
  }

  if (mAttachTargetSet && !(controller && lock.resetRequested)) {
    int attachKind = 2;
    if (FindLiveEntity(mEventState.mPlayerEntity) != nullptr) {
      Entity& player = entities.getEntity(mEventState.mPlayerEntity);
      const ItemInfo* info = player.has<Humanoid>() ? player.get<Humanoid>().itemInfo : nullptr;
      if (info != nullptr && info->type == ItemType::Attachable) {
        if (const WOInfo* object = FindWOInfo(info->wo)) attachKind = static_cast<int>(object->attachment);
      }
    }
    const double amplitude = attachKind == 5 ? 0.01 : 0.04;
    place(aimMarkerSprite(attachKind, mAttachTarget), cellCentre({mAttachTarget.x, mAttachTarget.y}),
          scale * Pulse(lock.markerPulseTime, dt, amplitude), controller ? 255 : 128);
  }
}

void RegionScene::drawWorldMarkers(float seconds, RenderContext& context) {
  const float dt = gCore->renderer != nullptr && gCore->renderer->mPaused ? 0.0f : seconds;
  if (mEditorOn) drawEditorOverlay(context);
  collectWorldMarkers(dt);
  for (const sf::Sprite& marker : mMarkerDraws) context.draw(marker, sf::RenderStates::Default);
  drawHud(context);
}

// ---- HUD ----

void RegionScene::buildHintBar(gui::HintBar& bar) {
  if (gCore->isControllerMode()) {
    if (mLockHintKind >= 1 && mLockHintKind <= 4) bar.addButtonHint(gui::HintButton::B, "Cancel Lock");
    return;
  }
  if (mInGameGUI == nullptr || !mInGameGUI->mTooltipHintMode) return;
  if (FindLiveEntity(mEventState.mPlayerEntity) == nullptr) return;
  Entity& player = gCore->entitySystem->getEntity(mEventState.mPlayerEntity);
  if (!player.has<Humanoid>()) return;
  const Humanoid& humanoid = player.get<Humanoid>();
  const int left = sf::Mouse::Left;
  const int right = sf::Mouse::Right;
  if (humanoid.wielding) {
    TQ_CHECK(humanoid.itemInfo != nullptr);
    if (humanoid.itemInfo != nullptr) {
      switch (humanoid.itemInfo->type) {
        case ItemType::Ranged: bar.addMouseHint("Fire", left, ""); break;
        case ItemType::Staff:
        case ItemType::Wand: bar.addMouseHint("Use Item", left, ""); break;
        case ItemType::Attachable:
          bar.addMouseHint("Attack", left, "");
          if (!mInteractHint && mPlaceOffered) bar.addMouseHint("Place", right, "");
          break;
        case ItemType::Usable:
          bar.addMouseHint("Attack", left, "");
          if (!mInteractHint) bar.addMouseHint("Use Item", right, "");
          break;
        default: bar.addMouseHint("Attack", left, ""); break;
      }
    }
  } else if (humanoid.holdingBlock || humanoid.holdingWallBlock) {
    bar.addMouseHint("Attack", left, "");
    if (!mInteractHint && mPlaceOffered) bar.addMouseHint("Place", right, "");
  }
  // Only what the press would use is offered: a dimmed cursor takes the
  // press and does nothing, so it gets neither "Interact" nor "Place".
  if (mInteractHint && mInteractActs) bar.addMouseHint("Interact", right, "");
}

void RegionScene::drawMobPanel() {
  // The panel waits 3 s from the first HUD of the run, so start-up stays quiet.
  static sf::Clock clock;
  if (!mShowMobPanel || !mShowMobPanelLog || clock.getElapsedTime().asSeconds() <= 3.0f) return;
  if (!ImGuiFrameRunning() || gCore->mobSpawner == nullptr) return;
  MobSpawner& spawner = *gCore->mobSpawner;
  ImGui::Begin("Mob Spawner");
  ImGui::TextUnformatted("-- Mob Banks --");
  for (int c = 1; c <= 5; ++c) {
    const SpawnCategory category = static_cast<SpawnCategory>(c);
    const SpawnBudget& bank = spawner.getBudget(category);
    ImGui::Text("%8s: %4.2f/%4.2f (spent = %4.2f)", SpawnCategoryToString(category).c_str(),
                static_cast<double>(bank.live), static_cast<double>(bank.available), static_cast<double>(bank.spent));
  }
  ImGui::TextUnformatted("-- Spawn Log --");
  for (const std::string& line : spawner.getSpawnLog()) {
    if (!line.empty() && line[0] == '-') {
      ImGui::TextDisabled("%s", line.c_str());
    } else {
      ImGui::TextUnformatted(line.c_str());
    }
  }
  ImGui::End();
}

void RegionScene::drawHud(RenderContext& context) {
  TQ_CHECK(context.getViewMode() == ViewMode::Screen);
  const bool menu = mGameMenu != nullptr && mGameMenu->isShown();
  const bool irisOnly = !mInCutscene || mCutsceneKind == CK_IRIS_OUT || mCutsceneKind == CK_IRIS_IN;
  const bool player = mEventState.mAlive && FindLiveEntity(mEventState.mPlayerEntity) != nullptr;
  const bool hud = mShowHUD && !mEditorOn && irisOnly && player && !menu && mInGameGUI != nullptr;
  // The control hints go under everything else: a tooltip or a sign's text
  // near the window's edge is read over the hint box, not hidden by it.
  if (hud && !mInGameGUI->mInventoryOpen) {
    gui::HintBar bar;
    buildHintBar(bar);
    bar.draw(context);
  }
  if (mShowHUD && gCore->renderer != nullptr) gCore->renderer->drawUI(context);
  if (hud) mInGameGUI->draw(context);
  if (mShowHUD && mInCutscene) {
    drawCutscene(context, 1);
    drawCutsceneHints(context);
  }
  if (mShowHUD) drawMobPanel();
  // The windows need the frame the application opens for the editor.
  if (mShowHUD && mEditorOn && ImGuiFrameRunning()) drawEditorWindow();
  if (mEditorCloseRequest) {
    if (ImGuiFrameRunning()) ImGui::EndFrame();
    return;
  }
  if (mShowHUD && mEditorOn) drawTooltip();
  updateCursor();
  drawDebugLabels(context);
}

// ---- Cursor ----

void RegionScene::updateCursor() {
  auto set = [](int kind, bool dim) {
    gCore->cursorKind = kind;
    gCore->alternateCursor = dim;
  };
  const bool menu = mGameMenu != nullptr && mGameMenu->isShown();
  const bool inventoryOpen = mInGameGUI != nullptr && mInGameGUI->mInventoryOpen;
  if (!mShowHUD && !menu) {
    set(CURSOR_NONE, false);
    return;
  }
  if (mEditorOn || menu || inventoryOpen || mInCutscene) {
    set(CURSOR_ARROW, false);
    return;
  }

  mInteractHint = false;
  mInteractActs = false;
  const bool controller = gCore->isControllerMode();
  int kind = CURSOR_ARROW;
  bool dim = false;
  bool peek = true;
  if (!mEventState.mAlive) {
    peek = false;
  } else if (mInGameGUI == nullptr || !mInGameGUI->mHotbarHovered) {
    const bool weapon = IsHumanoidWieldingWeapon(mEventState.mPlayerEntity);
    const bool hover = mHoverEntity != InvalidID;
    const bool blockWins = mTargetCellSet && !mTargetBackground && !mTargetPlaceable && hoverYieldsToBlock();
    bool chosen = false;
    if (hover && mHoverInteractive && !blockWins) {
      Entity& e = gCore->entitySystem->getEntity(mHoverEntity);
      const bool door = e.has<Interactive>() && e.get<Interactive>().kind == static_cast<int>(WOType::IDoor);
      kind = CURSOR_INTERACT;
      // A door still opens in mid-jump; other things wait for the ground.
      dim = !mHoverInReach || (isPlayerAirborne() && !door);
      mInteractHint = true;
      mInteractActs = !dim;
      if (e.has<AIControl>() && e.get<AIControl>().friendly) {
        kind = CURSOR_TALK;
      } else if (door) {
        kind = e.get<Interactive>().locked ? CURSOR_LOCKED_DOOR : CURSOR_DOOR;
      }
      chosen = true;
    } else if (hover) {
      if (mHoverSecondary != InvalidID) {
        kind = CURSOR_INTERACT;
        dim = !mHoverSecondaryInReach;
        mInteractHint = true;
        // The cursor keeps its look in mid-jump, but the press waits for the
        // ground as it does for the hovered entity.
        Entity* second = FindLiveEntity(mHoverSecondary);
        const bool door = second != nullptr && second->has<Interactive>() &&
                          second->get<Interactive>().kind == static_cast<int>(WOType::IDoor);
        mInteractActs = !dim && (door || !isPlayerAirborne());
        chosen = true;
      } else if (!weapon) {
        kind = CURSOR_UNREACHABLE;
        chosen = true;
      }
    }
    if (!chosen) kind = weapon ? CURSOR_ATTACK : (mTargetCellSet ? CURSOR_BLOCK : CURSOR_ARROW);
  }

  if (peek && !controller && mPeekActive && !mCameraController.isAimLookAheadOn()) {
    if (mPeekDirection > 0.0) {
      kind = CURSOR_PEEK_UP;
      dim = false;
    } else if (mPeekDirection < 0.0) {
      kind = CURSOR_PEEK_DOWN;
      dim = false;
    }
  }
  const int state = mEventState.mAimLock.state;
  if (controller && (kind == CURSOR_ARROW || kind == CURSOR_UNREACHABLE || kind == CURSOR_BLOCK) && state >= 1 &&
      state <= 6) {
    kind = CURSOR_AIM;
    dim = false;
  }
  set(kind, dim);
}

// ---- Debug overlays ----

void RegionScene::drawTooltip() {
  const bool menu = mGameMenu != nullptr && mGameMenu->isShown();
  if (menu || mTooltipText.empty() || mTooltipText[0] == ' ' || !ImGuiFrameRunning()) return;
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_Tooltip;
  const std::string text = mTooltipText.substr(0, mTooltipText.find('@'));
  ImGui::Begin("##Tooltip", nullptr, flags);
  ImGui::Text("%s", text.c_str());
  ImGui::End();
}

void RegionScene::drawDebugLabels(RenderContext& context) {
  if (!mShowHUD) return;
  gui::ContextCanvas canvas(context);
  auto label = [](const std::string& text, sf::Color colour) {
    gui::RichLabel l;
    l.mMarkup = text;
    l.mScale = 2.0f;
    l.mTextColour = colour;
    return l;
  };

  if (mShowMouseCell && !gCore->isControllerMode() && IsMouseInWindow()) {
    const sf::Vector2<double> world = GetMouseWorldPosition();
    const int cx = static_cast<int>(std::floor(world.x)) - 256;
    const int cy = static_cast<int>(std::floor(world.y)) - 256;
    gui::RichLabel cell = label(std::to_string(cx) + "," + std::to_string(cy), sf::Color::White);
    const sf::Vector2f at(static_cast<float>(gCore->mousePosition.first + 10),
                          static_cast<float>(gCore->mousePosition.second));
    cell.draw(canvas, at, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
  }

  if (!mDebugTextEntry || !mDebugMode) return;
  if (mConsoleNames.empty()) buildConsoleNames();
  gui::RichLabel typed = label("spawn: " + mConsoleText, sf::Color::White);
  const bool hasSuggestion = mConsoleSelection >= 0 && mConsoleSelection < static_cast<int>(mConsoleMatches.size()) &&
                             mConsoleMatches[static_cast<std::size_t>(mConsoleSelection)] >= 0 &&
                             mConsoleMatches[static_cast<std::size_t>(mConsoleSelection)] <
                                 static_cast<int>(mConsoleNames.size());
  gui::RichLabel suggestion;
  if (hasSuggestion) {
    const int index = mConsoleMatches[static_cast<std::size_t>(mConsoleSelection)];
    suggestion = label("spawn: " + mConsoleNames[static_cast<std::size_t>(index)], sf::Color(64, 64, 64));
  }
  gui::RichLabel& boxed = hasSuggestion ? suggestion : typed;

  // The labels stay where the mouse was when the console opened; near the
  // right edge they hang to the left of that point.
  const float width = static_cast<float>(boxed.getBounds({0.0f, 0.0f}, {0.0f, 0.0f}).width);
  const float windowWidth = static_cast<float>(gRenderHost.windowSize.x);
  float x = static_cast<float>(mConsoleMouse.x + 10);
  if (static_cast<float>(mConsoleMouse.x) > windowWidth - 100.0f) x -= width;
  const sf::Vector2f at(x, static_cast<float>(mConsoleMouse.y));
  const sf::IntRect bounds = boxed.getBounds(at, {0.0f, 0.0f});
  sf::RectangleShape box({static_cast<float>(bounds.width + 4), static_cast<float>(bounds.height + 4)});
  box.setPosition(static_cast<float>(bounds.left - 2), static_cast<float>(bounds.top - 2));
  box.setFillColor(sf::Color::Black);
  context.draw(box, sf::RenderStates::Default);
  if (hasSuggestion) suggestion.draw(canvas, at, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
  typed.draw(canvas, at, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
}

bool ImGuiWantsMouse() { return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse; }
bool ImGuiWantsKeyboard() { return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace tq
