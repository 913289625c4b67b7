#include <gtest/gtest.h>

#include <string>

#include "gui/support/fake_richtext.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/gui/richtextcolours.h"

namespace {

using tq::gui::RichLabel;
using tq::gui::RichString;

// With the fake font at scale 1: pixel step 1, sprite pixel 1, cell 8,
// margin d 3, blank 3, "M" 7 high, line ink th 9, baseline offset bo -1,
// line advance la 11, line gap g 5, paragraph gap pg 10.5.
constexpr float kD = 3, kBlank = 3, kTh = 9, kBo = -1, kLa = 11, kG = 5, kPg = 10.5f;

class RichLabelTest : public testing::Test {
 protected:
  RichLabel& laidOut(const std::string& markup) {
    label.mMarkup = markup;
    label.mDirty = true;
    label.layout(env);
    return label;
  }

  const RichLabel::LabelText* findText(const std::string& text) const {
    for (const auto& placed : label.mTexts) {
      if (placed.text == text) return &placed;
    }
    return nullptr;
  }

  tq::test::FakeRichTextEnvironment env;
  RichLabel label;
};

TEST_F(RichLabelTest, SizesFromContentMarginsAndMinimum) {
  laidOut("");
  EXPECT_TRUE(label.mTexts.empty());
  EXPECT_TRUE(label.mSprites.empty());
  // W = 2 mScale and H = 0: the box is the margins only.
  EXPECT_EQ(label.mSize, sf::Vector2f(2 + 2 * kD, 2 * kD));
  EXPECT_EQ(label.mBounds, sf::FloatRect(-3, -3, 2 + 4 * kD, 4 * kD));
  EXPECT_EQ(label.mLineAdvance, kLa);
  EXPECT_EQ(label.mPixelStep, 1.0f);

  laidOut("ab");  // 12 wide, one line of ink
  EXPECT_EQ(label.mSize, sf::Vector2f(12 + 2 + 2 * kD, kTh + 2 * kD));

  label.setMinSize({200, 100});
  EXPECT_TRUE(label.mDirty);
  label.layout(env);
  EXPECT_EQ(label.mSize.x, 200 - 4 * kD + 2 * kD);  // content width at least 188
  EXPECT_EQ(label.mSize.y, 100 - 4 * kD + 2 * kD);

  label.mScale = 2;  // margins, gaps and text grow with the scale
  label.mMinSize = {};
  laidOut("ab");
  EXPECT_EQ(label.mSize, sf::Vector2f(24 + 4 + 12, 18 + 12));
  EXPECT_EQ(label.mBounds, sf::FloatRect(-6, -6, 28 + 24, 18 + 24));
}

TEST_F(RichLabelTest, LinesParagraphRulesAndTheTitleGap) {
  laidOut("A\n=B");
  EXPECT_TRUE(label.mRules.empty());  // the mark after the first line feed is still on the first line

  laidOut("A\n=B\n=C");
  const float yB = kD + kG + kLa + kPg;
  ASSERT_EQ(label.mRules.size(), 1u);
  EXPECT_EQ(label.mRules[0], yB + kG + kLa);
  ASSERT_TRUE(findText("B") && findText("C"));
  EXPECT_EQ(findText("B")->position, sf::Vector2f(kD, yB + kBo));
  EXPECT_EQ(findText("C")->position.y - findText("B")->position.y, kG + kLa + kPg);
  EXPECT_EQ(label.mLineCount, 3);
  EXPECT_EQ(label.mFirstParagraphLines, 1);
  EXPECT_EQ(label.mSize.y, kTh + 2 * (kG + kLa + kPg) + 2 * kD);

  laidOut("A\n~B");  // a soft mark gives the gap without a rule
  EXPECT_TRUE(label.mRules.empty());
  EXPECT_EQ(findText("B")->position.y, kD + kG + kLa + kPg + kBo);

  // A title box sets the first paragraph apart by half a gap, and the box
  // gets one more gap at the foot.
  label.mTitleBoxColour = sf::Color::Blue;
  laidOut("Title\nBody");
  EXPECT_EQ(findText("Body")->position.y, kD + kG + kLa + kG / 2 + kBo);
  EXPECT_EQ(label.mSize.y, kTh + kG + kLa + kG / 2 + kG + 2 * kD);
}

TEST_F(RichLabelTest, WrappedLinesHangUnderTheFirstWord) {
  const std::string markup = RichString().appendHint("Jump over the wide chasm to reach the door", false).toMarkup();
  laidOut(markup);
  ASSERT_EQ(label.mLineCount, 2);
  const auto* first = findText("Jump over the wide chasm ");
  const auto* second = findText("to reach the door");
  ASSERT_TRUE(first && second);
  // The icon (8 + 1) and the blank come before the first word.
  EXPECT_EQ(first->position.x, kD + 9 + kBlank);
  EXPECT_EQ(second->position.x, first->position.x);
  EXPECT_EQ(second->position.y, first->position.y + kG + kLa);

  label.mHangingIndent = false;
  laidOut(markup);
  EXPECT_EQ(findText("to reach the door")->position.x, kD);

  // A break from the markup never hangs.
  label.mHangingIndent = true;
  laidOut("ab cd\nef");
  EXPECT_EQ(findText("ef")->position.x, kD);
}

TEST_F(RichLabelTest, IconsOfSuccessiveLinesLineUp) {
  // The second line's icon stands one blank further right; it snaps to the
  // first line's centre when that is within 2 (mScale + 1) = 4.
  const struct {
    float blank;
    float secondCentre;
  } cases[] = {
      {3, kD + 4},          // 3 apart: snapped
      {5, kD + 5 + 4},      // 5 apart: its own column
  };
  for (const auto& c : cases) {
    env.blankWidth = c.blank;
    laidOut("@[1:1]ab\n  @[2:1]cd");
    ASSERT_EQ(label.mSprites.size(), 2u);
    EXPECT_EQ(label.mSprites[0].position, sf::Vector2f(kD + 4, kD + kLa / 2)) << c.blank;
    EXPECT_EQ(label.mSprites[1].position.x, c.secondCentre) << c.blank;
    // The text after the icon follows the unsnapped position.
    EXPECT_EQ(findText("cd")->position.x, kD + c.blank + 9) << c.blank;
  }
}

TEST_F(RichLabelTest, HeaderSpritesStandCentredAboveTheBox) {
  laidOut("@<5@{*s/a:icon}@>@<5@{*s/b:icon}@>Hi");
  EXPECT_TRUE(label.mHasHeader);
  ASSERT_EQ(label.mSprites.size(), 2u);
  const auto& a = label.mSprites[0];
  const auto& b = label.mSprites[1];
  EXPECT_TRUE(a.header && a.starred && a.styled);
  EXPECT_EQ(a.styleColour, tq::gui::ColourBadgeGrey);
  EXPECT_EQ(a.scale, 1.0f);
  // Centred on the box, one sprite box (2 sp + cell) plus mScale apart, and
  // above the box's top edge.
  EXPECT_EQ((a.position.x + b.position.x) / 2, label.mSize.x / 2);
  EXPECT_EQ(b.position.x - a.position.x, 2 + 8 + 1);
  EXPECT_EQ(a.position.y, -3 - 4 - 6 + 1 + 4);
  EXPECT_EQ(b.position.y, a.position.y);
  // Header sprites take no room in the text flow.
  EXPECT_EQ(findText("Hi")->position.x, kD);
  EXPECT_EQ(label.mSize.x, 12 + 2 + 2 * kD);

  laidOut("Hi");
  EXPECT_FALSE(label.mHasHeader);
}

TEST_F(RichLabelTest, BadgesHangAtTheFootOfTheElementBefore) {
  laidOut(RichString().appendSpriteWithCount("item/bow", "icon", 3).appendText("Bow").toMarkup());
  ASSERT_EQ(label.mSprites.size(), 1u);
  EXPECT_TRUE(label.mSprites[0].styled);
  EXPECT_EQ(label.mSprites[0].styleColour, sf::Color::Black);
  const auto* badge = findText("3");
  ASSERT_TRUE(badge);
  // Centred on the cursor after the sprite, at the line's foot, in the small
  // badge font, with a round box in the sprite's style colour.
  const float afterSprite = kD + 8 + 1;
  EXPECT_EQ(badge->position, sf::Vector2f(afterSprite, kLa + kBo + kD));
  EXPECT_TRUE(badge->originBottomCentre);
  EXPECT_EQ(badge->size, 0.75f);
  EXPECT_EQ(badge->font, 2);
  EXPECT_TRUE(badge->badgeBox);
  EXPECT_EQ(badge->styleColour, sf::Color::Black);
  // The builder's two blanks make room for it; text after a styled sprite
  // sits one pixel step lower.
  const auto* bow = findText("Bow");
  ASSERT_TRUE(bow);
  EXPECT_EQ(bow->position, sf::Vector2f(afterSprite + 2 * kBlank, kD + kBo + 1));
  // A styled sprite adds a gap under the content.
  EXPECT_EQ(label.mSize.y, kTh + kG + 2 * kD);

  // After an unstyled sprite the badge has no box; a blank badge draws
  // nothing.
  laidOut("@{s/a:icon}@}7{x@{s/a:icon}@} {");
  ASSERT_TRUE(findText("7"));
  EXPECT_FALSE(findText("7")->badgeBox);
  EXPECT_EQ(label.mTexts.size(), 2u);

  // A badge that does not follow its element directly is placed at the
  // element's end and moves the cursor on.
  laidOut("@<5@{*s/a:icon}@}4{@>Hi");
  const auto* headerBadge = findText("4");
  ASSERT_TRUE(headerBadge);
  EXPECT_TRUE(headerBadge->badgeBox);
  EXPECT_EQ(headerBadge->styleColour, tq::gui::ColourBadgeGrey);
  EXPECT_EQ(findText("Hi")->position.x, kD + 3);
}

TEST_F(RichLabelTest, TextColoursAndStyles) {
  label.mTextColour = sf::Color(10, 20, 30);
  laidOut("^2a^9b^0c@<3d@>");
  EXPECT_EQ(findText("a")->colour, sf::Color(0xFF, 0x56, 0x78));
  EXPECT_EQ(findText("b")->colour, sf::Color::Magenta);
  EXPECT_EQ(findText("c")->colour, sf::Color(10, 20, 30));
  const auto* d = findText("d");
  EXPECT_TRUE(d->styled);
  EXPECT_EQ(d->styleColour, sf::Color(0x00, 0x6F, 0x9D));
  // Pieces follow each other with mScale between them; a styled piece
  // measures one blank wider.
  EXPECT_EQ(findText("b")->position.x, kD + 6 + 1);
  EXPECT_EQ(d->position.x, kD + 3 * 7);
  EXPECT_EQ(label.mSize.x, 4 * 6 + kBlank + 2 + 2 * kD);

  laidOut("@)ab(");  // a group is made wide
  EXPECT_TRUE(findText("ab")->wide);
  EXPECT_EQ(label.mSize.x, 13 + 2 + 2 * kD);
}

TEST_F(RichLabelTest, ShadowsAndJitterPlaceEachCharacter) {
  label.setShadowColour(sf::Color::Red);
  EXPECT_TRUE(label.mShadow);
  laidOut("ab");
  ASSERT_EQ(label.mTexts.size(), 4u);  // a shadow before each character
  EXPECT_EQ(label.mTexts[0].text, "a");
  EXPECT_EQ(label.mTexts[0].colour, sf::Color::Red);
  EXPECT_EQ(label.mTexts[0].position, sf::Vector2f(kD + 1, kD + kBo + 1));
  EXPECT_EQ(label.mTexts[1].position, sf::Vector2f(kD, kD + kBo));
  EXPECT_EQ(label.mTexts[3].position, sf::Vector2f(kD + 7, kD + kBo));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(label.mTexts[static_cast<std::size_t>(i)].index, i);
  EXPECT_EQ(label.mSize.x, 13 + 2 + 2 * kD);

  // Whole pieces: styled text, a negative graphics level, a plain font.
  laidOut("@<1ab@>");
  EXPECT_EQ(label.mTexts.size(), 2u);
  env.level = -1;
  laidOut("ab");
  EXPECT_EQ(label.mTexts.size(), 2u);
  env.level = 0;
  env.plainFont = true;
  laidOut("ab");
  EXPECT_EQ(label.mTexts.size(), 2u);

  label.setShadowColour(sf::Color::Transparent);
  EXPECT_FALSE(label.mShadow);
  laidOut("ab");
  EXPECT_EQ(label.mTexts.size(), 1u);
}

TEST_F(RichLabelTest, JitterRepeatsForTheSameSeed) {
  label.mJitter = true;
  label.mSeed = 12345;
  const std::string text(100, 'x');
  laidOut(text);
  ASSERT_EQ(label.mTexts.size(), 100u);
  const auto first = label.mTexts;
  int moved = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const sf::Vector2f grid(kD + 7 * static_cast<float>(i), kD + kBo);
    if (first[i].position != grid) ++moved;
  }
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 15);  // about one character in 32

  laidOut(text);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(label.mTexts[i].position, first[i].position) << i;
  }

  label.mSeed = 54321;
  laidOut(text);
  bool differs = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    differs = differs || label.mTexts[i].position != first[i].position;
  }
  EXPECT_TRUE(differs);
}

TEST_F(RichLabelTest, BoundsQueriesLayOutOnlyWhenDirty) {
  label.mMarkup = "a";
  const sf::IntRect bounds = label.getBounds(env, {100, 50}, {0.5f, 1.0f});
  EXPECT_FALSE(label.mDirty);
  // mSize (14, 15), box (-3, -3, 20, 21).
  EXPECT_EQ(bounds, sf::IntRect(100 - 7 - 3, 50 - 15 - 3, 20, 21));

  const int measured = env.measured;
  EXPECT_EQ(label.getBounds(env, {0, 0}, {0, 0}), sf::IntRect(-3, -3, 20, 21));
  EXPECT_EQ(env.measured, measured);

  label.setMinSize({0, 0});  // unchanged: still clean
  EXPECT_FALSE(label.mDirty);
  label.setMinSize({50, 0});
  EXPECT_TRUE(label.mDirty);

  label.clear();
  EXPECT_TRUE(label.mDirty);
  EXPECT_TRUE(label.mMarkup.empty());
  EXPECT_TRUE(label.mTexts.empty());

  // Each label draws its own seed for its effects.
  RichLabel other;
  EXPECT_GE(other.mSeed, 1);
}

}  // namespace
