// The in-game GUI's structure: construction, the child widgets and their
// wiring, the setters the region scene calls, the gadget records.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/status.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guiassets.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/entity/entity.h"

namespace tq::gui {

namespace {

const sf::Color kDropSlotCursor(0xBA, 0x55, 0x55, 0xFF);

sf::Sprite Cut(const sf::Texture& sheet, int left, int top, int width, int height) {
  return sf::Sprite(sheet, sf::IntRect(left, top, width, height));
}

// A mini-map marker, centred so that it sits on its cell.
sf::Sprite CentredMarker(const char* name) {
  sf::Sprite sprite = MakeSprite(GetResourceID(name), FourCC(), 1.0f);
  const sf::FloatRect local = sprite.getLocalBounds();
  sprite.setOrigin(local.width / 2.0f, local.height / 2.0f);
  return sprite;
}

void SetUpTitle(RichLabel& label, const std::string& text) {
  label.mMarkup = text;
  label.mOutline = false;
  label.mFont = 1;
  label.mTextColour = ColourWhite175;
  label.mBackgroundColour = ColourSlate192;
  label.mSpacing = 2.0f;
}

// A container button: its icon, then its caption.
void SetUpButton(RichLabel& label, const char* icon, const char* caption) {
  RichString text;
  text.appendSprite(icon, "icon", true, 1);
  text.appendText(caption);
  label.mMarkup = text.toMarkup();
  label.mOutline = false;
  label.mFont = 1;
  label.mBackgroundColour = ColourSlate240;
  label.mSpacing = 2.0f;
}

// The tooltip reset that makes a visible health or breath tooltip be built
// again with fresh numbers.
void ResetBarTooltip(InGameGUI& gui) {
  gui.mTooltipDelay = 10.0f;
  gui.mTooltipWanted = false;
  gui.mTooltipVisible = false;
}

}  // namespace

bool ControllerActive() { return gCore != nullptr && gCore->isControllerMode(); }

sf::Vector2i CoreMousePosition() {
  return gCore != nullptr ? sf::Vector2i(gCore->mousePosition.first, gCore->mousePosition.second) : sf::Vector2i();
}

const Item* LiveItem(EntityID item) {
  Entity* e = FindLiveEntity(item);
  return (e != nullptr && e->has<Item>()) ? &e->get<Item>() : nullptr;
}

int LiveItemCount(EntityID item) {
  const Item* record = LiveItem(item);
  return record != nullptr ? record->count : 0;
}

tq::Inventory* LiveInventory(EntityID entity) {
  Entity* e = FindLiveEntity(entity);
  return (e != nullptr && e->has<tq::Inventory>()) ? &e->get<tq::Inventory>() : nullptr;
}

bool IsBlockItem(const Item& item) { return item.itemBaseType == static_cast<int>(ItemBaseType::Block); }
bool IsOrdinaryItem(const Item& item) { return item.itemBaseType == static_cast<int>(ItemBaseType::Item); }

float HudGuiScale() {
  return gCore != nullptr && gCore->guiSettings != nullptr ? gCore->guiSettings->getScale() : 1.0f;
}

float HudTextScale() { return std::max(HudGuiScale() - 1.5f, 2.0f); }

void FitHelpLabel(RichLabel& label) {
  label.setMinSize({0, 0});
  if (label.mWrapWidth != 0) {
    label.mWrapWidth = 0;
    label.mDirty = true;
  }
}

bool IsStatusShown(const Status& status) {
  return status.effect.visible && status.effect.durationType != EffectDuration::OneShot;
}

HudMessage::HudMessage() = default;
HudMessage::~HudMessage() = default;
HudMessage::HudMessage(const HudMessage&) = default;
HudMessage& HudMessage::operator=(const HudMessage&) = default;

InGameGUI::Gadget::Gadget() = default;
InGameGUI::Gadget::~Gadget() = default;

InGameGUI::InGameGUI() {
  for (RichLabel* label : {&mHoverLabel, &mHoverSubLabel, &mHelpLabel, &mHelpSubLabel, &mRecipeLabel}) {
    label->mOutline = true;
    label->mFont = 1;
  }
  for (RichLabel* label : {&mHoverLabel, &mHoverSubLabel}) {
    label->mBackgroundColour = sf::Color::Transparent;
    label->mWrapWidth = 0;
  }
  mRecipeLabel.mBackgroundColour = ColourDeepTeal;

  const GuiAssets* assets = GetGuiAssets();
  const sf::Texture* sheet = assets != nullptr ? assets->getTexture(GetResourceID("png/gui")) : nullptr;
  if (sheet == nullptr) {
    TQ_LOG(WARN) << "Can't load gui.png";
  } else {
    const sf::Texture& t = *sheet;
    mInventoryFrameSprite = Cut(t, 328, 2, 70, 70);
    mToolkitFrameSprite = Cut(t, 277, 26, 44, 31);
    mDropSlotFrameSprite = Cut(t, 287, 199, 18, 18);
    mHotbarFrameSprite = Cut(t, 174, 352, 177, 35);
    mCrafterFrameSprite = Cut(t, 86, 224, 57, 57);
    mCrafterLargeFrameSprite = Cut(t, 175, 224, 57, 109);
    mContainerFrameSprite = Cut(t, 86, 311, 57, 57);
    mFreeplayFrameSprite = Cut(t, 240, 224, 174, 70);
    mSlottedFrameSprites[0] = Cut(t, 15, 160, 57, 57);
    mSlottedFrameSprites[1] = Cut(t, 15, 224, 57, 57);
    mSlottedFrameSprites[2] = Cut(t, 15, 287, 57, 57);
    mRecipeMarkSprite = Cut(t, 128, 144, 8, 8);
    mBarLeftSprite = Cut(t, 250, 115, 2, 6);
    mBarRightSprite = Cut(t, 253, 115, 2, 6);
    mBarMiddleSprite = Cut(t, 257, 115, 1, 6);
    mInventoryButtonIcon = Cut(t, 120, 120, 8, 8);
    mMapIconSprite = Cut(t, 345, 92, 36, 39);
    mSpaceMapIconSprite = Cut(t, 394, 92, 36, 39);
    mCompassIconSprite = Cut(t, 297, 139, 36, 39);
    mClockIconSprite = Cut(t, 345, 134, 36, 42);
    mClockIconSprite.setOrigin(0.0f, 3.0f);
    mCompassNeedleSprite = Cut(t, 276, 145, 8, 20);
    mCompassNeedleSprite.setOrigin(4.0f, 13.0f);
    mCompassNeedle2Sprite = Cut(t, 264, 145, 8, 20);
    mCompassNeedle2Sprite.setOrigin(4.0f, 13.0f);
    mClockHourHandSprite = Cut(t, 338, 145, 4, 11);
    mClockHourHandSprite.setOrigin(2.0f, 9.0f);
    mClockMinuteHandSprite = Cut(t, 343, 145, 1, 13);
    mClockMinuteHandSprite.setOrigin(0.5f, 13.0f);
  }

  mMapPlayerSprite = CentredMarker("sprite/gui/map_player");
  mMapDoorSprite = CentredMarker("sprite/gui/map_door");
  mMapChestSprite = CentredMarker("sprite/gui/map_chest");
  mMapForgeSprite = CentredMarker("sprite/gui/map_forge");

  SetUpTitle(mInventoryTitle, "Inventory");
  SetUpTitle(mToolkitTitle, "Toolkit");
  SetUpTitle(mCrafterTitle, "Crafter");
  SetUpTitle(mContainerTitle, "Inventory");
  SetUpTitle(mSlottedTitle, "Something");
  SetUpButton(mTakeAllButton, "sprite/gui/icon_take_all", "Take All");
  SetUpButton(mStackIntoButton, "sprite/gui/icon_quick_stack", "Stack Into");
  SetUpTitle(mStockpileTitle, "Stockpile");
  mStockpileTitle.mSpacing = RichLabel().mSpacing;
  SetUpTitle(mInventoryFullLabel, "Inventory Full");

  if (gCore != nullptr && gCore->settings != nullptr) {
    setQuickTooltipMode(settings::Get(*gCore->settings, settings::kQuickTooltipMode));
    mTooltipHintMode = settings::Get(*gCore->settings, settings::kTooltipHintMode);
  }

  refreshScale();
}

// Members go in reverse declaration order, which is the order the GUI needs:
// the sprites and labels before the child widgets, these before the
// containers and the hover labels, the event stream last.
InGameGUI::~InGameGUI() = default;

void InGameGUI::setSize(sf::Vector2i size) { setSize(size.x, size.y); }

void InGameGUI::setSize(int width, int height) {
  Widget::setSize(width, height);
  refreshScale();
}

void InGameGUI::init(EntityID player) {
  const bool samePlayer = player != InvalidID && player == mMainEntityId;
  if (!samePlayer) {
    mMainEntityId = player;
    mTime = 0.0;
    mHealthFraction = 1.0f;
    mHealthSecondFraction = 0.0f;
    mLowHealth = false;
    mHurtPulse = false;
  }
  mNoMainEntity = mMainEntityId == InvalidID;
  if (mNoMainEntity) mDragging = false;

  if (mNoMainEntity) {
    mHealthColour = ColourBarGreen;
    mHealthLevelColours.fill(ColourBarGreen);
  } else {
    if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(mMainEntityId)) {
      TQ_LOG(G_FATAL) << "Check failed: (gCore->entitySystem->has(mMainEntityId)): ";
      return;
    }
    Entity& e = gCore->entitySystem->getEntity(mMainEntityId);
    if (!e.has<tq::Inventory>()) {
      TQ_LOG(G_FATAL) << "Check failed: (e.has<tq::Inventory>()): ";
      return;
    }
    if (!e.has<Health>()) {
      TQ_LOG(G_FATAL) << "Check failed: (e.has<Health>()): ";
      return;
    }
    mHealthColour = sf::Color(e.get<Health>().bloodColour);
    mHealthColour.a = 255;
    mHealthLevelColours = kHealthLevelColours;
  }

  const float s = mScale;

  mInventory = std::make_unique<Inventory>(5, 5, "INV");
  mInventory->onSlotActivated.connect([this](int c, int r, int n, bool p, bool d, bool m) {
    onInventoryActivated(c, r, n, p, d, m);
  });
  mInventory->onSlotHovered.connect([this](int c, int r) { onInventoryHovered(c, r); });
  mInventory->onSlotUnhovered.connect([this](int c, int r) { onInventoryUnhovered(c, r); });

  mInventoryButton = std::make_unique<ItemGrid>(1, 1);
  mInventoryButton->onCellActivated.connect([this](int c, int) { onInventoryButtonActivated(c, false); });
  mInventoryButton->onCellMoveActivated.connect([this](int c, int) { onInventoryButtonActivated(c, false); });
  mInventoryButton->onCellHovered.connect([this](int c, int r) { onInventoryButtonHovered(c, r); });
  mInventoryButton->onCellUnhovered.connect([this](int, int) { onCellUnhovered(); });

  mDropSlot = std::make_unique<ItemGrid>(1, 1);
  mDropSlot->onCellActivated.connect([this](int, int) { onDropSlotActivated(true); });
  mDropSlot->onCellMoveActivated.connect([this](int, int) { onDropSlotActivated(true); });
  mDropSlot->onCellAltActivated.connect([this](int, int) { onDropSlotActivated(false); });
  mDropSlot->onCellHovered.connect([this](int c, int r) { onDropSlotHovered(c, r); });
  mDropSlot->onCellUnhovered.connect([this](int, int) { onDropSlotUnhovered(); });
  mDropSlot->setCellCursorColour(0, 0, kDropSlotCursor);

  mHotbar = std::make_unique<Hotbar>(NumHotbarSlots);
  mHotbar->onSlotActivated.connect([this](int i, bool e, bool p, bool d, bool m) {
    onHotbarActivated(i, e, p, d, m);
  });
  mHotbar->onSlotHovered.connect([this](int i, bool e) { onHotbarHovered(i, e); });
  mHotbar->onSlotUnhovered.connect([this](int) { onCellUnhovered(); });
  mQuickSlot = std::make_unique<Hotbar>(1);
  mQuickSlot->onSlotActivated.connect([this](int i, bool e, bool p, bool d, bool m) {
    onQuickSlotActivated(i, e, p, d, m);
  });
  mQuickSlot->onSlotHovered.connect([this](int i, bool e) { onQuickSlotHovered(i, e); });
  mQuickSlot->onSlotUnhovered.connect([this](int) { onCellUnhovered(); });

  mStatusBar = std::make_unique<ItemGrid>(8, 8);
  if (mStatusBar->getNumberOfItems().x * mStatusBar->getNumberOfItems().y < Effectable::MaxStatusEffects) {
    TQ_LOG(FATAL)
        << "Check failed: (mStatusBar->getNumberOfItems().x * mStatusBar->getNumberOfItems().y >= "
           "Effectable::MaxStatusEffects): ";
  }
  mStatusBar->mCompact = true;
  mStatusBar->updateSize();
  mStatusBar->mCellSize = 8;
  mStatusBar->updateSize();
  mStatusBar->onCellHovered.connect([this](int c, int r) { onStatusBarHovered(c, r); });
  mStatusBar->onCellUnhovered.connect([this](int, int) { onStatusBarUnhovered(); });

  mToolkitGrid = std::make_unique<CraftGrid>(3, 2, 2);
  mToolkitGrid->mStripHorizontal = false;
  mToolkitGrid->refreshScale();
  mToolkitGrid->mStripOffset = sf::Vector2i(static_cast<int>(s * -26.0f), 0);
  mToolkitGrid->refreshScale();
  connectCraftGrid(*mToolkitGrid);

  const int equipmentSide = static_cast<int>(s * 29.0f);
  mEquipmentGrid = std::make_unique<ItemGrid>(3, 1, sf::Vector2i(equipmentSide, equipmentSide));
  ItemGrid& equipment = *mEquipmentGrid;
  equipment.onCellActivated.connect([this](int c, int) { onEquipmentActivated(c, false, false); });
  equipment.onCellMoveActivated.connect([this](int c, int) { onEquipmentActivated(c, false, true); });
  equipment.onCellAltActivated.connect([this](int c, int) { onEquipmentActivated(c, false, false); });
  equipment.onCellDragged.connect([this](int c, int) { onEquipmentActivated(c, true, false); });
  equipment.onCellAltDragged.connect([this](int c, int) { onEquipmentActivated(c, true, false); });
  equipment.onCellHovered.connect([this](int c, int r) { onEquipmentHovered(c, r); });
  equipment.onCellUnhovered.connect([this](int, int) { onCellUnhovered(); });
  equipment.mBarsInside = false;
  static const ResourceID emptySlotImages[3] = {GetResourceID("sprite/gui/helmet_slot"),
                                                GetResourceID("sprite/gui/armour_slot"),
                                                GetResourceID("sprite/gui/shield_slot")};
  for (int i = 0; i < 3; ++i) {
    equipment.setCellCount(i, 0, 1);
    mEmptySlotSprites[i] = MakeSprite(emptySlotImages[i], FourCC(), s);
    mEmptySlotSprites[i].setColor(kEmptySlotTint);
    equipment.setCellSprite(i, 0, mEmptySlotSprites[i]);
    equipment.setCellGrowWhenSelected(i, 0, false);
  }

  if (mFreeplayShown) {
    mFreeplayInventory = std::make_unique<CraftGrid>(13, 5, 4);
    mFreeplayInventory->mRecipeList = 2048;  // RL_FREEPLAY_SET_1
    connectCraftGrid(*mFreeplayInventory);
  } else {
    mFreeplayInventory.reset();
  }

  for (ItemGrid* grid : {mInventoryButton.get(), mHotbar->mGrid.get(), mQuickSlot->mGrid.get(), mStatusBar.get(),
                         mInventory->mGrid.get(), mToolkitGrid->mGrid.get(), mEquipmentGrid.get(),
                         mFreeplayInventory ? mFreeplayInventory->mGrid.get() : nullptr, mDropSlot.get()}) {
    if (grid != nullptr) connectNavigateOut(*grid);
  }

  std::vector<Widget*> shaded = {mInventory.get(),     mToolkitGrid.get(),     mHotbar.get(),
                                 mHotbar->mGrid.get(), mQuickSlot.get(),       mQuickSlot->mGrid.get(),
                                 mStatusBar.get(),     mInventoryButton.get(), mEquipmentGrid.get()};
  if (mFreeplayInventory) shaded.push_back(mFreeplayInventory.get());
  shaded.push_back(mDropSlot.get());
  for (Widget* widget : shaded) {
    widget->setSpriteShader(mSpriteShader);
    widget->setMaskShader(mMaskShader);
  }

  if (samePlayer) {
    if (mCraftGrid) mCraftGrid->refreshScale();
    const float scale = gCore != nullptr && gCore->guiSettings != nullptr ? gCore->guiSettings->getScale() : mScale;
    if (mExternalInventory) mExternalInventory->setScale(scale);
    if (mSlottedInventory) mSlottedInventory->setScale(scale);
    if (mFreeplayInventory) mFreeplayInventory->refreshScale();
  } else {
    mMessages.clear();
    mEffectMessages.clear();
  }

  refreshInventories();
}

void InGameGUI::connectCraftGrid(CraftGrid& grid) {
  CraftGrid* g = &grid;
  grid.onSlotActivated.connect([this](int c, int r, unsigned id, bool p, bool d, bool m) {
    onRecipeActivated(c, r, id, p, d, m);
  });
  grid.onSlotHovered.connect([this, g](int c, int r, unsigned id) { onRecipeHovered(c, r, id, g); });
  grid.onEmptySlotHovered.connect([this, g](int c, int r) { onEmptyRecipeCellHovered(c, r, g); });
  grid.onSlotUnhovered.connect([this]() { onRecipeUnhovered(); });
}

void InGameGUI::connectNavigateOut(ItemGrid& grid) {
  ItemGrid* g = &grid;
  grid.onNavigateOut.connect([this, g](int c, int r, int dx, int dy) { onNavigateOut(g, c, r, dx, dy); });
}

void InGameGUI::onPlayerHealthUpdated(float health, float second) {
  mPreviousHealthFraction = mHealthFraction;
  mHealthFraction = health;
  mHealthSecondFraction = second;
  // The update comes a step after the health changed (what a pass posts is
  // delivered in the next), so the slide is that far along: else at a few
  // frames a second the frame drawn next still shows the old value, and a
  // killing blow in it takes the HUD away before the bar ever moved.
  mHealthChangeTime = std::min(mLastStep, kHealthChangeTime);
  if (mHealthHovered && mTooltipVisible) {
    ResetBarTooltip(*this);
    mHealthHovered = false;
  }
}

void InGameGUI::startHurtPulse() {
  mHurtPulse = true;
  // A step in, like the slide, but never past the swell: the frame drawn
  // next shows the pulse at its height even when a step outlasts it.
  mHurtPulseTime = std::min(mLastStep, kHurtPulseTime / 2.0);
}

void InGameGUI::resetHealthTooltip() {
  if (!mTooltipVisible) return;
  ResetBarTooltip(*this);
  mHealthHovered = false;
}

void InGameGUI::setBreath(float fraction) {
  mBreathFraction = fraction;
  if (fraction < 1.0f) mBreathFullTime = 0.0f;
  // The breath bar stays hovered, so its tooltip comes back at once.
  if (mBreathHovered && mTooltipVisible) ResetBarTooltip(*this);
}

void InGameGUI::setHoverText(const std::string& text, bool restart) {
  if (restart) mHoverKeep = false;
  if (text == mHoverText) return;
  mHoverKeep = false;
  mHoverText = text;
  mHoverLabel.mMarkup = text;
  mHoverLabel.mDirty = true;
  if (text.empty() || text == " ") {
    mHoverTime = 0.0f;
  } else {
    mHoverTime -= mQuickTooltipMode == 2 ? 1.5f : 0.5f;
    if (mHoverTime < 0.0f) mHoverTime = 0.0f;
  }
}

void InGameGUI::setHoverSubText(const std::string& text) {
  if (text == mHoverSubText) return;
  mHoverSubText = text;
  mHoverSubLabel.mMarkup = text;
  mHoverSubLabel.mDirty = true;
}

EntityID InGameGUI::getExternalEntityId() const {
  if (!mInventoryOpen) return InvalidID;
  switch (static_cast<PanelMode>(mPanelMode)) {
    case PanelMode::Crafter: return mCrafterEntityId;
    case PanelMode::Container: return mContainerEntityId;
    case PanelMode::Slotted: return mSlottedEntityId;
    default: return InvalidID;
  }
}

sf::Vector2f InGameGUI::getCellAnchor(const ItemGrid& grid, int column, int row) const {
  const sf::FloatRect rect = grid.getCellRect(column, row);
  return {rect.left + rect.width * 0.5f, rect.top + rect.height * 0.25f};
}

InGameGUI::Gadget& InGameGUI::addGadget(GadgetType type, EntityID entity) {
  Gadget& gadget = mGadgets.emplace_back();
  gadget.type = type;
  gadget.entityId = entity;
  switch (type) {
    case GadgetType::Map: gadget.icon = mMapIconSprite; break;
    case GadgetType::SpaceMap: gadget.icon = mSpaceMapIconSprite; break;
    case GadgetType::Compass: gadget.icon = mCompassIconSprite; break;
    case GadgetType::Clock: gadget.icon = mClockIconSprite; break;
    default: break;
  }
  return gadget;
}

InGameGUI::Gadget& InGameGUI::findMapGadget(EntityID entity) {
  for (Gadget& gadget : mGadgets) {
    if (gadget.type == GadgetType::Map && (entity == InvalidID || gadget.entityId == entity)) return gadget;
  }
  static Gadget none;
  return none;
}

void InGameGUI::setQuickTooltipMode(int mode) {
  mQuickTooltipMode = mode;
  if (gCore != nullptr && gCore->settings != nullptr) gCore->settings->set(settings::kQuickTooltipMode.name, mode);
  for (RichLabel* label : {&mHoverLabel, &mHoverSubLabel}) {
    label->mBackgroundColour = ColourDeepTeal;
    label->mTitleBoxColour = ColourTeal;
  }
}

}  // namespace tq::gui
