#pragma once
// tq::gui::RichLabel: the text object of the GUI. It holds a rich-text markup
// string and the settings that say how to present it, and lays it out on
// demand into placed texts, sprites and separator lines inside a padded box.
// Owners set the public settings directly and set mDirty where a setting
// changes the layout; the layout runs lazily before the next bounds query or
// draw.
//
// The layout measures through a RichTextEnvironment (fonts, image sizes,
// graphics settings); the placed texts and sprites are plain records that the
// drawing code turns into drawables.

#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/gui/richtokeniser.h"

namespace tq::gui {

class GuiCanvas;
class RichTextEnvironment;

class RichLabel {
 public:
  struct LabelSprite {
    int index = 0;          // place in mSprites
    RichSprite sprite;      // what to show, centred on its position
    sf::Vector2f position;
    float scale = 1.0f;
    bool styled = false;
    bool starred = false;
    bool header = false;
    sf::Color styleColour = sf::Color::Black;
  };

  struct LabelText {
    int index = 0;          // place in mTexts
    std::string text;
    // How the text is made: size, font and letter spacing for the text maker.
    float size = 1.0f;
    int font = 0;
    bool wide = false;
    sf::Vector2f position;
    // Badges hang from the middle of their bottom edge; other texts from
    // their top-left corner.
    bool originBottomCentre = false;
    sf::Color colour = sf::Color::White;  // fill and outline
    float pixelStep = 1.0f;
    bool styled = false;
    bool starred = false;
    // For a badge, the style colour of the element before it.
    sf::Color styleColour = sf::Color::Black;
    // A badge that gets a round box in its style colour.
    bool badgeBox = false;
  };

  RichLabel();

  // Stores the size; marks dirty only when it changed.
  void setMinSize(sf::Vector2i size);
  // Transparent turns the shadow off, any other colour turns it on in that
  // colour; takes effect at the next layout.
  void setShadowColour(sf::Color colour);
  // Empties the markup and the placed pieces; marks dirty.
  void clear();
  // Lays the markup out afresh and clears mDirty.
  void layout(const RichTextEnvironment& env);
  // Lays out when dirty; the box of the label placed at position with the
  // anchor given as a fraction of its size.
  sf::IntRect getBounds(const RichTextEnvironment& env, sf::Vector2f position, sf::Vector2f anchor);
  // The same through the game's fonts (GetGameRichTextEnvironment).
  void layout();
  sf::IntRect getBounds(sf::Vector2f position, sf::Vector2f anchor);
  // The box as draw places it: getBounds moved inside the canvas's view when
  // mClampToTarget is set.
  sf::IntRect getClampedBounds(GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor);
  // Draws the label with its anchor point (a fraction of its size) at the
  // position; scale enlarges the boxes about that point (and the content
  // too with mScaleContent). Lays out first when dirty; an empty markup draws
  // nothing. The drawn box goes to mDrawnBounds.
  void draw(GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor, float scale,
            const sf::Transform& transform);

  double mClock = 0.0;
  std::string mMarkup;
  sf::Color mTextColour = sf::Color::White;
  sf::Color mBackgroundColour = sf::Color::Transparent;
  sf::Color mTitleBoxColour = sf::Color::Transparent;
  sf::Color mTitleTextBoxColour = sf::Color::Transparent;
  bool mOutline = true;
  float mScale = 1.0f;
  float mPixelStep = 1.0f;
  float mLineAdvance = 1.0f;
  bool mJitter = false;
  bool mShadow = false;
  sf::Color mShadowColour = sf::Color::Black;
  bool mClampToTarget = true;
  int mWrapWidth = 24;
  bool mDirty = true;
  bool mHighlight = false;
  sf::Vector2i mMinSize;
  float mSpacing = 3.0f;
  int mSeed = 1;
  bool mWobble = false;
  int mFirstParagraphLines = 1;
  int mLineCount = 1;
  int mPanelFlags = 15;
  bool mHangingIndent = true;
  int mFont = 0;
  std::string mTitle;
  bool mHasHeader = false;
  bool mScaleContent = false;
  sf::IntRect mDrawnBounds;
  // Content size plus margins.
  sf::Vector2f mSize;
  // The box relative to the label's origin, in whole pixels.
  sf::FloatRect mBounds;
  std::vector<LabelSprite> mSprites;
  std::vector<LabelText> mTexts;
  std::vector<float> mRules;
};

// A menu's description panel shows the text: no panel behind it, wrapped at
// 50 characters, at the overlay scale.
void SetMenuDescription(RichLabel& label, const std::string& markup);
// The label's scale (0.01 at least), marking it for layout when it changes.
void SetLabelScale(RichLabel& label, float scale);

// Draws a markup string through a temporary label in the font on the
// background (transparent: none) and returns the drawn box. A scale of 0 or
// less draws at 0.01.
sf::IntRect DrawRichText(GuiCanvas& canvas, int font, sf::Vector2f position, sf::Vector2f anchor, float scale,
                         const std::string& markup, sf::Color background, bool clamp, int wrapWidth);
// The same in font 3 with a text colour, wrap width 24 and no clamping.
sf::IntRect DrawColouredRichText(GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor, float scale,
                                 const std::string& markup, sf::Color textColour, sf::Color background);

// The wobble curve of a text at time t with phase p in [0, 1): 0 for the
// first quarter of its period (1 + 0.3 p), then up to 1 and back to 0 along
// smoothsteps, then 0.
float RichTextPulse(double t, double p);

}  // namespace tq::gui
