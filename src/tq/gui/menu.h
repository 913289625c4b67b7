#pragma once
// tq::gui::Menu: the vertical list menu every menu screen is built from. An
// owner appends items with the builders, gives the active ones an action,
// sets a few public settings, and then forwards window events, input
// actions, frame updates and drawing to it. The menu owns its items, keeps
// the selection and the scrolling window, lays itself out and draws itself.
//
// Items are only ever appended, so an item's index never changes. Owners
// that change items or settings directly set mLayoutDirty themselves.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>
#include <boost/signals2/signal.hpp>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tq/renderer/sprites/sprite.h"

namespace sf {
class Event;
}

namespace tq {
class RenderContext;
}

namespace tq::gui {

class GuiCanvas;
class RichLabel;

class Menu {
 public:
  enum class ItemKind : int {
    Spacer = 1,
    Text = 2,
    Title = 3,
    Button = 4,        // its action runs 0.2 s after it is used
    ActionButton = 5,  // its action runs at once
    CheckBox = 6,
    Slider = 7,
    Options = 9,
  };

  using Action = std::function<void(Menu*, int)>;

  struct MenuItem {
    int index = -1;
    int kind = 0;
    std::string label;          // rich-text markup
    std::string description;    // the owner's; never read here
    bool isBackTarget = false;  // what the back code presses
    bool checked = false;
    int sliderSteps = 0;
    int sliderValue = 0;
    int sliderMarker = -1;
    bool allowZero = false;
    int textX = 0;
    int textY = 0;
    sf::IntRect rowRect;
    sf::IntRect altRect;  // the row as first laid out, before groups merge
    sf::IntRect hitRect;
    bool enabled = true;
    bool dimmed = false;
    bool shown = true;
    bool selectable = false;
    int groupFirst = 0;
    int groupLast = 0;
    bool continuation = false;
    std::string payload;  // the owner's; never read here
    int selectedOption = 0;
    std::string optionName;
    bool highlighted = false;
    std::vector<std::string> options;
    Action action;
    sf::Transform transform;
    std::string valueText;
    bool isBack = false;  // laid out against the right end of the column
    // Owned by the menu, not by the record: copies share it.
    RichLabel* labelCache = nullptr;
  };

  // The kinds that can be selected without their selectable flag.
  static const std::set<int> kSelectableKinds;

  Menu();
  virtual ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // ---- Virtual interface ----
  // Runs the show action if there is one; owners call it every time they
  // show the menu, and actions call it after changes other items show.
  virtual void onShow();
  // Runs the back action if there is one; the owners call it.
  virtual void back();
  // Lays out when dirty, then draws.
  virtual void draw(RenderContext& context);
  virtual void update(float seconds);
  // After a window resize; the size itself is read from the window.
  virtual void refreshScale(int width, int height);
  // Keys, mouse buttons and the wheel; true when the event was used.
  virtual bool handleEvent(const sf::Event& event);
  // One input action code; true when it was used.
  virtual bool handleInput(int action);

  // The same drawing on any canvas.
  void drawOn(GuiCanvas& canvas);

  // ---- Builders: each returns the new item's index ----
  int addSpacer();
  int addTitle(const std::string& label);
  int addText(const std::string& label, const std::string& valueText, bool selectable);
  int addText(const std::string& label, bool selectable);
  // One text item per line, grouped under the first; -1 for no lines.
  int addTextLines(const std::vector<std::string>& lines);
  int addButton(const std::string& label, bool isBackTarget, Action action);
  int addBackButton(const std::string& label, bool isBackTarget, Action action);
  int addActionButton(const std::string& label, Action action);
  int addCheckBox(const std::string& label, bool checked, Action action);
  int addSlider(const std::string& label, int steps, int value, Action action, bool allowZero);
  int addSlider(const std::string& label, int steps, int value, int marker, Action action, bool allowZero);
  int addOptions(const std::string& name, const std::vector<std::string>& options, Action action);
  // label = the name and two blanks, value text = the chosen option.
  void updateOptionLabel(MenuItem& item);

  // ---- Lookups ----
  // The first item of the kind named so (an option list by its name); else a
  // warning and a spare item at its defaults that belongs to no menu row.
  MenuItem& getMenuItem(const std::string& name, int kind);
  // Fatal outside the items.
  MenuItem& getMenuItem(int index);
  // Counts from the end for negative indices (-1 is the last item).
  MenuItem& itemAt(int index);

  // ---- Setters (indices through itemAt) ----
  void setLabel(int index, const std::string& text);
  void setValueText(int index, const std::string& text);
  void setDescription(int index, const std::string& text);
  void setPayload(int index, const std::string& text);
  void setGroup(int index, int first, int last);
  void hideLastItem();
  // Disabling the selected item moves the selection to mDefaultIndex.
  void setItemEnabled(int index, bool enabled);
  void setCheckBox(int index, bool checked);
  void setSlider(int index, int value);
  void setOption(int index, int option);
  void setBackAction(std::function<void()> action);
  // The action onShow runs: reads the current state into the items.
  void setShowAction(std::function<void()> action);
  void setPosition(int x, int y);
  void setAnchor(float x, float y);
  void setControllerStartIndex(int index);

  // ---- Selection and scrolling ----
  struct Found {
    int index = -1;
    bool clamped = false;  // the search ran past an end of the list
  };
  // The first selectable item from `from` + step x startCount on, in steps
  // of step; positions beyond the ends stay on the end items.
  Found findSelectable(int from, int step, int startCount) const;
  int firstVisibleIndex() const;
  int lastVisibleIndex() const;
  // Moves the scrolling window so that it starts at the index (-1: the last
  // item) and stays full.
  void scrollTo(int index);
  void activate(int index, bool deferAction);
  void resetSelection();
  void setKeyboardMode(bool on);
  void reset(bool keyboardMode);
  bool isSelectable(int index) const;
  bool isMouseOver() const;
  // Whether the point (window pixels) lies on the menu, with its margin.
  bool isOver(sf::Vector2i point) const;

  // ---- Metrics and drawing ----
  float getTextScale() const;
  float getLabelScale() const;
  // The laid-out size of a markup in whole pixels.
  sf::Vector2i measureText(const std::string& markup) const;
  // Draws a markup at scale 1 with its pivot (a fraction of its size) at
  // (x, y) under the transform, through the item's cached label (a
  // temporary one without an item). The outline colour gives the texts a
  // shadow when the flag is set. Returns the drawn box.
  sf::IntRect drawItemText(MenuItem* item, GuiCanvas& canvas, const std::string& markup, sf::Color colour, bool outline,
                           sf::Color outlineColour, const sf::Transform& transform, float x, float y, float pivotX,
                           float pivotY);
  void layout();
  sf::Transform computeTransform() const;
  void drawBody(GuiCanvas& canvas);

  // How the menu reads the held left mouse button and the clock of the
  // stick repeat; replaceable where there is no real mouse or time.
  static std::function<bool()> sLeftButtonReader;
  static std::function<double()> sRepeatClock;
  // Set when a mouse press has done something; cleared by every release.
  static bool sClickConsumed;

  // ---- Members ----
  boost::signals2::signal<void(int)> mDeleteSignal;
  boost::signals2::signal<void(Menu*, int)> mSelectionSignal;
  std::vector<MenuItem> mMenuItems;
  sf::Vector2i mPosition;
  sf::Vector2f mAnchor;
  sf::IntRect mBounds;
  int mDefaultIndex = -1;
  int mSelectedIndex = -1;
  int mHoverIndex = -1;
  int mSliderSegment = -1;
  int mDragSliderIndex = -1;
  float mSliderWidth = 0.0f;
  float mColumnWidth = 0.0f;
  float mLineHeight = 0.0f;
  bool mBackdrop = false;
  float mScale = 1.0f;
  bool mLarge = false;
  bool mSmall = false;
  bool mScrolling = true;
  int mVisibleRows = 14;
  int mTopIndex = 0;
  int mFirstVisible = 0;
  int mLastVisible = 0;
  bool mVisibleValid = true;
  bool mLayoutDirty = true;
  float mTime = 0.0f;
  int mActivatedIndex = -1;
  bool mActivating = false;
  bool mActionPending = false;
  float mActionTimer = 0.0f;
  float mActivationTimer = 0.0f;
  sf::Transform mTransform;
  bool mKeyboardMode = true;
  sf::Vector2i mMouseAnchor;
  bool mRepeatStarted = false;
  bool mSkipUpdate = false;
  double mWheelAccumulator = 0.0;
  double mWheelCooldown = 0.0;
  double mArrowTimer = 0.0;
  bool mYButtonBack = false;
  int mControllerStartIndex = -1;
  Sprite mUpArrow;
  Sprite mDownArrow;
  std::function<void()> mBackAction;
  std::function<void()> mShowAction;
  int mFont = 0;

 private:
  int append(MenuItem item);
  // The item a setter works on, or null (with a warning) on an empty menu.
  MenuItem* setterItem(int index, const char* setter);
  MenuItem& spareItem();
  void select(int index);
  void runAction(int index);
  void playSound(int sfx) const;
  // The first item that a click or hover at the point reaches, or -1.
  int itemUnderMouse() const;
  int itemAt(sf::Vector2i point) const;
  float sliderLeft(const MenuItem& item) const;
  // The slider step whose segment holds the mouse, -2 for none.
  int segmentUnderMouse(const MenuItem& item, sf::Vector2i mouse) const;
  // A click at the point (the press's own place) on item index.
  bool clickItem(int index, sf::Vector2i point);
  void nextOption(MenuItem& item);
  void pollController();
  void deleteLabels();
  bool inSelectedGroup(int index) const;
  void drawPanel(GuiCanvas& canvas, const sf::IntRect& rect, float factor, sf::Color colour,
                 const sf::Transform& transform, bool outline) const;
  void drawSlider(GuiCanvas& canvas, const MenuItem& item) const;
  sf::IntRect drawText(RichLabel*& cache, GuiCanvas& canvas, const std::string& markup, sf::Color colour, bool outline,
                       sf::Color outlineColour, const sf::Transform& transform, float x, float y, float pivotX,
                       float pivotY);

  // The spare item of failed lookups (made on first use).
  std::unique_ptr<MenuItem> mSpareItem;
  // The value and mark texts of each item are cached beside its label.
  struct SideLabels {
    RichLabel* value = nullptr;
    RichLabel* mark = nullptr;
  };
  std::vector<SideLabels> mSideLabels;
  // Measured by layout for the value and check boxes.
  float mMaxValueWidth = 0.0f;
  float mMarkWidth = 0.0f;
};

}  // namespace tq::gui
