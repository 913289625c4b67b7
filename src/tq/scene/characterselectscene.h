#pragma once
// tq::CharacterSelectScene: the carousel of playable characters on which a new
// game's character is picked. The main menu owns one, starts it for a new
// game, forwards its frame, draw and input to it while it is open, and reads
// mBackRequested, mChosen and the chosen id with the modifier lists after
// every update. The drawing half lives in characterselectscene_draw.cpp.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/scene/scene.h"

namespace sf {
class Event;
class Texture;
}  // namespace sf

namespace tq {

struct ControllerState;

namespace Shaders {
class render_portrait;
}  // namespace Shaders

// An option switched on by typing its code on the character choice screen.
struct CodeOption {
  std::string name;  // shown in the notification
  std::string code;  // lower-case letters
  std::uint8_t value = 0;
};

extern const std::vector<CodeOption> gCharacterModifierOptions;
extern const std::vector<CodeOption> gGameModifierOptions;

class CharacterSelectScene : public Scene {
 public:
  struct CharacterPortrait {
    bool isNew = false;
    bool isCompleted = false;
    std::uint16_t characterId = 0;
    ResourceID portrait{};
    ResourceID overlay{};
    sf::Sprite portraitSprite;
    sf::Sprite overlaySprite;
    sf::Vector2f startPosition, currentPosition, targetPosition;
    sf::Vector2f startScale, currentScale, targetScale;
    float startAlpha = 0.0f, currentAlpha = 0.0f, targetAlpha = 0.0f;
    bool locked = false;
    bool onScreen = false;
    bool hasOverlay = false;
    int slot = -1;
    std::vector<CharacterPortrait> altSkins;
    int selectedAlt = -1;
  };

  // Where a visible slot (0..8, centre 4) puts a portrait.
  struct SlotLayout {
    sf::Vector2f position;
    sf::Vector2f scale;
    float alpha = 0.0f;
  };

  // How the scene reads the held left mouse button and the clock of its
  // repeat limits; replaceable where there is no real mouse or time.
  static std::function<bool()> sLeftButtonReader;
  static std::function<double()> sRepeatClock;

  static constexpr float kSlideSeconds = 0.125f;
  static constexpr float kBumpSeconds = 0.12f;
  static constexpr float kSkinSwitchSeconds = 0.1f;
  static constexpr std::size_t kMaxTyped = 100;

  // Both live beside the drawing, where the portrait shader is complete.
  CharacterSelectScene();
  ~CharacterSelectScene() override;

  bool start() override;
  bool shutdown() override;
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;
  void handleEvent(const sf::Event& event) override;
  void onWindowResized(unsigned width, unsigned height) override;
  void onInputDeviceChanged() override;
  void setKeyboardMode(bool keyboardMode) override;
  bool showsMouseCursor() override;

  void setSelection(int index, bool instant);
  void setHighlight(int index);
  void handleAction(int action);
  void targetCharacter(std::uint16_t id);
  void choose();
  SlotLayout slotLayout(int slot) const;

  std::string nameText(int entry, int alt) const;
  std::string descriptionText(int entry, int alt) const;
  std::string kitText(int entry, int alt) const;
  std::vector<int> traitsOf(int entry, int alt) const;

  // Drawing side (characterselectscene_draw.cpp).
  // Start's last step: the drawing textures and sprites, the portrait shader.
  void loadDrawingResources();
  // Shutdown's release of the drawing textures.
  void releaseDrawingResources();
  // The arrow's drawn bounds grown by 4 s on every side, at least 1 x 1.
  sf::FloatRect skinArrowHitRect(bool upper) const;
  static std::string traitIcon(int trait);

  // The skin an entry shows: its selected alternative skin or itself.
  static const CharacterPortrait& shownSkin(const CharacterPortrait& entry);

  // ---- State (the main menu and the drawing read it directly) ----
  float mTime = 0.0f;
  float mSinceChange = 0.0f;
  int mKitSeed = 0;
  bool mBackRequested = false;
  bool mChosen = false;
  std::uint16_t mChosenCharacterId = 0;
  std::vector<std::uint8_t> mCharacterModifiers;
  std::vector<std::string> mCharacterModifierNames;
  std::vector<std::uint8_t> mGameModifiers;
  std::vector<std::string> mGameModifierNames;
  bool mChoosing = false;
  float mChooseProgress = 0.0f;
  std::vector<CharacterPortrait> mEntries;
  std::unique_ptr<Shaders::render_portrait> mPortraitShader;

  // Drawing resources.
  sf::Sprite mSkinArrowUp;
  sf::Sprite mSkinArrowDown;
  sf::Sprite mBackPlate;
  sf::Sprite mFrame;
  sf::Sprite mLock;
  sf::Color mBackColour{6, 64, 80, 130};
  sf::Color mFrameColour{16, 74, 90, 130};
  // By icon name ("png/portraits/icon_back" is the trait plate).
  std::map<std::string, sf::Sprite> mIconSprites;
  std::map<std::string, sf::Texture*> mIconTextures;

  int mCurrent = 0;
  float mBump = 0.0f;
  std::string mNameText;
  std::string mDescriptionText;
  std::string mKitText;
  std::vector<int> mTraits;
  int mHighlight = -1;
  bool mHasAltSkins = false;
  bool mAnimating = false;
  float mAnimTime = 0.0f;
  bool mSkinSwitched = false;
  float mSkinSwitchTime = 0.0f;
  int mTarget = 0;
  float mScrollSpeed = 1.0f;
  std::vector<char> mTyped;
  bool mShowKit = false;
  bool mStickRepeating = false;
  sf::Vector2i mPointerAtKeyboardMode;
  double mWheel = 0.0;
  double mWheelCooldown = 0.0;
  sf::Vector2f mCentre;

 private:
  void rememberPointer();
  void refreshTexts();
  // The entry (clamped to the carousel) with the alternative skin, null
  // without entries.
  const CharacterPortrait* skinOf(int entry, int alt) const;
  // The portrait under the pointer, nearest the centre first; -1 for none.
  int hoveredEntry() const;
  void updateController(const ControllerState& state);
  void cycleSkin(bool next);
  // Appends a typed letter and acts on a code it completes; true when one did.
  bool typeLetter(char c);

  // Clock readings of the last stick step and the last accepted skin action.
  double mLastStickStep = 0.0;
  double mLastSkinAction = -1.0;
};

}  // namespace tq
