#pragma once
// The in-game heads-up display. Only the operations that their first callers
// need are declared so far; the display comes with its issue.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/world/array2d.h"

namespace sf {
class Event;
}

namespace tq {
class RenderContext;
struct Status;
}

namespace tq::gui {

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

class InGameGUI {
 public:
  // One mini-map cell per 2 x 2 world blocks; a new cell is hidden.
  struct MiniMapCell {
    std::uint8_t seen = 0;
    std::uint8_t hidden = 1;
    std::uint8_t solid = 0;
    std::uint8_t wallSolid = 0;
    std::uint16_t markerBlock = 0;
  };
  // A door, chest or crafter shown on the mini-map (map cells).
  struct MiniMapMarker {
    int x = 0;
    int y = 0;
    bool door = false;
    bool kind4 = false;
    bool kind5 = false;
  };
  // A hotbar widget of a map, room map, compass or clock item (kind 1: the
  // one without item ahead of the others).
  struct Widget {
    int kind = 0;
    EntityID item;
    int displayFlags = 0;
    std::vector<std::pair<float, float>> directions;
    float minuteAngle = 0.0f;
    float hourAngle = 0.0f;
  };

  // For the player entity (the invalid id for none); the window's size; the
  // layouts that depend on the screen size and scale; the refresh for a new
  // input device.
  void init(EntityID player);
  void setSize(int width, int height);
  void refreshScale();
  // Where hover texts show: 0 centred, 1 at the cursor, 2 at the cursor
  // after a delay, 3 not at all.
  void setQuickTooltipMode(int mode);
  void refreshLayouts();
  void refreshForInputDevice();
  // The region-name banner.
  void showRegionBanner(const std::string& name, bool goal, int moonType);
  // Whether the display consumed the window event.
  bool handleInput(const sf::Event& event);
  // The display takes input actions (tq::InputAction) before the scene;
  // whether it used the action.
  bool handleAction(int action);
  void update(double seconds);
  // The value the breath bar shows (1: full).
  void setBreath(float value);
  // Readies the inventory panels for controller navigation as the
  // inventory screen opens.
  void prepareNavigation();
  void draw(RenderContext& context);
  // The hover descriptions (rich-text markup); moved: the described thing
  // has moved since the text was last handed over.
  void setHoverText(const std::string& text, bool moved);
  void setHoverText2(const std::string& text);
  // The entity of the open external panel, else the invalid id.
  EntityID getPanelEntity() const { return mPanelEntity; }
  Widget& addWidget(int kind, EntityID item) {
    mWidgets.push_back(Widget{kind, item, 0, {}, 0.0f, 0.0f});
    return mWidgets.back();
  }

  // A message in the heads-up display's message list.
  void addMessage(const std::string& text);
  // Flashes hotbar cell i (0 <= i < 8) or the quickbar cell.
  void flashHotbarSlot(int i);
  void flashQuickbarSlot();
  // Flashes the spare-slot cell, or the held item's grid cell, in black.
  void flashSpareSlot();
  void flashHeldItemCell();
  // Selects hotbar cell i (0 <= i < 8).
  void selectHotbarSlot(int i);
  // The pickup notice of an item and how many were picked up.
  void showPickup(EntityID item, int count);
  // The external panels: a container, a crafter at its station, an
  // object with key slots.
  void openContainer(EntityID inventory);
  void openCrafter(EntityID crafter, int station);
  void openSlotted(EntityID object);
  // Puts the item held on the cursor back before the screen is closed from
  // outside.
  void releaseHeldItem();
  // Closes the screen from outside: the held item goes back first, and the
  // external panel closes with the screen.
  void closeInventoryScreen();
  // Refreshes one equipment cell (0 helm, 1 armour, 2 shield), every panel
  // from the player's inventory, the status-effect icons.
  void refreshEquipmentSlot(int part);
  void refreshInventories();
  void refreshStatusIcons();
  // The health bar's two fractions (current and second value over maximum).
  void setHealthBar(float fraction, float secondFraction);

  // The entry of one of the player's statuses, shown under name; notify asks
  // for it to be announced. removeStatusEffect drops the entry of that id.
  void addStatusEffect(const Status& status, int statusId, bool notify, const std::string& name);
  void removeStatusEffect(int statusId);
  // Clears what the display holds pending; the effect system asks for it
  // while the pending flag is set, as it raises or lowers the recovering
  // indicator.
  void clearPendingState();

  Array2D<MiniMapCell> mMiniMap;
  std::vector<MiniMapMarker> mMiniMapMarkers;
  std::vector<Widget> mWidgets;
  int mWidth = 0;
  int mHeight = 0;
  EntityID mPlayer;
  bool mDebug = false;
  bool mFreePlay = false;
  bool mInventoryOpen = false;
  float mBreath = 1.0f;
  bool mHotbarEnabled = true;
  bool mNeedsRefresh = false;  // laid out again at its next update
  bool mMouseOver = false;  // the pointer is over a widget of the display
  bool mTooltipHintMode = true;  // its copy of "tooltip_hint_mode": help lines in descriptions
  // Its copy of "quick_tooltip_mode": where hover texts show (0 at the bottom
  // centre, 1 and 2 beside the cursor, 3 not at all).
  int mQuickTooltipMode = 1;
  std::string mHoverText;
  std::string mHoverText2;
  bool mHoverTextMoved = false;
  EntityID mPanelEntity;
  sf::Vector2i mMapPosition{0, 0};

  bool mRecovering = false;  // the recovering indicator
  bool mPending = false;     // the pending flag
  bool mQuietHud = false;    // no pickup notices or flashes
  // The health bar's flash: on, and for how long (seconds).
  bool mHealthBarFlash = false;
  double mHealthBarFlashTime = 0.0;
};

// The "Inventory Full" notice: shown while on, how long it has been shown
// (seconds), and the guard that keeps it from restarting (seconds left).
struct InventoryFullNotice {
  bool mInventoryFullNotice = false;
  double mInventoryFullNoticeTime = 0.0;
  double mInventoryFullCooldown = 0.0;
};
// The notice the player controller raises, kept here until the heads-up
// display owns it.
InventoryFullNotice& GetInventoryFullNotice();

// Test seam: while set, addMessage hands every message to it.
using AddMessageFunction = std::function<void(const std::string&)>;
void SetAddMessageForTests(AddMessageFunction function);

// Test seam: while set, the status entries are handed to these.
struct StatusEntryHooks {
  std::function<void(const Status& status, int statusId, bool notify, const std::string& name)> added;
  std::function<void(int statusId)> removed;
};
void SetStatusEntryHooksForTests(StatusEntryHooks hooks);

// Test seam: while set, the flashes, the hotbar selection, the pickup
// notice, the input actions, the panels and the refreshes are handed to it
// as text ("flashHotbarSlot 3", "flashSpareSlot", "flashHeldItemCell",
// "flashQuickbarSlot", "selectHotbarSlot 2", "showPickup ID(7) 4",
// "handleAction 91", "openContainer ID(7)", "openCrafter ID(7) 2", "openSlotted ID(7)",
// "releaseHeldItem",
// "refreshEquipmentSlot 1", "refreshInventories", "refreshStatusIcons",
// "setHealthBar 0.5 0.25", "draw", "prepareNavigation").
using GuiCallFunction = std::function<void(const std::string&)>;
void SetGuiCallHookForTests(GuiCallFunction function);

// Test seam: while set, the display's update hands it the display and the
// frame time (it may open or close the inventory screen).
using GuiUpdateFunction = std::function<void(InGameGUI& gui, double seconds)>;
void SetGuiUpdateForTests(GuiUpdateFunction function);

}  // namespace tq::gui
