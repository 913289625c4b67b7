#pragma once
// tq::gui::InGameGUI: the heads-up display of a region and its inventory
// screen in one widget: health and breath bars, status icons, hotbar, quick
// slot, bag button, inventory, toolkit, equipment, drop slot, the external
// panel of an opened crafter, container or slotted object, the held item,
// help texts and tooltips, messages, gadgets and the mini-map. It never
// changes an inventory itself: every move it decides is posted as an
// inventory event on its own stream (index -1 names the held slot), and its
// cells are refreshed from the components afterwards.
//
// The source is split by theme: ingamegui.cpp (structure and setters),
// ingamegui_layout.cpp, ingamegui_panels.cpp (external panels, refresh,
// hotbar), ingamegui_status.cpp (status effects, region title),
// ingamegui_input.cpp, ingamegui_placing.cpp, ingamegui_transfers.cpp,
// ingamegui_hover.cpp, ingamegui_clicks.cpp, ingamegui_messages.cpp,
// ingamegui_tooltip.cpp, ingamegui_hintbar.cpp and ingamegui_pending.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/common/statuseffect.h"
#include "tq/component/inventory.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/widget.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/world/array2d.h"

namespace sf {
class Event;
}

namespace tq {
class RenderContext;
struct Item;
struct ItemInfo;
struct Recipe;
}  // namespace tq

namespace tq::gui {

class CraftGrid;
class Hotbar;
class Inventory;
class InventorySlotted;
class ItemGrid;
class RichString;

// The controller button a hint shows; any other value shows the A image.
enum class HintButton : int { A = 0, B = 1, X = 2, Y = 3, LB = 4, RB = 5, R3 = 6 };

// The image of a mouse button (0 left, 1 right); empty for any other.
std::string MouseButtonImage(int mouseButton);

// The column of control hints in the bottom-right corner. Its owner builds a
// fresh bar whenever it draws hints, adds one hint per action possible right
// now and draws it; each adder keeps only the hints of the input device in
// use, so an owner may add both kinds.
class HintBar {
 public:
  HintBar();
  // Only while a game controller is the active device.
  void addButtonHint(HintButton button, std::string text);
  // These two only with mouse and keyboard. The key hint shows the key bound
  // to the input action; modifierKey names a key to hold ("Shift"), empty
  // for none. A mouse button without an image adds nothing.
  void addKeyHint(int action, std::string text);
  void addMouseHint(std::string text, int mouseButton, std::string modifierKey);
  // Right-aligned, the last hint added lowest, each on the box below it.
  void draw(RenderContext& context);

  std::vector<std::string> mHints;  // rich-text markup, in the order added
};

// Which external panel stands beside the inventory screen.
enum class PanelMode : int { None = 0, Crafter = 1, Container = 2, Slotted = 3 };

// What lies under a point for the held item.
enum class ItemTarget : int {
  None = 0,
  Equipment = 1,
  Inventory = 2,
  Hotbar = 3,
  QuickSlot = 4,
  Container = 5,
  Slotted = 6,
  World = 7,
  DropSlot = 8,
  InventoryButton = 9,
  CraftGrid = 10,
};

struct ItemTargetHit {
  ItemTarget target = ItemTarget::None;
  int column = 0;
  int row = 0;
  ItemGrid* grid = nullptr;  // the grid under the point, not owned; null for none
};

enum class GadgetType : int { None = 0, RegionTitle = 1, Map = 2, SpaceMap = 3, Compass = 4, Clock = 5 };

// One entry of the message list or of the status-effect list.
struct HudMessage {
  HudMessage();
  ~HudMessage();
  HudMessage(const HudMessage&);
  HudMessage& operator=(const HudMessage&);

  int kind = 0;  // 1 a text or status-effect notice, 2 a pickup notice
  int key = 0;   // the effect system's key; 0 for other notices
  StatusEffectType effectType = static_cast<StatusEffectType>(0);
  double effectStrength = 0.0;
  double time = 0.0;  // GUI time when made or last merged
  RichLabel label;
  ResourceID item;  // pickup of an item: its type
  std::uint16_t block = 0;  // pickup of a block item: its block type
  bool foreground = false;  // and its layer
  bool onCursor = false;    // a pickup that went onto the cursor, not into the bag
  int count = 1;
};

// ---- status-effect presentation, shared by the status bar, the messages and
// the item tooltips ----

// The icon sprite of an effect (alternative name: the effect's own name,
// empty for none).
ResourceID StatusEffectIcon(StatusEffectType type, const std::string& alternativeName, EntityID source,
                            double strength);
// The badge number of an effect.
int StatusEffectCount(StatusEffectType type, double strength);
// Appends the icon with its badge and a space.
void StatusEffectIconMarkup(RichString& text, StatusEffectType type, double strength,
                            const std::string& alternativeName);
// The short (messages) or long (status-bar help) sentence as markup; empty
// when the effect has none.
std::string StatusEffectDescription(StatusEffectType type, double strength, bool shortForm);
// The pieces between separators, empty pieces included; never empty.
std::vector<std::string> SplitString(const std::string& text, char separator);

// ---- small helpers of the item panels ----

// Forgets the grid's selection; with a controller in use a selected cell is
// selected again.
void RefreshGridSelection(ItemGrid& grid);
// The durability bar, broken mark and energy bar of an item cell in row 0.
void SetHudCellItemBars(ItemGrid& grid, int column, const Item& item);
// The markup of a key cap of the text.
std::string KeyCapMarkup(const std::string& text);
std::string KeyCapMarkup(char c);
// The key cap of the key bound to an input action.
std::string ActionKeyLabel(int action);
// Hit tests of the held item's targets, with a margin in pixels.
bool IsPointOverSprite(sf::Vector2i point, const sf::Sprite& sprite, int margin);
bool IsPointOverLabel(sf::Vector2i point, const RichLabel& label, int margin);
// The window position of the toolkit's grid of recipes, as the in-game layout
// places it in a window of the size at the GUI scale.
sf::Vector2i ToolkitGridPosition(int width, int height, float scale);
// The same for the hotbar's grid.
sf::Vector2i HotbarGridPosition(int width, int height, float scale);
// One HUD bar (health or breath) from its three sheet pieces: at least 4s
// wide, a horizontal pulse widening the drawn pixels, a vertical one scaling
// about the bar's centre.
class InGameGUI;
void DrawHudBar(InGameGUI& gui, RenderContext& context, float x, float y, float width, float height,
                sf::Color colour, float xScale, float yScale);

// ---- the drawing's arithmetic (ingamegui_draw.cpp) ----

// One panel group of the inventory screen at animation time t: group 0 the
// external panel, 1 the inventory, 2 the toolkit, each growing or shrinking
// in its own 0.06 s window.
struct HudGroupAnim {
  sf::Vector2f scale{1.0f, 1.0f};
  bool visible = false;  // its window has begun (opening) or not ended (closing)
  bool settled = false;  // its window is over: titles show
};
HudGroupAnim InventoryGroupAnim(float t, int group, bool closing);
// The level colour of the health fill shown at the fraction: 0 to 3.
int HealthFillIndex(float fraction);
// The health bar's (x, y) scale from its pulses; a later state wins.
sf::Vector2f HealthBarScale(const InGameGUI& gui);
// The drawn (x, width) of a HUD bar: at least 4 scale wide, a horizontal
// scale other than 1 widening the pixels about the centre.
sf::Vector2f HudBarSpan(float x, float width, float xScale, float scale);

class InGameGUI : public Widget, public EventStreamer {
 public:
  // One mini-map cell per 2 x 2 world blocks; reading outside the map gives
  // the default cell.
  struct MiniMapCell {
    bool discovered = false;
    bool fogged = true;
    bool solid = false;
    bool wall = false;
    std::uint16_t blockType = 0;  // a highlighted block in the cell, 0 for none
  };
  // A door, chest or forge on the mini-map (map cells).
  struct MiniMapMark {
    int x = 0;
    int y = 0;
    bool door = false;
    bool chest = false;
    bool forge = false;
    std::uint8_t pad = 0;
  };
  // One instrument of the gadget column: the region title, a map, a space
  // map, a compass or a clock carried on the hotbar.
  struct Gadget {
    Gadget();
    ~Gadget();
    GadgetType type = GadgetType::None;
    EntityID entityId;
    bool hovered = false;
    sf::Sprite icon;
    bool drawn = false;  // drawn in the last frame
    std::vector<std::pair<float, float>> needles;  // angle in degrees, unused
    int mapFlags = 0;
    float minuteAngle = 0.0f;
    float hourAngle = 0.0f;
  };

  InGameGUI();
  ~InGameGUI() override;

  // ---- Widget ----
  void update(double dt) override;
  void draw(RenderContext& context, sf::Transform transform) override;
  void draw(RenderContext& context) { draw(context, sf::Transform()); }
  bool handleInput(const sf::Event& event) override;
  void refreshScale() override;
  void setSize(sf::Vector2i size) override;
  void setSize(int width, int height) override;

  // ---- structure and setters ----
  // For the player entity (the invalid id for none): rebuilds the child
  // widgets and connects their signals; the same player keeps messages,
  // timers and the open panel.
  void init(EntityID player);
  // The health update's values over the maximum.
  void onPlayerHealthUpdated(float health, float second);
  // The health bar's flash on a blow.
  void startHurtPulse();
  // Builds a visible tooltip again with fresh numbers.
  void resetHealthTooltip();
  void setBreath(float fraction);
  // The name of what lies under the cursor in the world; restart latches
  // its position again.
  void setHoverText(const std::string& text, bool restart);
  void setHoverSubText(const std::string& text);
  // The entity of the shown external panel while the screen is open.
  EntityID getExternalEntityId() const;
  sf::Vector2f getCellAnchor(const ItemGrid& grid, int column, int row) const;

  // ---- layout ----
  void applySpriteShader();
  void applyMaskShader();
  sf::Vector2i getSlottedPanelPosition() const;

  // ---- external panels, refresh, hotbar ----
  void openCrafter(EntityID crafter, int recipeList);
  void openContainer(EntityID container);
  void openSlotted(EntityID object);
  // KillEntity and InventoryChanged from the event pump; other kinds are
  // ignored.
  void onEvent(int kind, const void* record);
  void refreshInventories();
  void refreshHotbar();
  void refreshHeldItem();
  void selectHotbarSlot(int slot);
  void flashHotbarSlot(int slot);
  void flashQuickSlot();
  // 0 helmet, 1 armour, 2 off-hand.
  void flashWornCell(int part);

  // ---- status effects and region title ----
  void refreshStatusBar();
  void setRegionTitle(const std::string& name, bool isGoal, int moonType);

  // ---- gadgets ----
  Gadget& addGadget(GadgetType type, EntityID entity);
  // The first map of the entity (any map for the invalid id); a shared
  // default gadget when there is none.
  Gadget& findMapGadget(EntityID entity);

  // ---- update (its tooltip mode setter) ----
  void setQuickTooltipMode(int mode);

  // ---- input ----
  bool handleMenuAction(int action);
  void resetNavigation();
  void onInventoryActivated(int column, int row, int count, bool primary, bool drag, bool move);

  // ---- placing the held item ----
  bool placeHeldItem(bool single, ItemTarget target, int column, int row, double x, double y, double vx, double vy);
  void returnHeldItem();
  void findItemTarget(ItemTargetHit& hit, sf::Vector2i point);

  // ---- quick moves ----
  bool quickMoveItem(EntityID from, int fromIndex, EntityID to, bool fromHotbar);
  void takeAll();
  void stackInto();

  // ---- hover and help ----
  void setActiveGrid(ItemGrid* grid);
  void clearGridSelections();
  void onInventoryButtonHovered(int column, int row);
  void onHotbarHovered(int slot, bool empty);
  void onQuickSlotHovered(int slot, bool empty);
  void onEquipmentHovered(int column, int row);
  void onDropSlotHovered(int column, int row);
  void slottedItemHovered(int column, int row);
  void onStatusBarHovered(int column, int row);
  void onCellUnhovered();
  void onDropSlotUnhovered();
  void onStatusBarUnhovered();

  // ---- clicks and the inventory screen ----
  void onInventoryButtonActivated(int cell, bool primary);
  void onHotbarActivated(int index, bool cellEmpty, bool primary, bool drag, bool move);
  void onQuickSlotActivated(int index, bool cellEmpty, bool primary, bool drag, bool move);
  void onDropSlotActivated(bool primary);
  void onEquipmentActivated(int cell, bool drag, bool move);
  void openInventory();
  void closeInventory();

  // ---- crafting panels ----
  void onRecipeActivated(int column, int row, unsigned recipeId, bool primary, bool drag, bool move);
  void onRecipeHovered(int column, int row, unsigned recipeId, CraftGrid* grid);
  void onEmptyRecipeCellHovered(int column, int row, CraftGrid* grid);
  void onRecipeUnhovered();

  // ---- cursor navigation ----
  void onNavigateOut(ItemGrid* grid, int column, int row, int dx, int dy);

  // ---- drawing, in the order draw calls them ----
  void drawInventoryScreen(RenderContext& context);
  void drawHotbarRow(RenderContext& context);
  void drawInventoryFullNotice(RenderContext& context);
  void drawBars(RenderContext& context);
  void drawHeldItem(RenderContext& context);
  void drawGadgetColumn(RenderContext& context);
  void drawMessageLists(RenderContext& context);
  void drawHelpTooltip(RenderContext& context);
  void drawHoverText(RenderContext& context);
  void drawControlHints(RenderContext& context);

  // ---- messages ----
  void addMessage(const std::string& text);
  // onCursor: the item went onto the cursor (a crafted product taken with the
  // left button), and the notice says so.
  void addPickupMessage(EntityID item, int count, bool onCursor = false);
  void addStatusEffectMessage(const StatusEffect& effect, int key, bool notify, const std::string& text);
  void removeStatusEffectMessages(int key);
  void resetMessageLabelStyle(RichLabel& label, bool textNotice);

  // ---- tooltips and the help text ----
  void clearHelpText(bool resetDelay);
  void setHelpText(const std::string& markup, const std::string& subMarkup);
  void showItemTooltip(EntityID item);
  std::string buildItemTooltip(const ItemInfo& info, const Item& item, const Recipe& recipe);
  bool canTakeItem(EntityID item);

  // ---- inventory panel callbacks ----
  void onInventoryHovered(int column, int row);
  void onContainerHovered(int column, int row);
  void onInventoryUnhovered(int column, int row);
  void onContainerActivated(int column, int row, int count, bool primary, bool drag, bool move);
  void onSlottedActivated(int column, int row, int count, bool primary, bool drag, bool move);

  // ---- members, in the order the structure gives them ----

  // Time and screen state.
  double mTime = 0.0;
  // The last update's step: a health update arrives one step after the
  // health changed, and its bar starts that far in.
  double mLastStep = 0.0;
  double mInventoryOpenTime = 0.0;
  // Take All or Stack Into ran for an event since the last update: the
  // moves it posted are not carried out yet, so the release of the same
  // click would post them again and swap every stack back.
  bool mContainerButtonActed = false;
  bool mInventoryOpen = false;
  EntityID mMainEntityId;
  bool mGodMode = false;
  bool mNoMainEntity = false;
  bool mFreeplayShown = false;
  int mQuickTooltipMode = 0;
  bool mTooltipHintMode = false;
  sf::Color mHealthColour = sf::Color::Magenta;
  std::array<sf::Color, 4> mHealthLevelColours{sf::Color::Black, sf::Color::Black, sf::Color::Black,
                                               sf::Color::Black};
  bool mRefreshPending = false;
  bool mHotbarHovered = false;
  bool mPanelClosing = false;
  double mInventoryAnimTime = 0.0;
  bool mInventoryButtonPulse = false;
  double mInventoryButtonPulseTime = 0.0;
  bool mHurtPulse = false;
  double mHurtPulseTime = 0.0;
  float mPreviousHealthFraction = 0.0f;
  double mHealthChangeTime = 0.0;
  bool mLowHealth = false;
  bool mInventoryFullShown = false;
  double mInventoryFullTime = 0.0;
  double mCountdownTime = 0.0;  // the player controller's guard of the full notice
  bool mTooltipVisible = false;
  bool mTooltipHeld = false;
  bool mTooltipWanted = false;
  float mTooltipDelay = 0.0f;
  float mTooltipFade = 0.0f;
  bool mTooltipFlag = false;
  sf::Vector2f mTooltipOrigin;
  bool mTooltipFresh = false;
  // No pickup notices or flashes (the region scene's quiet mode).
  bool mQuietHud = false;

  // Hover and help texts.
  std::string mHoverText;
  float mHoverTime = 0.0f;
  sf::Vector2f mHoverTextOrigin;
  bool mHoverKeep = false;
  std::string mHoverSubText;
  std::string mHelpText;
  std::string mHelpSubText;
  RichLabel mHoverLabel;
  RichLabel mHoverSubLabel;
  RichLabel mHelpLabel;
  RichLabel mHelpSubLabel;
  RichLabel mRecipeLabel;
  bool mRecipeLineShown = false;
  sf::Vector2f mHelpAnchor;
  sf::Vector2f mControllerCursor;

  // Containers, child widgets and the external panel.
  Array2D<MiniMapCell> mMiniMapCells;
  std::vector<MiniMapMark> mMiniMapMarks;
  sf::Vector2i mMiniMapPlayerCell;
  std::vector<Gadget> mGadgets;
  bool mHealthHovered = false;
  bool mBreathHovered = false;
  bool mToolkitHovered = false;
  bool mInventoryHovered = false;
  bool mContainerHovered = false;
  bool mCrafterHovered = false;
  bool mSlottedHovered = false;
  bool mTakeAllHovered = false;
  bool mStackIntoHovered = false;
  int mHotbarDimMode = 0;
  bool mInventoryAllowed = true;
  bool mQuickSlotEnabled = true;
  bool mShieldSlotEnabled = true;
  std::unique_ptr<ItemGrid> mInventoryButton;
  std::unique_ptr<Hotbar> mHotbar;
  std::unique_ptr<Hotbar> mQuickSlot;
  std::unique_ptr<ItemGrid> mStatusBar;
  std::unique_ptr<Inventory> mInventory;
  std::unique_ptr<CraftGrid> mToolkitGrid;
  std::unique_ptr<ItemGrid> mEquipmentGrid;
  std::unique_ptr<CraftGrid> mFreeplayInventory;
  std::unique_ptr<ItemGrid> mDropSlot;
  int mPanelMode = static_cast<int>(PanelMode::None);
  EntityID mCrafterEntityId;
  int mCrafterRecipeList = 1;
  bool mCrafterHaggle = false;
  bool mCrafterLarge = false;
  std::unique_ptr<CraftGrid> mCraftGrid;
  EntityID mContainerEntityId;
  std::unique_ptr<Inventory> mExternalInventory;
  EntityID mSlottedEntityId;
  std::unique_ptr<InventorySlotted> mSlottedInventory;

  // Titles and notices.
  RichLabel mInventoryTitle;
  RichLabel mToolkitTitle;
  RichLabel mCrafterTitle;
  RichLabel mContainerTitle;
  RichLabel mSlottedTitle;
  RichLabel mTakeAllButton;
  RichLabel mStackIntoButton;
  RichLabel mStockpileTitle;
  std::vector<RichLabel> mRegionTitleLines;
  RichLabel mInventoryFullLabel;
  std::string mRegionName;
  std::string mMoonName;

  // Sprites over the "png/gui" sheet.
  sf::Sprite mInventoryFrameSprite;
  sf::Sprite mToolkitFrameSprite;
  sf::Sprite mDropSlotFrameSprite;
  sf::Sprite mHotbarFrameSprite;
  sf::Sprite mCrafterFrameSprite;
  sf::Sprite mCrafterLargeFrameSprite;
  sf::Sprite mContainerFrameSprite;
  sf::Sprite mFreeplayFrameSprite;
  std::array<sf::Sprite, 3> mSlottedFrameSprites;
  std::array<sf::Sprite, 4> mEmptySlotSprites;
  sf::Sprite mRecipeMarkSprite;
  sf::Sprite mBarLeftSprite;
  sf::Sprite mBarRightSprite;
  sf::Sprite mBarMiddleSprite;
  sf::Sprite mInventoryButtonIcon;
  sf::Sprite mMapIconSprite;
  sf::Sprite mSpaceMapIconSprite;
  sf::Sprite mCompassIconSprite;
  sf::Sprite mClockIconSprite;
  sf::Sprite mCompassNeedleSprite;
  sf::Sprite mCompassNeedle2Sprite;
  sf::Sprite mClockHourHandSprite;
  sf::Sprite mClockMinuteHandSprite;
  sf::Sprite mMapPlayerSprite;
  sf::Sprite mMapDoorSprite;
  sf::Sprite mMapChestSprite;
  sf::Sprite mMapForgeSprite;

  // Messages, the held item and the HUD numbers.
  std::vector<HudMessage> mMessages;
  std::vector<HudMessage> mEffectMessages;
  bool mDragging = false;
  bool mDragWholeStack = false;
  bool mDragOverWorld = false;
  bool mDragFits = true;
  float mDragTime = 0.0f;
  ItemSlot mDragSlot;  // a copy of the player's held slot
  sf::Sprite mDragSprite;
  int mDragCell[2] = {0, 0};  // column and row of the slot it came from
  bool mPendingWholeStack = false;
  int mDropOrderLeft = 0;
  int mDropOrderRight = 0;
  int mSelectedHotbarSlot = -1;
  int mStatusEffectCount = 0;
  float mHealthFraction = 1.0f;
  float mHealthSecondFraction = 1.0f;
  float mBreathFraction = 1.0f;
  sf::Vector2i mOpenMousePosition;
  float mBreathFullTime = 0.0f;

  // Layout: window pixels written by refreshScale.
  sf::IntRect mHealthBarRect;
  sf::IntRect mBreathBarRect;
  sf::Vector2i mStatusBarPosition;
  sf::Vector2i mHotbarFramePosition;
  sf::Vector2i mInventoryButtonPosition;
  sf::Vector2i mDropSlotFramePosition;
  sf::Vector2i mDropSlotPosition;
  sf::Vector2i mHotbarPosition;
  sf::Vector2i mQuickSlotPosition;
  sf::Vector2i mEquipmentPosition;
  sf::Vector2i mInventoryFramePosition;
  sf::Vector2i mInventoryPosition;
  sf::Vector2i mToolkitFramePosition;
  sf::Vector2i mToolkitPosition;
  sf::Vector2i mExternalFramePosition;
  sf::Vector2i mExternalPosition;
  sf::Vector2i mFreeplayFramePosition;
  sf::Vector2i mFreeplayPosition;
  sf::Vector2i mHoverTextPosition;
  sf::Vector2i mGadgetColumnPosition;

  // Helpers of single themes, declared by the file that defines them.
  // -- ingamegui.cpp --
  // The four recipe signals of a craft grid, the grid bound to the handlers.
  void connectCraftGrid(CraftGrid& grid);
  // The grid's onNavigateOut, the grid bound as the first argument.
  void connectNavigateOut(ItemGrid& grid);
  // -- ingamegui_panels.cpp --
  // -- ingamegui_status.cpp --
  // -- ingamegui_input.cpp, ingamegui_hover.cpp, ingamegui_clicks.cpp --
  // The player entity is gone (the panel callbacks then do nothing); with
  // no player at all they still run.
  bool playerGone() const;
  int playerHotbarSize() const;
  int playerQuickSlot() const;
  // The player's slot a cell of the main inventory panel shows.
  int mainPanelSlot(int column, int row) const;
  // Where a move action sends a stack of the player's: the open container,
  // else the player's own inventory.
  EntityID quickMoveTarget() const;
  // The item grid of the current mode's external panel; null in mode None
  // or while that panel is not made.
  ItemGrid* externalPanelGrid() const;
  // The grids that take part in activation, existing ones only.
  std::vector<ItemGrid*> activationGrids() const;
  // The hover routine's end for a cell: the anchor and the sound, which the
  // kept callbacks leave out while the help was visible.
  void finishCellHover(const ItemGrid& grid, int column, int row, bool kept, bool wasVisible);
  // The help of an empty cell, on one unwrapped line.
  void showEmptyCellHelp(const RichString& help);
  // Posts SwapItems from the slot into the held slot and plays the pickup.
  void postPickup(EntityID from, int slot, int count);
  // A hotbar or quick slot stack with the screen open: a quick move for a
  // move action, else the pickup.
  void takeFromHotbarSlot(int slot, bool primary, bool drag, bool move);
  // A cell of the container or slotted panel activated: place the held item,
  // quick-move the stack to the player or pick it up.
  void activateObjectCell(ItemTarget target, EntityID owner, int columns, int column, int row, int count,
                          bool primary, bool drag, bool move);
  // -- ingamegui_placing.cpp, ingamegui_transfers.cpp --
  void postSwapItems(EntityID from, EntityID to, int fromIndex, int toIndex, int count);
  void postMergeItems(EntityID from, EntityID to, int fromIndex, int toIndex, int count);
  // Sends count items of item (from slot fromIndex of from) into slot toIndex
  // of to when that slot is empty or holds a stack of its kind with room
  // for all of them; true when an event was posted.
  bool offerStackToSlot(EntityID from, int fromIndex, EntityID to, int toIndex, EntityID item, int count);
  // The common rule for the held stack on a panel slot of owner.
  bool placeHeldOnSlot(EntityID owner, int index, EntityID held, int amount, bool whole);
  // Unplaced, at volume 1 (no sound manager: nothing).
  void playGuiSound(int sfx);
  // Where ordinary searches of an inventory stop: before the worn slots.
  static int searchEnd(const tq::Inventory& inventory);
  // -- ingamegui_messages.cpp, ingamegui_tooltip.cpp --
  // -- ingamegui_update.cpp --
  // The hover tests of the update: a HUD bar, and a title label or button
  // with its help sentence; each claims the help while nothing else does.
  void barHoverTest(const sf::IntRect& bar, bool& hovered);
  void titleHoverTest(RichLabel& label, bool& hovered, const std::string& sentence);
  // The health and breath bars' help, rebuilt every frame while hovered.
  void updateBarHelp();
  void updateGadgetHelp();
  void setGadgetHelp(const Gadget& gadget);
  void clearGadgetHover();
  void updateTooltipTiming(double dt);
  // R3 throws the held item, LB and RB take all and stack into; true when
  // one was taken (the children then skip this frame).
  bool runControllerShortcuts();
  void updateChildren(double dt);
  // mDragOverWorld and mDragFits for the point the held item is at.
  void updateHeldItemTarget();
  // -- ingamegui_draw.cpp --
  // Draws a frame sprite of a panel group at its position under the group's
  // scale about the sprite's centre; returns that transform.
  sf::Transform drawGroupFrame(RenderContext& context, sf::Sprite& frame, sf::Vector2i position,
                               sf::Vector2f groupScale);
  // A group's title on its frame's top edge, placed through the transform.
  void drawGroupTitle(RenderContext& context, RichLabel& title, sf::Vector2i framePosition,
                      const sf::Transform& transform);
  // -- ingamegui_gadgets.cpp --
  // The mini-map's colours for one map type; alpha 0 draws nothing.
  struct MiniMapPalette {
    sf::Color edge, fill, hidden, fogged, block77, block119, block37, otherBlock, marks, player;
  };
  // Where a marker is drawn (its centre) and at what scale.
  struct MiniMapMarkPlace {
    sf::Vector2f position;
    float scale = 0.0f;
  };
  static const MiniMapPalette& miniMapPalette(GadgetType type);
  // The colour of map cell (x, y) on a map of that type with those flags.
  static sf::Color miniMapCellColour(const Array2D<MiniMapCell>& cells, int x, int y, GadgetType type,
                                     int mapFlags);
  // Whether the flags show the mark; its own cell is read from cells.
  static bool miniMapMarkShown(const MiniMapMark& mark, const Array2D<MiniMapCell>& cells, int mapFlags);
  // A mark's cell placed on the map whose grid is centred on X (top.x) with
  // its icon's top at top.y, cells of r pixels: inside the window at r,
  // pinned to the window's edge at three quarters of r.
  static MiniMapMarkPlace placeMiniMapMark(sf::Vector2i mark, sf::Vector2i player, sf::Vector2f top, float r);
  void drawMiniMap(RenderContext& context, const Gadget& gadget, sf::Vector2f top, float r,
                   const sf::Transform& transform);
  // -- ingamegui_overlays.cpp --
  // The held item's offset from the cursor for a stack of count items at
  // the GUI scale.
  static sf::Vector2i HeldItemOffset(float scale, int count);
  // Where a held item thrown from player toward mouse (world blocks) lands:
  // along that line, at most 6 blocks out; beyond is set when the mouse lies
  // further away than that.
  static sf::Vector2<double> HeldItemLanding(sf::Vector2<double> player, sf::Vector2<double> mouse, bool& beyond);
  // How far below the status bar position both message lists start.
  int messageListOffset() const;
  // How far a message of this age (seconds) stands above its line.
  static float MessageHop(float age, float scale);
  // The hover text's due check and latch: false when nothing is drawn this
  // frame; else holds the hover time at its delay, latches the origin once
  // and gives the name's pivot and whether the mouse row applies.
  bool placeHoverText(sf::Vector2f& pivot, bool& mouseRow);
  // One frame of the help tooltip's clock and latch at the point: the pop
  // scale; layoutFrame is set when this frame only measures.
  float latchHelpTooltip(sf::Vector2f point, bool& layoutFrame);
  static float HelpTooltipPopScale(float clock);
  // The inventory screen's hints of this frame, in the order drawn.
  void addControlHints(HintBar& bar) const;
  // -- ingamegui_crafting.cpp, ingamegui_navigation.cpp --
};

}  // namespace tq::gui
