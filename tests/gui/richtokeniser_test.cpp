#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "gui/support/fake_richtext.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/richstring.h"
#include "tq/gui/richtextcolours.h"
#include "tq/gui/richtokeniser.h"

namespace {

using tq::gui::RichSprite;
using tq::gui::RichStringTokeniser;

// The parts in a compact form: 'text', B'badge', G'group', S<i> (sprite i),
// H<i> (header sprite i), / (break), /w (wrapped break), = and ~ (marks).
std::string Describe(const RichStringTokeniser& t) {
  std::string out;
  for (const auto& part : t.parts) {
    if (!out.empty()) out += ' ';
    if (part.lineBreak) {
      out += part.wrapped ? "/w" : "/";
    } else if (part.paragraph) {
      out += "=";
    } else if (part.soft) {
      out += "~";
    } else if (part.sprite >= 0) {
      out += (part.header ? "H" : "S") + std::to_string(part.sprite);
    } else {
      out += std::string(part.badge ? "B" : part.group ? "G" : "") + "'" + t.textOf(part) + "'";
    }
  }
  return out;
}

struct Tokenised {
  tq::test::FakeRichTextEnvironment env;
  RichStringTokeniser tokens;
  Tokenised(const std::string& markup, int wrap) : tokens(markup, wrap, env) {}
};

TEST(RichStringTokeniser, PartsBreaksAndWrapping) {
  const struct {
    const char* markup;
    int wrap;
    const char* parts;
    int lines;
    int firstLines;
  } cases[] = {
      {"Hello world", 5, "'Hello ' /w 'world'", 2, 2},
      {"Hello world", 0, "'Hello world'", 1, 1},
      {"Hello world", 11, "'Hello world'", 1, 1},
      {"aaaa   bbbb", 4, "'aaaa ' /w 'bbbb'", 2, 2},  // the next line starts at a non-blank
      {"ab cd ef", 2, "'ab ' /w 'cd ' /w 'ef'", 3, 3},
      {"abcdef@{s/a:icon}x", 5, "'abcdef' S0 /w 'x'", 2, 2},  // a sprite's end may wrap
      {"abcdef@)gr(x", 5, "'abcdef' G'gr' /w 'x'", 2, 2},
      {"ab\ncd ef", 2, "'ab' / 'cd ' /w 'ef'", 3, 1},  // only first-paragraph wraps count
      {"^2Hi", 0, "'Hi'", 1, 1},
      {"@<3E@>", 0, "'E'", 1, 1},
      {"@{sprite/gui/d_hint:icon}@} {", 0, "S0 B' '", 1, 1},
      {"@<0@[12:1]@}12{   @>", 0, "S0 B'12' ' ' ' ' ' '", 1, 1},
      {"^0@<4@)fire(@>^0", 0, "G'fire'", 1, 1},
      {"a\n=b", 0, "'a' / = 'b'", 2, 1},
      {"a\n~b", 0, "'a' / ~ 'b'", 2, 1},
      {"a\n\n\nb", 0, "'a' / / 'b'", 3, 1},
      {"a\n\n\n\nb", 0, "'a' / / 'b'", 3, 1},
      {"a\n=\n=b", 0, "'a' / = = 'b'", 2, 1},  // a mark swallows the break after it
      {"x\n", 0, "'x'", 1, 1},
      {"x\n=\n~", 0, "'x'", 1, 1},
      {"a\n b", 0, "'a' / 'b'", 2, 1},  // a line loses one leading blank
      {"a\n  b", 0, "'a' / ' b'", 2, 1},
      {"  ab@>", 0, "' ' ' ' 'ab'", 1, 1},
      {"  ab", 0, "'  ab'", 1, 1},
      {"a =b", 0, "'a ' = 'b'", 1, 1},  // "=" cannot be printed
      {"1~2^3@>4", 0, "'1' ~ '2' '4'", 1, 1},
      {"@{name", 0, "", 1, 1},
      {"ab@{name", 0, "'ab'", 1, 1},
      {"ab@{name:icon", 0, "'ab'", 1, 1},
      {"ab@[12]cd", 0, "'ab'", 1, 1},
      {"a@?b", 0, "'a' '?b'", 1, 1},  // an '@' that opens no token is dropped
      {"a@", 0, "'a'", 1, 1},
      {"a^", 0, "'a'", 1, 1},
      {"ab@}5", 0, "'ab'", 1, 1},
      {"", 0, "", 1, 1},
  };
  for (const auto& c : cases) {
    const Tokenised t(c.markup, c.wrap);
    EXPECT_EQ(Describe(t.tokens), c.parts) << '"' << c.markup << "\" wrap " << c.wrap;
    EXPECT_EQ(t.tokens.lineCount, c.lines) << c.markup;
    EXPECT_EQ(t.tokens.firstParagraphLines, c.firstLines) << c.markup;
  }
}

TEST(RichStringTokeniser, ColoursStylesAndLines) {
  {
    const Tokenised t("^2Hi^9x", 0);
    ASSERT_EQ(t.tokens.parts.size(), 2u);
    EXPECT_EQ(t.tokens.parts[0].colour, 2);
    EXPECT_EQ(t.tokens.parts[1].colour, 9);  // drawn in magenta by the label
    EXPECT_FALSE(t.tokens.parts[0].styled);
  }
  {
    const Tokenised t("@<3E@>F", 0);
    ASSERT_EQ(t.tokens.parts.size(), 2u);
    EXPECT_TRUE(t.tokens.parts[0].styled);
    EXPECT_FALSE(t.tokens.parts[0].starred);
    EXPECT_EQ(t.tokens.parts[0].styleColour, sf::Color(0x00, 0x6F, 0x9D));
    EXPECT_FALSE(t.tokens.parts[1].styled);
    EXPECT_EQ(t.tokens.parts[1].styleColour, sf::Color::Black);
  }
  {
    // Leading blanks of a styled run are unstyled texts; a style opened
    // inside a style changes only its colour; a line feed ends the style.
    const Tokenised t("@<*2 x@<4y\nz", 0);
    EXPECT_EQ(Describe(t.tokens), "' ' 'x' 'y' / 'z'");
    const auto& p = t.tokens.parts;
    EXPECT_FALSE(p[0].styled);
    EXPECT_TRUE(p[1].styled && p[1].starred);
    EXPECT_EQ(p[1].styleColour, sf::Color(0xFF, 0x44, 0x88));
    EXPECT_TRUE(p[2].styled && p[2].starred);
    EXPECT_EQ(p[2].styleColour, sf::Color(0x99, 0xC3, 0xA0));
    EXPECT_FALSE(p[4].styled);
    EXPECT_TRUE(p[0].firstLine && p[2].firstLine && p[3].firstLine);
    EXPECT_FALSE(p[4].firstLine);
  }
  {
    // A badge is never styled; a group is styled as in force.
    const Tokenised t("@<1@{s/a:icon}@}3{@)g(@>", 0);
    const auto& p = t.tokens.parts;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].styled);
    EXPECT_TRUE(p[1].badge);
    EXPECT_FALSE(p[1].styled);
    EXPECT_TRUE(p[2].group && p[2].styled);
    EXPECT_EQ(p[2].styleColour, tq::gui::RichStyleColours[1]);
  }
  {
    // A style digit outside the table is no style colour.
    const Tokenised t("@<xa@>", 0);
    ASSERT_EQ(t.tokens.parts.size(), 1u);
    EXPECT_EQ(t.tokens.parts[0].styleColour, sf::Color::Transparent);
  }
}

TEST(RichStringTokeniser, SpritesIconsAndImages) {
  tq::test::FakeRichTextEnvironment env;
  env.images["png/gui/button_a"] = sf::Vector2u(34, 20);
  env.images["png/gui/dot"] = sf::Vector2u(5, 5);
  const RichStringTokeniser t(
      "@{sprite/gui/d_hint:icon}@[12:1]@[7:0]@[99999:1]@(png/gui/button_a)@(png/gui/dot)@(png/none)"
      "@<5@{*sprite/gui/e_heal:anim}@>",
      0, env);
  EXPECT_EQ(Describe(t), "S0 S1 S2 S3 S4 S5 H6");
  ASSERT_EQ(t.sprites.size(), 7u);

  EXPECT_EQ(t.sprites[0].kind, RichSprite::Kind::Sprite);
  EXPECT_EQ(t.sprites[0].resource, tq::GetResourceID("sprite/gui/d_hint"));
  EXPECT_EQ(t.sprites[0].animation, FourCC(std::string("icon")));

  EXPECT_EQ(t.sprites[1].kind, RichSprite::Kind::Block);
  EXPECT_EQ(t.sprites[1].block, 12);
  EXPECT_TRUE(t.sprites[1].foreground);
  EXPECT_EQ(t.sprites[2].block, 7);
  EXPECT_FALSE(t.sprites[2].foreground);
  EXPECT_EQ(t.sprites[3].block, 0);  // no such block type: nothing shown

  EXPECT_EQ(t.sprites[4].kind, RichSprite::Kind::Image);
  EXPECT_EQ(t.sprites[4].resource, tq::GetResourceID("png/gui/button_a"));
  EXPECT_EQ(t.sprites[4].imageSize, sf::Vector2u(34, 20));
  EXPECT_EQ(t.parts[4].cells, 4);  // (34 - 2) / 8
  EXPECT_EQ(t.parts[5].cells, 1);  // (5 - 2) / 8 is below one cell
  EXPECT_EQ(t.parts[0].cells, 1);

  EXPECT_TRUE(t.parts[6].header);
  EXPECT_TRUE(t.parts[6].styled);
  EXPECT_EQ(t.parts[6].styleColour, tq::gui::ColourBadgeGrey);
}

TEST(RichStringTokeniser, MissingImageStillTakesRoomOnTheLine) {
  // The image counts two characters: "ab " makes 5 > 3 and wraps; without
  // the image it would not.
  const Tokenised missing("@(png/none)ab cd", 3);
  EXPECT_EQ(Describe(missing.tokens), "'ab ' /w 'cd'");
  const Tokenised none("ab cd", 3);
  EXPECT_EQ(Describe(none.tokens), "'ab cd'");
}

TEST(RichStringTokeniser, LongRunsAreSplitIntoPieces) {
  // Without wrapping a run may be longer than one text piece holds.
  const std::string run(300, 'x');
  const Tokenised t(run + "@>" + std::string(200, 'y') + "@)" + std::string(130, 'g') + "(", 0);
  std::string joined;
  for (const auto& part : t.tokens.parts) {
    const std::string text = t.tokens.textOf(part);
    EXPECT_LE(text.size(), 128u);
    EXPECT_FALSE(text.empty());
    joined += text;
  }
  EXPECT_EQ(joined, run + std::string(200, 'y') + std::string(130, 'g'));
  EXPECT_EQ(t.tokens.parts.size(), 3u + 2u + 2u);
  EXPECT_TRUE(t.tokens.parts[5].group && t.tokens.parts[6].group);
}

TEST(RichStringTokeniser, ReadsWhatTheBuilderWrites) {
  using tq::gui::RichString;
  RichString built;
  built.appendText("Press ")
      .appendKey("E")
      .appendText(" to take ")
      .appendNumber(3)
      .newLine()
      .appendBlockIcon(12, true, 12)
      .appendText("Stone")
      .softBreak()
      .appendSpriteWithCount("item/bow", "icon", 2)
      .appendText("Bow", 2)
      .newLine()
      .appendHint("Dig", false)
      .appendEmphasis("now");
  const Tokenised t(built.toMarkup(false), 0);
  EXPECT_EQ(Describe(t.tokens),
            "'Press ' 'E' ' ' 'to take ' '3' / = S0 B'12' ' ' ' ' ' ' 'Stone' / ~ S1 B'2' ' ' ' ' 'Bow' / = S2 "
            "B' ' ' ' 'Dig' G'now'");
  const auto& p = t.tokens.parts;
  EXPECT_EQ(p[1].colour, 4);  // key name in black on a key cap
  EXPECT_EQ(p[1].styleColour, tq::gui::RichStyleColours[3]);
  EXPECT_EQ(p[4].colour, 0);
  EXPECT_EQ(p[4].styleColour, tq::gui::RichStyleColours[1]);
  EXPECT_EQ(p[19].colour, 2);
  EXPECT_EQ(p[25].colour, 5);  // hint text
  EXPECT_TRUE(p[26].styled);
  EXPECT_EQ(p[26].styleColour, tq::gui::RichStyleColours[4]);
  EXPECT_EQ(t.tokens.sprites[0].block, 12);
  EXPECT_EQ(t.tokens.sprites[1].resource, tq::GetResourceID("item/bow"));
  EXPECT_EQ(t.tokens.lineCount, 4);
  EXPECT_EQ(t.tokens.firstParagraphLines, 1);
  // An ordinary text keeps its lists inline.
  EXPECT_FALSE(t.tokens.parts.on_heap() || t.tokens.texts.on_heap() || t.tokens.sprites.on_heap());

  // The reserved characters have no escape: written as text they act as
  // markup when read back.
  const Tokenised reserved(RichString().appendText("1=2 ~ ^3 a@b").toMarkup(), 0);
  EXPECT_EQ(Describe(reserved.tokens), "'1' = '2 ' ~ ' ' ' ' 'a' 'b'");
}

TEST(RichStringTokeniserDeathTest, AnimationNameOfWrongLengthIsFatal) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture log;
        tq::test::FakeRichTextEnvironment env;
        bool threw = false;
        try {
          RichStringTokeniser first("a@{s/a:ico}b", 0, env);
        } catch (const std::runtime_error&) {
          threw = true;
        }
        // Once fatal messages no longer throw, reading still stops there.
        RichStringTokeniser second("a@{s/a:ico}b", 0, env);
        const bool stopped = second.parts.size() == 1 && second.textOf(second.parts[0]) == "a";
        const bool logged = log.count("Check failed: (str.length() == 4)") == 2;
        std::_Exit(threw && stopped && logged ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
