#pragma once
// tq::CreditsScene: the credits roll. An opening block, the three name lists
// of the package ("thx.txt", "testers.txt", "ks.txt") under their headings,
// the fund's acknowledgement and logo, the libraries line and a closing line
// scroll up the screen. The player can speed the roll up, run it backwards
// and leave; once the end has been on screen for a while the two developer
// characters are unlocked.
//
// Not a scene of the frame loop: the main menu owns one, starts it, forwards
// its frames, drawing and input, and polls mBackRequested.

#include <functional>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include "tq/scene/scene.h"

namespace tq {

namespace gui {
class GuiCanvas;
}  // namespace gui

// The lines of a text file of the resource package, decoded from UTF-8: split
// at line feeds (a final line feed ends the last line), one carriage return
// at a line's end dropped, empty lines kept. Characters that do not fit in 16
// bits are dropped and an incomplete sequence at the end stops the text. A
// missing or empty file gives no lines.
std::vector<std::wstring> ReadTextLines(const std::string& fileName);

// The progress toward the end-of-roll unlock, kept for the whole run of the
// program (0 ... 1), and its reset for tests.
float CreditsUnlockProgress();
void ResetCreditsUnlockProgressForTests();

class CreditsScene : public Scene {
 public:
  // Laid-out names in window pixels and the box around them.
  struct NameList {
    std::vector<sf::Text> texts;
    sf::FloatRect bounds;
  };

  struct OpeningRow {
    const char* text;
    bool emphasised;
  };
  static const OpeningRow sOpeningRows[10];

  static constexpr float kDefaultSpeed = 0.3f;
  static constexpr float kPauseSeconds = 5.0f;
  static constexpr const char* kLogoImage = "png/credits/fund_logo";

  // How a placed text's box is measured (the text's global bounds); tests
  // without a display measure by hand.
  static std::function<sf::FloatRect(const sf::Text&)> sTextBounds;

  ~CreditsScene() override;

  bool start() override;
  bool shutdown() override;
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;
  void handleEvent(const sf::Event& event) override;
  // The lists are laid out again at the window's current width.
  void onWindowResized(unsigned width, unsigned height) override;
  void onInputDeviceChanged() override;
  void setKeyboardMode(bool keyboardMode) override;
  // No cursor while a controller or the keyboard drives the scene.
  bool showsMouseCursor() override;

  // The roll (draw's UI layer) on any canvas.
  void drawRoll(gui::GuiCanvas& canvas);
  // Text scale and line spacing by window width, then the three lists.
  void layout();
  // One list from a package file in one or three columns.
  void buildList(const std::string& fileName, NameList& list, int columns);

  // ---- Members (public: the main menu polls mBackRequested) ----
  bool mBackRequested = false;
  float mPause = 0.0f;               // seconds since start, held at kPauseSeconds
  float mSpeed = kDefaultSpeed;      // roll units per second
  float mScroll = 0.0f;              // roll position, never below 0
  int mTextScale = 1;
  float mLineSpacing = 12.0f;
  NameList mThanks;
  NameList mTesters;
  NameList mCrowdfunders;
  sf::Sprite mLogo;
  bool mStickRepeating = false;
  double mLastStickStep = 0.0;       // on the menus' stick repeat clock
  int mPointerAtKeyboardModeX = 0;
  int mPointerAtKeyboardModeY = 0;

 private:
  void clearLists();
  void rememberPointer();
  void drawHeading(gui::GuiCanvas& canvas, float y, const std::string& text);
  void drawList(gui::GuiCanvas& canvas, const NameList& list, sf::Vector2f offset);
  // The heading and the list below the previous list; returns the list's Y.
  float drawSection(gui::GuiCanvas& canvas, const std::string& heading, const NameList& list,
                    const NameList& previous, float y);
};

}  // namespace tq
