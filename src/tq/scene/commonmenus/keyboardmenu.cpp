#include "tq/scene/commonmenus/keyboardmenu.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <algorithm>

#include "tq/gui/drawhelpers.h"
#include "tq/gui/guicanvas.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"

namespace tq {

namespace {

const sf::Color kCapturePanel{22, 80, 96, 255};
const sf::Color kCaptureText{192, 236, 158, 255};

InputManager* Input() { return gCore != nullptr ? gCore->inputManager : nullptr; }

void NotifyError(const std::string& text) {
  if (gCore != nullptr) gCore->notifyError(text);
}

// The action a row stands for, by the action name the row carries.
int RowAction(const gui::Menu& menu, int row) {
  if (row < 0 || row >= static_cast<int>(menu.mMenuItems.size())) return IA_NONE;
  const std::string& name = menu.mMenuItems[static_cast<std::size_t>(row)].payload;
  return name.empty() ? IA_NONE : StringToInputAction(name);
}

}  // namespace

const std::array<KeyMappingEntry, 33> sKeyMappingActions = {{
    {IA_PLAYER_MOVE_LEFT, true},  {IA_PLAYER_MOVE_RIGHT, true}, {IA_PLAYER_MOVE_UP, true},
    {IA_PLAYER_MOVE_DOWN, true},  {IA_JUMP, true},              {IA_INVENTORY, true},
    {IA_QUICKBAR_1, true},        {IA_KILL_PLAYER, true},       {IA_TOGGLE_HUD, true},
    {IA_MENU_CONFIRM, false},     {IA_MENU, false},             {IA_MENU_DELETE, false},
    {IA_MENU_DELETE_ALT, false},  {IA_MOVE_LEFT, true},         {IA_MOVE_RIGHT, true},
    {IA_MOVE_UP, true},           {IA_MOVE_DOWN, true},         {IA_HOTBAR_1, true},
    {IA_HOTBAR_2, true},          {IA_HOTBAR_3, true},          {IA_HOTBAR_4, true},
    {IA_HOTBAR_5, true},          {IA_HOTBAR_6, true},          {IA_HOTBAR_7, true},
    {IA_HOTBAR_8, true},          {IA_HOTBAR_1_ALT, true},      {IA_HOTBAR_2_ALT, true},
    {IA_HOTBAR_3_ALT, true},      {IA_HOTBAR_4_ALT, true},      {IA_HOTBAR_5_ALT, true},
    {IA_HOTBAR_6_ALT, true},      {IA_HOTBAR_7_ALT, true},      {IA_HOTBAR_8_ALT, true},
}};

KeyboardMappingMenu::KeyboardMappingMenu(std::function<void()> bindingsChanged)
    : mOnBindingsChanged(std::move(bindingsChanged)) {}

KeyboardMappingMenu::~KeyboardMappingMenu() = default;

void KeyboardMappingMenu::refreshBindings(const std::string& layoutName, bool editable) {
  mLayoutName = layoutName;
  mLayoutEditable = editable;
  const InputManager* input = Input();
  for (const KeyMappingEntry& entry : sKeyMappingActions) {
    const InputActionInfo* info = FindInputAction(entry.action);
    if (info == nullptr) continue;
    // The map itself, not keyForAction: a key without a name (-1) is still
    // a key and shows as "Unknown".
    std::string text;
    if (input != nullptr) {
      const auto bound = input->mActionKeys.find(entry.action);
      if (bound != input->mActionKeys.end()) text = KeyToString(bound->second);
    }
    const auto row = std::find_if(mMenuItems.begin(), mMenuItems.end(),
                                  [info](const MenuItem& item) { return item.payload == info->name; });
    if (row == mMenuItems.end()) continue;
    const int index = row->index;
    setValueText(index, text);
    setItemEnabled(index, editable && entry.rebindable);
  }
}

void KeyboardMappingMenu::startCapture(int row) {
  if (gCore != nullptr && gCore->isControllerMode()) return;
  const int action = RowAction(*this, row);
  if (action == IA_NONE) return;
  mCapturing = true;
  mCaptureAction = action;
  mCaptureItem = row;
  mMenuItems[static_cast<std::size_t>(row)].highlighted = true;
}

void KeyboardMappingMenu::deleteBindingAt(int row) {
  // The delete key reaches disabled rows too (the selection may rest on
  // them); those keys are not the player's to change here.
  if (row < 0 || row >= static_cast<int>(mMenuItems.size()) || !mMenuItems[static_cast<std::size_t>(row)].enabled) {
    return;
  }
  const int action = RowAction(*this, row);
  if (action != IA_NONE) deleteBinding(action);
}

void KeyboardMappingMenu::deleteBinding(int action) {
  const InputActionInfo* info = FindInputAction(action);
  InputManager* input = Input();
  if (info == nullptr || input == nullptr) return;
  if (input->unbind(action)) {
    refreshBindings(mLayoutName, mLayoutEditable);
    if (mOnBindingsChanged) mOnBindingsChanged();
  } else {
    NotifyError(std::string("Cannot delete keybinding \"") + info->displayName + "\"");
  }
}

void KeyboardMappingMenu::selectLayout(int option) {
  if (option >= 0 && option < static_cast<int>(mLayouts.size())) {
    const auto& [name, custom] = mLayouts[static_cast<std::size_t>(option)];
    if (InputManager* input = Input()) input->resolveBindings(name);
    refreshBindings(name, custom);
  }
  if (mOnBindingsChanged) mOnBindingsChanged();
}

void KeyboardMappingMenu::draw(RenderContext& context) {
  gui::Menu::draw(context);
  if (!mCapturing) return;
  gui::ContextCanvas canvas(context);
  drawCaptureOverlay(canvas);
}

void KeyboardMappingMenu::drawCaptureOverlay(gui::GuiCanvas& canvas) {
  if (!mCapturing || mCaptureItem < 0 || mCaptureItem >= static_cast<int>(mMenuItems.size())) return;
  MenuItem& item = mMenuItems[static_cast<std::size_t>(mCaptureItem)];
  const sf::IntRect& row = item.rowRect;
  if (row.width == 0 || row.height == 0) return;
  const float margin = 2.0f * mScale;
  const sf::FloatRect panel(static_cast<float>(row.left) - margin, static_cast<float>(row.top) - margin,
                            std::max(static_cast<float>(row.width) + 2.0f * margin, 1.0f),
                            std::max(static_cast<float>(row.height) + 2.0f * margin, 1.0f));
  gui::DrawPanel(canvas, panel, mScale, kCapturePanel, item.transform, gui::PanelAll);
  drawItemText(nullptr, canvas, "Press Key", kCaptureText, false, sf::Color::Transparent, item.transform,
               static_cast<float>(row.left) + static_cast<float>(row.width) / 2.0f,
               static_cast<float>(row.top) + static_cast<float>(row.height) / 2.0f, 0.5f, 0.5f);
}

void KeyboardMappingMenu::update(float seconds) {
  if (mCapturing) return;
  gui::Menu::update(seconds);
}

bool KeyboardMappingMenu::handleInput(int action) {
  if (mCapturing) return false;
  return gui::Menu::handleInput(action);
}

bool KeyboardMappingMenu::handleEvent(const sf::Event& event) {
  if (!mCapturing) return gui::Menu::handleEvent(event);
  InputManager* input = Input();
  if (event.type == sf::Event::KeyReleased) {
    // Still told to the input manager: a single-press key (the confirm key
    // that started the capture) is armed again only by its release.
    if (input != nullptr) input->actionForKeyEvent(event);
    return true;
  }
  if (event.type != sf::Event::KeyPressed) return true;

  mCapturing = false;
  const int key = static_cast<int>(event.key.code);
  if (key != sf::Keyboard::Escape && input != nullptr) {
    if (input->rebind(key, mCaptureAction)) {
      refreshBindings(mLayoutName, mLayoutEditable);
      if (mOnBindingsChanged) mOnBindingsChanged();
    } else {
      NotifyError(std::string("Key \"") + KeyToString(key) + "\" already mapped!");
    }
  }
  for (MenuItem& item : mMenuItems) item.highlighted = false;
  sClickConsumed = false;
  return true;
}

gui::Menu* BuildKeyboardMenu(std::function<void()> back, std::function<void()> bindingsChanged) {
  auto* menu = new KeyboardMappingMenu(bindingsChanged);
  menu->setAnchor(0.5f, 0.5f);
  menu->addTitle("Keyboard Configuration");
  menu->mDeleteSignal.connect([menu](int row) { menu->deleteBindingAt(row); });

  InputManager* input = Input();
  if (input != nullptr) menu->mLayouts = input->bindingList();
  std::vector<std::string> names;
  names.reserve(menu->mLayouts.size());
  for (const auto& layout : menu->mLayouts) names.push_back(layout.first);
  const int layoutRow = menu->addOptions(
      "Layout", names, [menu](gui::Menu* self, int row) { menu->selectLayout(self->itemAt(row).selectedOption); });

  const std::string current = input != nullptr ? input->mKeyboardMapping : std::string();
  bool custom = false;
  for (std::size_t i = 0; i < menu->mLayouts.size(); ++i) {
    if (menu->mLayouts[i].first == current) {
      menu->setOption(layoutRow, static_cast<int>(i));
      custom = menu->mLayouts[i].second;
      break;
    }
  }
  menu->addSpacer();

  for (const KeyMappingEntry& entry : sKeyMappingActions) {
    const InputActionInfo* info = FindInputAction(entry.action);
    if (info == nullptr) continue;
    const int row =
        menu->addActionButton(info->displayName, [menu](gui::Menu*, int index) { menu->startCapture(index); });
    menu->setPayload(row, info->name);
  }
  menu->refreshBindings(current, custom);

  menu->addSpacer();
  menu->addBackButton("Back", true, [back = std::move(back)](gui::Menu*, int) {
    // Written on every leave, changed or not.
    if (InputManager* manager = Input()) manager->saveBindings();
    if (back) back();
  });
  return menu;
}

}  // namespace tq
