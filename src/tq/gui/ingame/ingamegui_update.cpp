// The HUD's frame update: timers, the closing animation, which help is
// wanted and the tooltip's timing, the controller shortcuts, the children,
// the held item's target and the messages' expiry.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/stringtools.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputmanager.h"

namespace tq::gui {

namespace {

constexpr double kButtonPulseTime = 0.15;
constexpr double kInventoryFullTime = 5.0;
constexpr double kOpenAnimTime = 0.18;
constexpr double kCloseStepTime = 0.06;
constexpr float kBreathShownTime = 2.0f;
constexpr float kTooltipDelay = 1.0f;
constexpr float kTooltipFadeTime = 0.5f;
constexpr float kCraftGridDragLimit = 1.5f;
constexpr double kMessageLifetime = 4.0;
constexpr int kHotbarHoverMargin = 20;

// A button pressed in this poll of the active controller and not in the one
// before.
bool ControllerButtonPressed(int button) {
  if (gCore == nullptr || gCore->inputManager == nullptr) return false;
  const ControllerState& pad = gCore->inputManager->mControllerState;
  return pad.buttons[button] && !pad.previousButtons[button];
}


// A one-line help text of only a hint sentence.
std::string HintMarkup(const std::string& sentence) { return RichString().appendHint(sentence, false).toMarkup(); }

}  // namespace

// The health or breath bar under the mouse claims the help for itself; the
// text is filled in by the caller.
void InGameGUI::barHoverTest(const sf::IntRect& bar, bool& hovered) {
  if (ControllerActive() || !bar.contains(gMousePosition)) {
    if (hovered) {
      hovered = false;
      mTooltipWanted = false;
    }
    return;
  }
  if (mTooltipWanted) return;
  hovered = true;
  mHelpLabel.setMinSize({0, 0});
  setHelpText(std::string(), std::string());
}

void InGameGUI::titleHoverTest(RichLabel& label, bool& hovered, const std::string& sentence) {
  if (ControllerActive() || !label.mDrawnBounds.contains(gMousePosition)) {
    if (hovered) {
      hovered = false;
      mTooltipWanted = false;
      label.mHighlight = false;
    }
    return;
  }
  if (mTooltipWanted) return;
  hovered = true;
  setHelpText(HintMarkup(sentence), std::string());
  FitHelpLabel(mHelpLabel);
  label.mHighlight = true;
}

void InGameGUI::updateBarHelp() {
  Entity* player = FindLiveEntity(mMainEntityId);
  if (player == nullptr) return;

  barHoverTest(mHealthBarRect, mHealthHovered);
  if (mHealthHovered) {
    TQ_GCHECK(player->has<Health>());
    if (!player->has<Health>()) return;
    const Health& health = player->get<Health>();
    // Half points on screen; four digits would not fit the box.
    const auto shown = [](double v) { return std::min(static_cast<int>(std::floor(2.0 * v)), 999); };
    RichString text;
    text.appendText("Health ");
    text.appendNumber(shown(health.health));
    text.appendText(" of ");
    text.appendNumber(shown(static_cast<double>(health.maxHealth) - health.maxHealthLoss));
    setHelpText(text.toMarkup(), std::string());
    FitHelpLabel(mHelpLabel);
  }

  barHoverTest(mBreathBarRect, mBreathHovered);
  if (mBreathHovered) {
    if (mBreathFraction < 1.0f || mBreathFullTime < kBreathShownTime) {
      TQ_GCHECK(player->has<Breather>());
      if (!player->has<Breather>()) return;
      const Breather& lungs = player->get<Breather>();
      RichString text;
      text.appendText("Breath ");
      const double share = lungs.maxBreath > 0.0f ? lungs.breath / lungs.maxBreath : 0.0;
      text.appendNumber(static_cast<int>(std::floor(100.0 * share)));
      setHelpText(text.toMarkup(), std::string());
      FitHelpLabel(mHelpLabel);
    } else {
      // The bar is hidden: nothing there to explain.
      mBreathHovered = false;
      mTooltipWanted = false;
    }
  }
}

void InGameGUI::clearGadgetHover() {
  mTooltipWanted = false;
  for (Gadget& gadget : mGadgets) gadget.hovered = false;
  for (RichLabel& line : mRegionTitleLines) line.mHighlight = false;
}

void InGameGUI::setGadgetHelp(const Gadget& gadget) {
  RichString text;
  RichString lore;
  std::string hint;
  if (gadget.type == GadgetType::RegionTitle) {
    text.appendText("Region: " + mRegionName);
  } else {
    std::string fallback = "Map";
    if (gadget.type == GadgetType::Compass) fallback = "Compass";
    if (gadget.type == GadgetType::Clock) fallback = "Clock";
    hint = GadgetHintText(gadget.type);
    const bool map = gadget.type == GadgetType::Map || gadget.type == GadgetType::SpaceMap;
    const Item* item = gadget.entityId != InvalidID ? LiveItem(gadget.entityId) : nullptr;
    const ItemInfo* info = item != nullptr ? FindItemInfo(item->itemInfoId) : nullptr;
    if (gadget.entityId == InvalidID) {
      text.appendText(fallback);
    } else if (info != nullptr) {
      text.appendText(TitleCase(info->name));
      if (!info->description.empty()) {
        lore.appendSprite("sprite/gui/d_lore", "icon", true, 1);
        lore.appendSpace();
        lore.appendText(info->description);
      }
    } else if (!map) {
      text.appendText(fallback);
    }
  }
  if (mTooltipHintMode && !hint.empty()) {
    text.newLine();
    text.appendHint(hint, true);
  }
  setHelpText(text.toMarkup(), lore.toMarkup());
  FitHelpLabel(mHelpLabel);
  mHelpLabel.mTitleBoxColour = ColourTeal;
}

void InGameGUI::updateGadgetHelp() {
  bool wasHovering = false;
  for (const Gadget& gadget : mGadgets) wasHovering = wasHovering || (gadget.hovered && mTooltipWanted);
  if (ControllerActive()) {
    if (wasHovering) clearGadgetHover();
    return;
  }
  const sf::Vector2i mouse = gMousePosition;
  bool claimed = false;
  for (Gadget& gadget : mGadgets) {
    bool over = false;
    if (gadget.drawn) {
      if (gadget.type == GadgetType::RegionTitle) {
        over = std::any_of(mRegionTitleLines.begin(), mRegionTitleLines.end(),
                           [&](const RichLabel& line) { return line.mDrawnBounds.contains(mouse); });
      } else if (gadget.type != GadgetType::None) {
        over = sf::IntRect(gadget.icon.getGlobalBounds()).contains(mouse);
      }
    }
    if (!claimed && !over) {
      gadget.hovered = false;
      continue;
    }
    claimed = true;
    if (!over) {
      gadget.hovered = false;
    } else if (!gadget.hovered) {
      gadget.hovered = true;
      clearHelpText(true);
      setGadgetHelp(gadget);
    }
  }
  if (!claimed && wasHovering) clearGadgetHover();
}

void InGameGUI::updateTooltipTiming(double dt) {
  if (mTooltipWanted) {
    if (!mTooltipVisible) {
      mTooltipDelay += static_cast<float>(dt);
      if (mTooltipDelay > kTooltipDelay) {
        mTooltipVisible = true;
        mTooltipFresh = false;
      }
    }
  } else if (mTooltipVisible) {
    mTooltipFresh = false;
    mTooltipFade += static_cast<float>(dt);
    if (mTooltipFade > kTooltipFadeTime) {
      mTooltipVisible = false;
      mTooltipFade = 0.0f;
    }
  }
}

bool InGameGUI::runControllerShortcuts() {
  bool taken = false;
  if (mDragging && ControllerButtonPressed(CB_R3)) {
    Entity* player = FindLiveEntity(mMainEntityId);
    if (player != nullptr) {
      TQ_GCHECK(player->has<Humanoid>());
      const bool right = !player->has<Humanoid>() || player->get<Humanoid>().facingRight == 1;
      const double px = player->position.x;
      const double py = player->position.y;
      // Five throws to a column, then the next column half a block out.
      const int n = right ? mDropOrderRight : mDropOrderLeft;
      const double out = 1.5 + (n / 5) * 0.5;
      const double x = right ? px + out : px - out;
      const double y = py + 1.5 + (n % 5) * 0.5;
      const double speed = right ? 4.0 + 3.0 * CRand() / 32766.0 : CRand() * 3.0 / 32766.0 - 7.0;
      placeHeldItem(false, ItemTarget::World, 0, 0, x, y, speed, 0.0);
      taken = true;
    }
  }
  if (mDragging) return taken;
  const bool container = mPanelMode == static_cast<int>(PanelMode::Container);
  if (container && ControllerButtonPressed(CB_LB)) {
    takeAll();
    taken = true;
  }
  if (container && ControllerButtonPressed(CB_RB)) {
    stackInto();
    taken = true;
  }
  return taken;
}

void InGameGUI::updateChildren(double dt) {
  auto step = [dt](auto& widget) {
    if (widget) widget->update(dt);
  };
  if (mInventoryOpen) {
    step(mInventory);
    step(mToolkitGrid);
    switch (static_cast<PanelMode>(mPanelMode)) {
      case PanelMode::Crafter: step(mCraftGrid); break;
      case PanelMode::Container: step(mExternalInventory); break;
      case PanelMode::Slotted: step(mSlottedInventory); break;
      case PanelMode::None: break;
    }
    if (mFreeplayShown) step(mFreeplayInventory);
    step(mDropSlot);
  }
  step(mHotbar);
  step(mQuickSlot);
  step(mInventoryButton);
  step(mEquipmentGrid);
  step(mStatusBar);
}

void InGameGUI::updateHeldItemTarget() {
  const sf::Vector2i point = ControllerActive() ? sf::Vector2i(static_cast<int>(mControllerCursor.x),
                                                               static_cast<int>(mControllerCursor.y))
                                                : gMousePosition;
  ItemTargetHit hit;
  findItemTarget(hit, point);
  mDragOverWorld = false;
  mDragFits = true;
  const EntityID held = mDragSlot.item;
  const Item* item = LiveItem(held);
  const ItemInfo* info = (item != nullptr && IsOrdinaryItem(*item)) ? FindItemInfo(item->itemInfoId) : nullptr;
  switch (hit.target) {
    case ItemTarget::Equipment:
      mDragFits = CanWearItemAt(held, hit.column);
      break;
    case ItemTarget::QuickSlot:
      mDragFits = info != nullptr && info->type == ItemType::Usable;
      break;
    case ItemTarget::World:
      mDragOverWorld = true;
      break;
    case ItemTarget::DropSlot:
      mDragFits = info == nullptr || !info->special;
      break;
    case ItemTarget::Slotted: {
      mDragFits = false;
      const tq::Inventory* inventory = LiveInventory(mSlottedEntityId);
      if (inventory == nullptr || mSlottedInventory == nullptr) break;
      const tq::Inventory& toInv = *inventory;
      TQ_CHECK(toInv.hotbarSize == 0);
      const ResourceID key = mSlottedInventory->getKeySlot(hit.row * mSlottedInventory->mColumns + hit.column);
      mDragFits = info != nullptr && info->id != ResourceID() && info->id == key;
      break;
    }
    case ItemTarget::CraftGrid:
      // A stack dragged about the toolkit for long is not meant for it.
      mDragFits = mDragTime <= kCraftGridDragLimit;
      break;
    default:
      break;
  }
}

void InGameGUI::update(double dt) {
  if (mMainEntityId == InvalidID) return;

  mTime += dt;
  mLastStep = dt;
  mContainerButtonActed = false;
  // The player's time, not the game's: the step is clamped at a few frames
  // a second, and Take All would wait seconds for its half second.
  if (mInventoryOpen) mInventoryOpenTime += std::max(dt, gFrameRealSeconds);

  if (mRefreshPending) {
    mRefreshPending = false;
    refreshInventories();
  }

  // Short timers.
  if (mInventoryButtonPulse) {
    mInventoryButtonPulseTime += dt;
    if (mInventoryButtonPulseTime >= kButtonPulseTime) {
      mInventoryButtonPulse = false;
      mInventoryButtonPulseTime = 0.0;
    }
  }
  if (mHurtPulse) {
    mHurtPulseTime += dt;
    if (mHurtPulseTime >= kHurtPulseTime) {
      mHurtPulse = false;
      mHurtPulseTime = 0.0;
    }
  }
  if (mHealthChangeTime < kHealthChangeTime) mHealthChangeTime = std::min(mHealthChangeTime + dt, kHealthChangeTime);
  if (mInventoryFullShown) {
    mInventoryFullTime += dt;
    if (mInventoryFullTime >= kInventoryFullTime) {
      mInventoryFullShown = false;
      mInventoryFullTime = 0.0;
    }
  }
  if (mCountdownTime > 0.0) mCountdownTime -= dt;
  if (!mHoverText.empty()) mHoverTime += static_cast<float>(dt);
  if (mDragging) mDragTime += static_cast<float>(dt);

  // The inventory screen's opening and closing.
  if (mInventoryOpen) {
    if (mInventoryAnimTime < kOpenAnimTime) mInventoryAnimTime += dt;
  } else if (mPanelClosing) {
    mInventoryAnimTime += dt;
    const auto mode = static_cast<PanelMode>(mPanelMode);
    const int steps = (mode == PanelMode::Crafter || mode == PanelMode::Container) ? 3 : 2;
    if (mInventoryAnimTime >= steps * kCloseStepTime) {
      mPanelClosing = false;
      if (mode != PanelMode::None) mPanelMode = static_cast<int>(PanelMode::None);
      if (mode == PanelMode::Crafter) mCraftGrid.reset();
      if (mode == PanelMode::Container) mExternalInventory.reset();
      if (mode == PanelMode::Slotted) mSlottedInventory.reset();
      clearHelpText(true);
      clearGridSelections();
      setActiveGrid(nullptr);
    }
  }

  if (mBreathFraction >= 1.0f && mBreathFullTime < kBreathShownTime) mBreathFullTime += static_cast<float>(dt);

  if (!mFreeplayShown) updateBarHelp();

  if (mInventoryOpen) {
    titleHoverTest(mToolkitTitle, mToolkitHovered, "Craft items here.");
    titleHoverTest(mInventoryTitle, mInventoryHovered, "Store items here.");
    switch (static_cast<PanelMode>(mPanelMode)) {
      case PanelMode::Crafter: titleHoverTest(mCrafterTitle, mCrafterHovered, "Craft items here."); break;
      case PanelMode::Container: titleHoverTest(mContainerTitle, mContainerHovered, "Store items here."); break;
      case PanelMode::Slotted: titleHoverTest(mSlottedTitle, mSlottedHovered, "Place items here."); break;
      case PanelMode::None: break;
    }
  }

  const bool buttonsShown =
      !ControllerActive() && mInventoryOpen && mPanelMode == static_cast<int>(PanelMode::Container);
  if (buttonsShown) {
    titleHoverTest(mTakeAllButton, mTakeAllHovered, "Take all items.");
    titleHoverTest(mStackIntoButton, mStackIntoHovered, "Stack similar items.");
  }

  updateGadgetHelp();
  updateTooltipTiming(dt);

  const bool shortcutTaken = ControllerActive() && mInventoryOpen && runControllerShortcuts();
  if (!shortcutTaken) updateChildren(dt);

  mHotbarHovered = IsPointOverSprite(gMousePosition, mHotbarFrameSprite, kHotbarHoverMargin);

  // Help left over from a hover that ended elsewhere: kept while the mouse
  // is still on something that may own it.
  if (!mTooltipWanted && (!mHelpText.empty() || !mHelpSubText.empty())) {
    if (mInventoryOpen) {
      ItemTargetHit hit;
      findItemTarget(hit, gMousePosition);
      const bool overStatusBar = mStatusBar != nullptr && mStatusBar->isMouseOver();
      // The hit test names open ground World, never None without a grid.
      const bool nothing = hit.grid == nullptr && (hit.target == ItemTarget::None || hit.target == ItemTarget::World);
      if (nothing && !overStatusBar) clearHelpText(true);
    } else {
      clearHelpText(true);
    }
  }

  if (buttonsShown) {
    for (RichLabel* button : {&mTakeAllButton, &mStackIntoButton}) {
      button->mBackgroundColour = button->mDrawnBounds.contains(gMousePosition) ? ColourSlate : ColourSlate240;
    }
  }

  if (mDragging) updateHeldItemTarget();

  for (RichLabel* label : {&mHelpLabel, &mHelpSubLabel, &mHoverLabel, &mHoverSubLabel, &mInventoryTitle,
                           &mToolkitTitle, &mCrafterTitle, &mContainerTitle, &mSlottedTitle, &mTakeAllButton,
                           &mStackIntoButton, &mStockpileTitle, &mRecipeLabel, &mInventoryFullLabel}) {
    label->mClock += dt;
  }
  for (RichLabel& line : mRegionTitleLines) line.mClock += dt;

  mMessages.erase(std::remove_if(mMessages.begin(), mMessages.end(),
                                 [this](const HudMessage& m) { return m.time + kMessageLifetime <= mTime; }),
                  mMessages.end());
}

}  // namespace tq::gui
