// The menu's items: construction, the builders, lookups and setters.

#include "tq/gui/menu.h"

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/gui/gui.h"
#include "tq/gui/guiassets.h"
#include "tq/gui/menu_internal.h"
#include "tq/gui/richlabel.h"
#include "tq/system/core/core.h"

namespace tq::gui {

using namespace menudetail;

const std::set<int> Menu::kSelectableKinds = {kButton, kActionButton, kCheckBox, kSlider, kOptions};

Menu::Menu() {
  mKeyboardMode = true;
  mMouseAnchor = CurrentMousePosition();
  mScale = GetOverlayScale();
  mVisibleRows = VisibleRowsFor(getTextScale());

  // The scroll arrows are cut from the GUI sheet; without it there are none.
  const GuiAssets* assets = GetGuiAssets();
  if (const sf::Texture* sheet = assets != nullptr ? assets->getTexture(GetResourceID("png/gui")) : nullptr) {
    mUpArrow = Sprite(*sheet, sf::IntRect(169, 158, 9, 9));
    mDownArrow = Sprite(*sheet, sf::IntRect(156, 158, 9, 9));
    mUpArrow.setOrigin(4, 4);
    mDownArrow.setOrigin(4, 4);
  }
  resetSelection();
}

Menu::~Menu() {
  deleteLabels();
  if (mSpareItem != nullptr) {
    delete mSpareItem->labelCache;
  }
}

void Menu::onShow() {
  if (mShowAction) mShowAction();
}

void Menu::back() {
  if (mBackAction) mBackAction();
}

void Menu::deleteLabels() {
  for (MenuItem& item : mMenuItems) {
    delete item.labelCache;
    item.labelCache = nullptr;
  }
  for (SideLabels& side : mSideLabels) {
    delete side.value;
    delete side.mark;
    side = SideLabels();
  }
}

// ---- Builders ----

int Menu::append(MenuItem item) {
  item.index = static_cast<int>(mMenuItems.size());
  mMenuItems.push_back(std::move(item));
  mSideLabels.emplace_back();
  mLayoutDirty = true;
  return mMenuItems.back().index;
}

int Menu::addSpacer() {
  MenuItem item;
  item.kind = kSpacer;
  return append(std::move(item));
}

int Menu::addTitle(const std::string& label) {
  MenuItem item;
  item.kind = kTitle;
  item.label = label;
  return append(std::move(item));
}

int Menu::addText(const std::string& label, const std::string& valueText, bool selectable) {
  MenuItem item;
  item.kind = kText;
  item.label = label;
  item.valueText = valueText;
  item.selectable = selectable;
  return append(std::move(item));
}

int Menu::addText(const std::string& label, bool selectable) { return addText(label, std::string(), selectable); }

int Menu::addTextLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return -1;
  int first = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    MenuItem item;
    item.kind = kText;
    item.label = lines[i];
    if (i == 0) {
      item.groupFirst = 0;
      item.groupLast = static_cast<int>(lines.size()) - 1;
    } else {
      item.continuation = true;
    }
    const int index = append(std::move(item));
    if (i == 0) first = index;
  }
  return first;
}

int Menu::addButton(const std::string& label, bool isBackTarget, Action action) {
  MenuItem item;
  item.kind = kButton;
  item.label = label;
  item.isBackTarget = isBackTarget;
  item.action = std::move(action);
  item.selectable = true;
  return append(std::move(item));
}

int Menu::addBackButton(const std::string& label, bool isBackTarget, Action action) {
  const int index = addButton(label, isBackTarget, std::move(action));
  mMenuItems[static_cast<std::size_t>(index)].isBack = true;
  return index;
}

int Menu::addActionButton(const std::string& label, Action action) {
  MenuItem item;
  item.kind = kActionButton;
  item.label = label;
  item.action = std::move(action);
  item.selectable = true;
  return append(std::move(item));
}

int Menu::addCheckBox(const std::string& label, bool checked, Action action) {
  MenuItem item;
  item.kind = kCheckBox;
  item.label = label;
  item.checked = checked;
  item.action = std::move(action);
  item.selectable = true;
  return append(std::move(item));
}

int Menu::addSlider(const std::string& label, int steps, int value, Action action, bool allowZero) {
  return addSlider(label, steps, value, -1, std::move(action), allowZero);
}

int Menu::addSlider(const std::string& label, int steps, int value, int marker, Action action, bool allowZero) {
  MenuItem item;
  item.kind = kSlider;
  item.label = label;
  item.sliderSteps = steps;
  item.sliderValue = value;
  item.sliderMarker = marker;
  item.action = std::move(action);
  item.allowZero = allowZero;
  item.selectable = true;
  return append(std::move(item));
}

int Menu::addOptions(const std::string& name, const std::vector<std::string>& options, Action action) {
  MenuItem item;
  item.kind = kOptions;
  item.optionName = name;
  item.options = options;
  item.action = std::move(action);
  item.selectable = true;
  item.selectedOption = 0;
  const int index = append(std::move(item));
  updateOptionLabel(mMenuItems[static_cast<std::size_t>(index)]);
  return index;
}

void Menu::updateOptionLabel(MenuItem& item) {
  item.label = item.optionName + "  ";
  const int option = item.selectedOption;
  item.valueText = option >= 0 && option < static_cast<int>(item.options.size())
                       ? item.options[static_cast<std::size_t>(option)]
                       : std::string();
  mLayoutDirty = true;
}

// ---- Lookups ----

Menu::MenuItem& Menu::spareItem() {
  if (mSpareItem == nullptr) mSpareItem = std::make_unique<MenuItem>();
  // Back to its defaults each time, so that what one caller wrote to it
  // never shows through the next failed lookup.
  delete mSpareItem->labelCache;
  *mSpareItem = MenuItem();
  return *mSpareItem;
}

Menu::MenuItem& Menu::getMenuItem(const std::string& name, int kind) {
  for (MenuItem& item : mMenuItems) {
    const std::string& itemName = item.kind == kOptions ? item.optionName : item.label;
    if (item.kind == kind && itemName == name) return item;
  }
  TQ_LOG(WARN) << "Menu::getMenuItem: No menu item named " << name;
  return spareItem();
}

Menu::MenuItem& Menu::getMenuItem(int index) {
  // The condition's text is the logged message, spaces and all.
  // clang-format off
  TQ_CHECK(index >= 0 && index < (int) mMenuItems.size());
  // clang-format on
  // Once fatal checks stop throwing, a bad index still reaches no row.
  if (index < 0 || index >= static_cast<int>(mMenuItems.size())) return spareItem();
  return mMenuItems[static_cast<std::size_t>(index)];
}

Menu::MenuItem& Menu::itemAt(int index) {
  const int count = static_cast<int>(mMenuItems.size());
  if (count == 0) {
    TQ_LOG(WARN) << "Menu::itemAt: the menu has no items";
    return spareItem();
  }
  return mMenuItems[static_cast<std::size_t>(WrapIndex(index, count))];
}

// ---- Setters ----

Menu::MenuItem* Menu::setterItem(int index, const char* setter) {
  if (mMenuItems.empty()) {
    TQ_LOG(WARN) << "Menu::" << setter << ": the menu has no items";
    return nullptr;
  }
  return &itemAt(index);
}

void Menu::setLabel(int index, const std::string& text) {
  if (MenuItem* item = setterItem(index, "setLabel")) {
    item->label = text;
    mLayoutDirty = true;
  }
}

void Menu::setValueText(int index, const std::string& text) {
  if (MenuItem* item = setterItem(index, "setValueText")) {
    item->valueText = text;
    mLayoutDirty = true;
  }
}

void Menu::setDescription(int index, const std::string& text) {
  if (MenuItem* item = setterItem(index, "setDescription")) item->description = text;
}

void Menu::setPayload(int index, const std::string& text) {
  if (MenuItem* item = setterItem(index, "setPayload")) item->payload = text;
}

void Menu::setGroup(int index, int first, int last) {
  if (MenuItem* item = setterItem(index, "setGroup")) {
    item->groupFirst = first;
    item->groupLast = last;
  }
}

void Menu::hideLastItem() {
  if (MenuItem* item = setterItem(-1, "hideLastItem")) {
    if (item->shown) {
      item->shown = false;
      mLayoutDirty = true;
    }
  }
}

void Menu::setItemEnabled(int index, bool enabled) {
  if (MenuItem* item = setterItem(index, "setItemEnabled")) {
    item->enabled = enabled;
    if (!enabled && item->index == mSelectedIndex) select(mDefaultIndex);
  }
}

void Menu::setCheckBox(int index, bool checked) {
  if (MenuItem* item = setterItem(index, "setCheckBox")) {
    if (item->kind != kCheckBox) {
      TQ_LOG(WARN) << "Trying set a non check-box menu item: " << item->label;
      return;
    }
    item->checked = checked;
  }
}

void Menu::setSlider(int index, int value) {
  if (MenuItem* item = setterItem(index, "setSlider")) {
    if (item->kind != kSlider) {
      TQ_LOG(WARN) << "Trying set a non slider menu item: " << item->label;
      return;
    }
    item->sliderValue = value;
  }
}

void Menu::setOption(int index, int option) {
  if (MenuItem* item = setterItem(index, "setOption")) {
    if (item->kind != kOptions) {
      TQ_LOG(WARN) << "Trying set a non option menu item: " << item->label;
      return;
    }
    if (option < 0 || option >= static_cast<int>(item->options.size())) {
      TQ_LOG(WARN) << "Trying to set invalid option";
      option = 0;
    }
    item->selectedOption = option;
    updateOptionLabel(*item);
  }
}

void Menu::setBackAction(std::function<void()> action) { mBackAction = std::move(action); }
void Menu::setShowAction(std::function<void()> action) { mShowAction = std::move(action); }

void Menu::setPosition(int x, int y) {
  if (mPosition.x == x && mPosition.y == y) return;
  mPosition = {x, y};
  mLayoutDirty = true;
}

void Menu::setAnchor(float x, float y) {
  if (mAnchor.x == x && mAnchor.y == y) return;
  mAnchor = {x, y};
  mLayoutDirty = true;
}

void Menu::setControllerStartIndex(int index) {
  mControllerStartIndex = std::min(index, static_cast<int>(mMenuItems.size()));
}

}  // namespace tq::gui
