// The character choice screen's state, lists, texts, animation and input.

#include "tq/scene/characterselectscene.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/gui.h"
#include "tq/gui/menu.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/scene/menuscreen.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

const std::vector<CodeOption> gCharacterModifierOptions = {{"Much Noble!", "tarnquell", 1}};
const std::vector<CodeOption> gGameModifierOptions = {{"Big Heads", "plumvort", 1}};

// The same mouse and clock as the menus'.
std::function<bool()> CharacterSelectScene::sLeftButtonReader = [] {
  return gui::Menu::sLeftButtonReader && gui::Menu::sLeftButtonReader();
};
std::function<double()> CharacterSelectScene::sRepeatClock = [] {
  return gui::Menu::sRepeatClock ? gui::Menu::sRepeatClock() : 0.0;
};

namespace {

using Portrait = CharacterSelectScene::CharacterPortrait;

constexpr std::uint16_t kZevo = 256;
constexpr std::uint16_t kZava = 257;
// This character opens on its third skin.
constexpr std::uint16_t kThirdSkinCharacter = 40;

constexpr float kSlotX[5] = {0.0f, 1.0f, 1.5f, 1.8f, 2.0f};
constexpr float kSlotY[5] = {-30.0f, -10.0f, 0.0f, 0.0f, 0.0f};
constexpr float kSlotScale[5] = {3.7f, 2.9f, 2.3f, 1.25f, 0.75f};
constexpr float kSlotAlpha[5] = {255.0f, 255.0f, 255.0f, 255.0f, 128.0f};

constexpr double kStickRepeat = 0.1;
constexpr double kStickRepeatVertical = 0.225;
constexpr double kSkinRepeat = 0.1;
constexpr double kSkinSameMoment = 0.001;
constexpr double kWheelCooldown = 0.1;
constexpr int kPointerSlack = 20;

void PlayMenuSound(int sfx) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, 0.0, 0.0, 1.0f);
}

const std::vector<PlayableCharacter>* Roster() {
  if (gCore == nullptr || gCore->characterManager == nullptr) return nullptr;
  return &gCore->characterManager->characters;
}

std::uint8_t ByteOf(const std::array<std::uint8_t, 512>& bytes, int id) {
  return id >= 0 && id < static_cast<int>(bytes.size()) ? bytes[static_cast<std::size_t>(id)] : 0;
}

// The portrait (or overlay) texture into the sprite, centred; false when the
// texture is missing.
bool LoadPortraitTexture(ResourceID id, sf::Sprite& sprite) {
  sf::Texture* texture = TextureManager::getTexture(id);
  if (texture == nullptr) {
    TQ_LOG(WARN) << "Couldn't load texture " << GetResourceName(id);
    return false;
  }
  sprite.setTexture(*texture, true);
  const sf::Vector2u size = texture->getSize();
  sprite.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  return true;
}

void ReleasePortraitTextures(const Portrait& entry) {
  TextureManager::releaseTexture(entry.portrait);
  if (entry.overlay != ResourceID()) TextureManager::releaseTexture(entry.overlay);
  for (const Portrait& skin : entry.altSkins) ReleasePortraitTextures(skin);
}

bool EndsWith(const std::vector<char>& typed, const std::string& code) {
  if (code.empty() || code.size() > typed.size()) return false;
  return std::equal(code.rbegin(), code.rend(), typed.rbegin());
}

// The letter, digit or punctuation a key types, 0 for any other key.
char TypedCharacter(int key) { return KeyToChar(key, false); }

int ClampIndex(int index, int count) { return std::clamp(index, 0, std::max(0, count - 1)); }

}  // namespace

bool CharacterSelectScene::start() {
  mTime = 0.0f;
  mTyped.clear();
  mChoosing = false;
  mStickRepeating = false;
  rememberPointer();
  mBackRequested = false;
  mChosen = false;
  mChosenCharacterId = 0;
  mCharacterModifiers.clear();
  mCharacterModifierNames.clear();
  mGameModifiers.clear();
  mGameModifierNames.clear();
  mHighlight = -1;
  mHasAltSkins = false;
  mCurrent = 0;
  // The first update keeps a scroll already asked for; none from the last
  // opening may linger.
  mTarget = 0;
  mBump = 0.0f;
  mScrollSpeed = 1.0f;
  mEntries.clear();

  if (const std::vector<PlayableCharacter>* roster = Roster()) {
    const AppState& app = gCore->appState;
    for (const PlayableCharacter& record : *roster) {
      const std::uint8_t u = ByteOf(app.characterUnlocks, record.id);
      bool shown = true;
      bool unlocked = false;
      switch (record.unlock.id) {
        case static_cast<int>(CharacterUnlock::Available):
          unlocked = true;
          break;
        case static_cast<int>(CharacterUnlock::Secret):
          shown = u != 0;
          unlocked = true;
          break;
        case static_cast<int>(CharacterUnlock::Challenge):
          unlocked = u != 0;
          break;
        case static_cast<int>(CharacterUnlock::Hidden):
          shown = false;
          break;
        default:
          break;
      }
      if (!shown) continue;

      Portrait entry;
      entry.characterId = static_cast<std::uint16_t>(record.id);
      entry.portrait = record.portrait;
      entry.locked = !unlocked;
      entry.isNew = u == 1;
      entry.isCompleted = ByteOf(app.completedWith, record.id) != 0;
      LoadPortraitTexture(entry.portrait, entry.portraitSprite);
      if (entry.characterId == kZevo || entry.characterId == kZava) {
        entry.overlay = GetResourceID(entry.characterId == kZevo ? "png/portraits/zevo_add" : "png/portraits/zava_add");
        entry.hasOverlay = LoadPortraitTexture(entry.overlay, entry.overlaySprite);
      }

      Portrait* base = nullptr;
      if (record.isVariant && unlocked) {
        for (Portrait& candidate : mEntries) {
          if (candidate.characterId == static_cast<std::uint16_t>(record.baseId) && !candidate.locked) {
            base = &candidate;
            break;
          }
        }
      }
      if (base != nullptr) {
        base->altSkins.push_back(std::move(entry));
      } else {
        mEntries.push_back(std::move(entry));
      }
    }
  }

  std::stable_partition(mEntries.begin(), mEntries.end(), [](const Portrait& e) { return !e.locked; });
  for (Portrait& entry : mEntries) {
    if (entry.characterId == kThirdSkinCharacter && entry.altSkins.size() >= 3) entry.selectedAlt = 2;
  }

  // The carousel's centre from the window now: the first layout (the host's
  // setSelection and the first update) comes before any draw or resize.
  const sf::Vector2u window = gui::GetGuiWindowSize();
  mCentre = {static_cast<float>(window.x) / 2.0f,
             static_cast<float>(window.y) / 2.0f - 60.0f * gui::GetOverlayScale()};

  loadDrawingResources();
  return true;
}

bool CharacterSelectScene::shutdown() {
  for (const Portrait& entry : mEntries) ReleasePortraitTextures(entry);
  mEntries.clear();
  releaseDrawingResources();
  return true;
}

void CharacterSelectScene::onWindowResized(unsigned width, unsigned height) {
  const float s = gui::GetOverlayScale();
  mCentre = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f - 60.0f * s};
  setSelection(mCurrent, true);
}

void CharacterSelectScene::onInputDeviceChanged() {
  mKeyboardMode = false;
  if (MenuControllerActive()) {
    setHighlight(mCurrent);
    rememberPointer();
  } else {
    setHighlight(-1);
  }
}

void CharacterSelectScene::setKeyboardMode(bool keyboardMode) {
  mKeyboardMode = keyboardMode;
  if (keyboardMode) {
    setHighlight(mCurrent);
    rememberPointer();
  }
}

bool CharacterSelectScene::showsMouseCursor() { return MenuScreenShowsCursor(mKeyboardMode); }

void CharacterSelectScene::rememberPointer() {
  if (gCore == nullptr) return;
  mPointerAtKeyboardMode = {gCore->mousePosition.first, gCore->mousePosition.second};
}

const CharacterSelectScene::CharacterPortrait* CharacterSelectScene::skinOf(int entry, int alt) const {
  if (mEntries.empty()) return nullptr;
  const Portrait& pci = mEntries[static_cast<std::size_t>(ClampIndex(entry, static_cast<int>(mEntries.size())))];
  TQ_CHECK(alt == -1 || alt < (int) pci.altSkins.size());
  if (alt < 0 || alt >= static_cast<int>(pci.altSkins.size())) return &pci;
  return &pci.altSkins[static_cast<std::size_t>(alt)];
}

const CharacterSelectScene::CharacterPortrait& CharacterSelectScene::shownSkin(const CharacterPortrait& entry) {
  if (entry.selectedAlt < 0 || entry.selectedAlt >= static_cast<int>(entry.altSkins.size())) return entry;
  return entry.altSkins[static_cast<std::size_t>(entry.selectedAlt)];
}

void CharacterSelectScene::setHighlight(int index) {
  mHighlight = index;
  refreshTexts();
}

void CharacterSelectScene::refreshTexts() {
  if (mEntries.empty()) return;
  const int alt = mEntries[static_cast<std::size_t>(mCurrent)].selectedAlt;
  mNameText = nameText(mCurrent, alt);
  mDescriptionText = descriptionText(mCurrent, alt);
  mKitText = kitText(mCurrent, alt);
  mTraits = traitsOf(mCurrent, alt);
}

CharacterSelectScene::SlotLayout CharacterSelectScene::slotLayout(int slot) const {
  const float s = gui::GetOverlayScale();
  const float g = 100.0f * s;
  const int d = std::min(std::abs(slot - 4), 4);
  const float side = slot < 4 ? -1.0f : 1.0f;
  SlotLayout layout;
  layout.position = mCentre + sf::Vector2f(side * kSlotX[d] * g, kSlotY[d]);
  float scale = s / 2.5f * kSlotScale[d];
  if (d == 0 && mBump > 0.0f) {
    scale += 0.4f * std::sin((1.0f - mBump / kBumpSeconds) * std::numbers::pi_v<float>);
  }
  layout.scale = {scale, scale};
  layout.alpha = kSlotAlpha[d];
  return layout;
}

void CharacterSelectScene::setSelection(int index, bool instant) {
  if (index != mCurrent && !instant) {
    mBump = kBumpSeconds;
    mSinceChange = 0.0f;
    mAnimating = true;
    mSkinSwitched = false;
    mAnimTime = 0.0f;
    PlayMenuSound(SFX_MENU_SWITCH_CHARACTER);
  }
  if (instant) {
    mAnimating = false;
    mSkinSwitched = false;
  }
  if (mEntries.empty()) return;

  const int count = static_cast<int>(mEntries.size());
  mCurrent = ClampIndex(index, count);
  const Portrait& current = mEntries[static_cast<std::size_t>(mCurrent)];
  mHasAltSkins = !current.altSkins.empty();
  mChosenCharacterId = shownSkin(current).characterId;
  if (instant) mTarget = mCurrent;

  for (int i = 0; i < count; ++i) {
    Portrait& entry = mEntries[static_cast<std::size_t>(i)];
    const int slot = i - mCurrent + 4;
    if (slot >= 0 && slot <= 8) {
      const SlotLayout layout = slotLayout(slot);
      if (!entry.onScreen || !mAnimating || entry.slot == -1) {
        entry.startPosition = entry.currentPosition = entry.targetPosition = layout.position;
        entry.startScale = entry.currentScale = entry.targetScale = layout.scale;
        entry.startAlpha = entry.currentAlpha = entry.targetAlpha = layout.alpha;
      } else {
        entry.startPosition = entry.currentPosition;
        entry.startScale = entry.currentScale;
        entry.startAlpha = entry.currentAlpha;
        entry.targetPosition = layout.position;
        entry.targetScale = layout.scale;
        entry.targetAlpha = layout.alpha;
      }
      entry.onScreen = true;
      entry.slot = slot;
    } else {
      entry.startPosition = entry.currentPosition = entry.targetPosition;
      entry.onScreen = false;
    }
  }
  refreshTexts();
}

void CharacterSelectScene::targetCharacter(std::uint16_t id) {
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    if (mEntries[i].characterId == id) {
      mTarget = static_cast<int>(i);
      return;
    }
  }
}

void CharacterSelectScene::choose() {
  mChoosing = true;
  mChooseProgress = 0.0f;
  PlayMenuSound(SFX_MENU_SELECT_CHARACTER);
}

std::string CharacterSelectScene::nameText(int entry, int alt) const {
  const Portrait* skin = skinOf(entry, alt);
  const std::vector<PlayableCharacter>* roster = Roster();
  if (skin == nullptr || roster == nullptr || roster->empty()) return {};
  const PlayableCharacter& record = FindPlayableCharacter(*roster, static_cast<std::int16_t>(skin->characterId));
  gui::RichString text;
  text.appendText(Trim(record.name));
  const auto mark = [&text](const char* word) {
    text.appendSpace();
    text.appendMarked(word);
    text.appendSpace();
  };
  if (skin->locked) mark("Locked!");
  if (skin->isNew) mark("New!");
  if (skin->isCompleted) mark("Completed!");
  return text.toMarkup();
}

std::string CharacterSelectScene::descriptionText(int entry, int alt) const {
  const Portrait* skin = skinOf(entry, alt);
  const std::vector<PlayableCharacter>* roster = Roster();
  if (skin == nullptr || roster == nullptr || roster->empty()) return {};
  const PlayableCharacter& record = FindPlayableCharacter(*roster, static_cast<std::int16_t>(skin->characterId));
  gui::RichString text;
  if (skin->locked) {
    text.appendHint(record.unlock.name, true);
  } else {
    text.appendText(record.description);
  }
  return text.toMarkup();
}

std::vector<int> CharacterSelectScene::traitsOf(int entry, int alt) const {
  const Portrait* skin = skinOf(entry, alt);
  const std::vector<PlayableCharacter>* roster = Roster();
  if (skin == nullptr || roster == nullptr || roster->empty()) return {};
  return FindPlayableCharacter(*roster, static_cast<std::int16_t>(skin->characterId)).traits;
}

std::string CharacterSelectScene::kitText(int entry, int alt) const {
  const Portrait* skin = skinOf(entry, alt);
  if (skin == nullptr || skin->locked) return {};
  Random random(static_cast<std::uint32_t>(mKitSeed));
  const StartingKit kit =
      BuildStartingKit(random, static_cast<std::int16_t>(skin->characterId), mCharacterModifiers);

  // Worn first, then the hotbar in slot order, the quick-use item and the
  // rest of the inventory.
  std::vector<const KitItem*> elements = {&kit.hat, &kit.armour, &kit.shield};
  for (const KitItem& item : kit.hotbar) elements.push_back(&item);
  elements.push_back(&kit.quickUse);
  for (const KitItem& item : kit.inventory) elements.push_back(&item);

  // Body parts worn as gear are not things the character carries.
  static const ResourceID horns = GetResourceID("item/elemental_horns");
  static const ResourceID wolfHead = GetResourceID("item/werewolf_head");
  gui::RichString text;
  for (const KitItem* element : elements) {
    if (element->count == 0 || element->item == horns || element->item == wolfHead) continue;
    if (element->item == ResourceID()) {
      if (element->blockType == 0) continue;
      const auto block = static_cast<std::uint16_t>(element->blockType);
      text.appendBlockIcon(block, element->foreground, element->count);
      text.appendText(TitleCase(GetBlockInfo(block, element->foreground).name));
    } else {
      const ItemInfo* info = GetItemInfo(element->item);
      if (info == nullptr) continue;
      text.appendSpriteWithCount(info->spriteName, "icon", element->count);
      text.appendText(TitleCase(info->name));
    }
    text.softBreak();
  }
  return text.toMarkup();
}

void CharacterSelectScene::update(float seconds) {
  if (mTime == 0.0f) {
    // The first frame lays the carousel out; a scroll already asked for stays.
    const int target = mTarget;
    setSelection(mCurrent, true);
    mTarget = target;
  }
  mTime += seconds;
  mSinceChange += seconds;

  if (mChoosing) {
    mChooseProgress += seconds;
    if (mChooseProgress >= 1.0f) {
      mChooseProgress = 1.0f;
      mChosen = true;
    }
    return;
  }

  if (!mEntries.empty()) mTarget = ClampIndex(mTarget, static_cast<int>(mEntries.size()));
  if (mTarget != mCurrent && !mAnimating) setSelection(mCurrent + (mTarget > mCurrent ? 1 : -1), false);
  if (mAnimating) {
    mAnimTime += seconds * mScrollSpeed;
    if (mAnimTime > kSlideSeconds) {
      mAnimTime = kSlideSeconds;
      mAnimating = false;
    }
  }

  if (mSkinSwitched) {
    mSkinSwitchTime += seconds;
    if (mSkinSwitchTime > kSkinSwitchSeconds) {
      mSkinSwitchTime = kSkinSwitchSeconds;
      mSkinSwitched = false;
    }
  }
  mBump = std::max(0.0f, mBump - seconds);

  InputManager* input = gCore != nullptr ? gCore->inputManager : nullptr;
  // The press that woke the controller does nothing here.
  if (mHighlight == -1 && input != nullptr && input->isControllerActive() && input->mControllerActivated) {
    rememberPointer();
    return;
  }

  if (!MenuControllerActive()) {
    if (mWheelCooldown > 0.0) {
      mWheelCooldown = std::max(0.0, mWheelCooldown - seconds);
    } else if (mWheel > 0.0) {
      mWheel = std::max(0.0, mWheel - 2.0 * seconds);
    } else if (mWheel < 0.0) {
      mWheel = std::min(0.0, mWheel + 2.0 * seconds);
    }
  } else if (input != nullptr) {
    updateController(input->mControllerState);
  }

  if (MenuControllerActive() || gCore == nullptr) return;
  if (mKeyboardMode) {
    const double dx = gCore->mousePosition.first - mPointerAtKeyboardMode.x;
    const double dy = gCore->mousePosition.second - mPointerAtKeyboardMode.y;
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) > kPointerSlack) {
      rememberPointer();
      setHighlight(-1);
      mKeyboardMode = false;
    }
  }
  if (!mKeyboardMode) {
    const int hovered = hoveredEntry();
    if (hovered == -1) {
      setHighlight(-1);
    } else if (hovered != mHighlight) {
      PlayMenuSound(SFX_MENU_HOVER);
      setHighlight(hovered);
    }
  }
}

void CharacterSelectScene::updateController(const ControllerState& state) {
  const std::pair<int, int> stick = state.getStickDirection();
  if (stick.first != 0 || stick.second != 0) {
    const double now = sRepeatClock();
    const double interval = stick.second != 0 ? kStickRepeatVertical : kStickRepeat;
    if (!mStickRepeating || now - mLastStickStep > interval) {
      mStickRepeating = true;
      mLastStickStep = now;
      int action = IA_NONE;
      if (stick.second == -1) {
        action = IA_MOVE_DOWN;
      } else if (stick.second == 1) {
        action = IA_MOVE_UP;
      } else if (stick.first == -1) {
        action = IA_MOVE_LEFT;
      } else if (stick.first == 1) {
        action = IA_MOVE_RIGHT;
      }
      rememberPointer();
      handleAction(action);
    }
  }

  const auto pad = [&state](int which) { return state.dpad[which] && !state.previousDpad[which]; };
  const auto button = [&state](int which) { return state.buttons[which] && !state.previousButtons[which]; };
  const int count = static_cast<int>(mEntries.size());
  if (pad(CP_LEFT)) {
    if (mBump <= 0.0f && mCurrent - 1 >= 0) {
      mTarget = mCurrent - 1;
      setHighlight(mTarget);
      mScrollSpeed = 1.0f;
    }
    rememberPointer();
  } else if (pad(CP_RIGHT)) {
    if (mBump <= 0.0f && mCurrent + 1 < count) {
      mTarget = mCurrent + 1;
      setHighlight(mTarget);
      mScrollSpeed = 1.0f;
    }
    rememberPointer();
  } else if (pad(CP_UP)) {
    handleAction(IA_MOVE_UP);
    rememberPointer();
  } else if (pad(CP_DOWN)) {
    handleAction(IA_MOVE_DOWN);
    rememberPointer();
  }

  if (button(CB_A)) {
    handleAction(IA_MENU_CONFIRM);
  } else if (button(CB_B) || button(CB_START) || button(CB_BACK)) {
    mBackRequested = true;
  } else if (button(CB_Y)) {
    handleAction(IA_INVENTORY);
  }
}

int CharacterSelectScene::hoveredEntry() const {
  if (gCore == nullptr) return -1;
  const float px = static_cast<float>(gCore->mousePosition.first);
  const float py = static_cast<float>(gCore->mousePosition.second);
  const int count = static_cast<int>(mEntries.size());
  for (int k = 0; k <= 8; ++k) {
    // mCurrent, -1, +1, -2, +2, ...
    const int offset = k == 0 ? 0 : (k % 2 == 1 ? -(k + 1) / 2 : k / 2);
    const int i = mCurrent + offset;
    if (i < 0 || i >= count) continue;
    const sf::Sprite& sprite = shownSkin(mEntries[static_cast<std::size_t>(i)]).portraitSprite;
    const sf::Vector2f centre = sprite.getPosition();
    const float w = 60.0f * sprite.getScale().x;
    const float h = 98.0f * sprite.getScale().y;
    if (px >= centre.x - w / 2.0f && px < centre.x + w / 2.0f && py >= centre.y - h / 2.0f &&
        py < centre.y + h / 2.0f) {
      return i;
    }
  }
  return -1;
}

void CharacterSelectScene::handleAction(int action) {
  if (mEntries.empty()) return;
  const int count = static_cast<int>(mEntries.size());
  if (action == IA_MENU_CONFIRM) {
    if (!shownSkin(mEntries[static_cast<std::size_t>(ClampIndex(mCurrent, count))]).locked) choose();
    return;
  }
  if (action == IA_INVENTORY) {
    mShowKit = !mShowKit;
    return;
  }
  if (mBump > 0.0f) return;

  switch (action) {
    case IA_MOVE_LEFT:
    case IA_MOVE_RIGHT: {
      const int next = mCurrent + (action == IA_MOVE_LEFT ? -1 : 1);
      if (next >= 0 && next < count) {
        mTarget = next;
        setHighlight(mTarget);
        mScrollSpeed = 1.0f;
      }
      return;
    }
    case IA_MOVE_UP:
    case IA_SCROLL_UP:
      cycleSkin(true);
      return;
    case IA_MOVE_DOWN:
    case IA_SCROLL_DOWN:
      cycleSkin(false);
      return;
    default:
      return;
  }
}

void CharacterSelectScene::cycleSkin(bool next) {
  const double now = sRepeatClock();
  const double since = now - mLastSkinAction;
  if (since >= kSkinSameMoment && since <= kSkinRepeat) return;
  mLastSkinAction = now;

  mTarget = ClampIndex(mTarget, static_cast<int>(mEntries.size()));
  Portrait& entry = mEntries[static_cast<std::size_t>(mTarget)];
  const int n = static_cast<int>(entry.altSkins.size());
  if (n == 0) return;
  entry.selectedAlt = next ? (entry.selectedAlt + 2) % (n + 1) - 1 : (entry.selectedAlt + n + 1) % (n + 1) - 1;
  mSkinSwitched = true;
  mSkinSwitchTime = 0.0f;
  mChosenCharacterId = shownSkin(entry).characterId;
  refreshTexts();
  PlayMenuSound(SFX_MENU_SWITCH_CHARACTER);
}

bool CharacterSelectScene::typeLetter(char c) {
  mTyped.push_back(c);
  if (mTyped.size() > kMaxTyped) mTyped.erase(mTyped.begin(), mTyped.end() - static_cast<long>(kMaxTyped));

  if (const std::vector<PlayableCharacter>* roster = Roster()) {
    for (const PlayableCharacter& record : *roster) {
      if (record.unlock.id != static_cast<int>(CharacterUnlock::Secret) || record.unlock.text.empty()) continue;
      if (ByteOf(gCore->appState.characterUnlocks, record.id) != 0 || !EndsWith(mTyped, record.unlock.text)) continue;
      const auto id = static_cast<std::uint16_t>(record.id);
      gCore->unlockCharacter(id, false);
      // Start again in place, keeping what the codes switched on for the
      // character.
      const int current = mCurrent;
      std::vector<std::uint8_t> modifiers = mCharacterModifiers;
      std::vector<std::string> names = mCharacterModifierNames;
      shutdown();
      start();
      mCharacterModifiers = std::move(modifiers);
      mCharacterModifierNames = std::move(names);
      mGameModifiers.clear();
      mGameModifierNames.clear();
      setSelection(current, true);
      targetCharacter(id);
      onInputDeviceChanged();
      return true;
    }
  }

  const auto matchOptions = [this](const std::vector<CodeOption>& options, std::vector<std::uint8_t>& values,
                                   std::vector<std::string>& names) {
    for (const CodeOption& option : options) {
      if (!EndsWith(mTyped, option.code)) continue;
      if (std::find(values.begin(), values.end(), option.value) == values.end()) {
        TQ_LOG(INFO) << option.name;
        if (gCore != nullptr) gCore->notify(option.name);
        values.push_back(option.value);
        names.push_back(option.name);
      }
      return true;
    }
    return false;
  };
  if (matchOptions(gCharacterModifierOptions, mCharacterModifiers, mCharacterModifierNames)) return true;
  return matchOptions(gGameModifierOptions, mGameModifiers, mGameModifierNames);
}

void CharacterSelectScene::handleEvent(const sf::Event& event) {
  if (mChoosing) return;
  const bool controller = MenuControllerActive();

  if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) {
    InputManager* input = gCore != nullptr ? gCore->inputManager : nullptr;
    int action = input != nullptr ? input->actionForKeyEvent(event) : IA_NONE;
    if (event.type == sf::Event::KeyReleased) return;

    if (!controller && !mKeyboardMode && action != IA_MENU) {
      mKeyboardMode = true;
      setHighlight(mCurrent);
      rememberPointer();
    }

    const char c = TypedCharacter(static_cast<int>(event.key.code));
    if (c >= 'a' && c <= 'z') {
      if (typeLetter(c)) return;
    } else {
      mTyped.clear();
    }

    switch (action) {
      case IA_PLAYER_MOVE_LEFT: action = IA_MOVE_LEFT; break;
      case IA_PLAYER_MOVE_RIGHT: action = IA_MOVE_RIGHT; break;
      case IA_PLAYER_MOVE_UP: action = IA_MOVE_UP; break;
      case IA_PLAYER_MOVE_DOWN: action = IA_MOVE_DOWN; break;
      case IA_JUMP: action = IA_MENU_CONFIRM; break;
      default: break;
    }
    if (mHighlight == -1 && !controller && action != IA_MENU) action = IA_NONE;
    rememberPointer();
    if (action == IA_MENU) {
      mBackRequested = true;
    } else {
      handleAction(action);
    }
  }

  if (controller || mKeyboardMode) return;
  if (sLeftButtonReader && sLeftButtonReader() && gCore != nullptr) {
    const sf::Vector2f pointer(static_cast<float>(gCore->mousePosition.first),
                               static_cast<float>(gCore->mousePosition.second));
    bool onArrow = false;
    if (mHasAltSkins) {
      if (skinArrowHitRect(true).contains(pointer)) {
        handleAction(IA_SCROLL_UP);
        onArrow = true;
      } else if (skinArrowHitRect(false).contains(pointer)) {
        handleAction(IA_SCROLL_DOWN);
        onArrow = true;
      }
    }
    if (!onArrow && mHighlight != -1 && !mEntries.empty()) {
      const int count = static_cast<int>(mEntries.size());
      const Portrait& current = mEntries[static_cast<std::size_t>(ClampIndex(mCurrent, count))];
      if (mHighlight == mCurrent && !shownSkin(current).locked) {
        choose();
      } else {
        mTarget = ClampIndex(mHighlight, count);
        mScrollSpeed = 1.5f;
      }
    }
  }

  if (event.type == sf::Event::MouseWheelScrolled && mWheelCooldown == 0.0) {
    mWheel += event.mouseWheelScroll.delta;
    if (mWheel <= -1.0 || mWheel >= 1.0) {
      handleAction(mWheel <= -1.0 ? IA_SCROLL_DOWN : IA_SCROLL_UP);
      mWheel = 0.0;
      mWheelCooldown = kWheelCooldown;
      rememberPointer();
    }
  }
}

}  // namespace tq
