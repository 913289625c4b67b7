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
#include <SFML/System/Vector2.hpp>

#include "tq/gui/richtokeniser.h"

namespace tq::gui {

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

}  // namespace tq::gui
