#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tq/gui/richstring.h"

namespace {

using tq::gui::RichString;

TEST(RichString, BuilderOperationsWriteTheirMarkup) {
  const struct {
    const char* name;
    RichString built;
    const char* markup;
  } cases[] = {
      {"empty", RichString(), ""},
      {"coloured text", std::move(RichString().appendText("Hello", 2)), "^2Hello^0"},
      {"plain text", std::move(RichString().appendText("Hello")), "Hello"},
      {"empty text", std::move(RichString().appendText("", 2)), ""},
      {"key cap", std::move(RichString().appendKey("E")), "^4@<3E@>^0"},
      {"empty key", std::move(RichString().appendKey("")), ""},
      {"emphasis", std::move(RichString().appendEmphasis("fire")), "^0@<4@)fire(@>^0"},
      {"empty emphasis", std::move(RichString().appendEmphasis("")), "^0@<4@)(@>^0"},
      {"number", std::move(RichString().appendNumber(12)), "^0@<112@>^0"},
      {"negative number", std::move(RichString().appendNumber(-3)), "^0@<1-3@>^0"},
      {"sprite, blank badge", std::move(RichString().appendSprite("sprite/gui/d_hint", "icon", false, 1)),
       "@{sprite/gui/d_hint:icon}@} {"},
      {"sprite, count 5", std::move(RichString().appendSprite("sprite/gui/d_hint", "icon", false, 5)),
       "@{sprite/gui/d_hint:icon}@}5{"},
      {"sprite, no badge", std::move(RichString().appendSprite("sprite/gui/d_hint", "icon", false, -1)),
       "@{sprite/gui/d_hint:icon}"},
      {"sprite, count -4, blank after", std::move(RichString().appendSprite("s/a", "icon", true, -4)),
       "@{s/a:icon}@}-4{ "},
      {"block icon, two digits", std::move(RichString().appendBlockIcon(12, true, 12)), "@<0@[12:1]@}12{   @>"},
      {"block icon, wall, one", std::move(RichString().appendBlockIcon(7, false)), "@<0@[7:0]@} {  @>"},
      {"sprite with count", std::move(RichString().appendSpriteWithCount("item/bow", "icon", 3)),
       "@<0@{item/bow:icon}@}3{  @>"},
      {"sprite with count 10", std::move(RichString().appendSpriteWithCount("item/bow", "icon", 10)),
       "@<0@{item/bow:icon}@}10{   @>"},
      {"starred sprite", std::move(RichString().appendStarredSprite("sprite/gui/e_heal", "icon", 1)),
       "@<5@{*sprite/gui/e_heal:icon}@} {@>"},
      {"image", std::move(RichString().appendImage("png/gui/button_a")), "@(png/gui/button_a)"},
      {"hint", std::move(RichString().appendHint("Jump", false)), "@{sprite/gui/d_hint:icon}@} { ^5Jump^0"},
      {"hint with line feed", std::move(RichString().appendHint("Jump", true)),
       "@{sprite/gui/d_hint:icon}@} { ^5Jump^0\n"},
      {"hint text", std::move(RichString().appendHintText("Dig")), "^5Dig^0"},
      {"raw", std::move(RichString().appendRaw("^3x").appendRaw("")), "^3x"},
      {"line", std::move(RichString().appendLine("a", -1).appendText("b")), "a\n=b"},
      {"space and line feed", std::move(RichString().appendSpace().appendLineFeed()), " \n"},
      {"new line twice", std::move(RichString().appendText("a").newLine().newLine()), "a\n="},
      {"soft break then new line", std::move(RichString().appendText("a").softBreak().newLine()), "a\n="},
      {"new line then soft break", std::move(RichString().appendText("a").newLine().softBreak()), "a\n="},
      {"soft break twice", std::move(RichString().appendText("a").softBreak().softBreak()), "a\n~"},
      {"colour restored to current", std::move(RichString().setColour(3).appendText("x", 2).appendKey("K")),
       "^3^2x^3^4@<3K@>^3"},
      {"colour -1 writes nothing", std::move(RichString().setColour(-1).appendText("x")), "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.built.toMarkup(false), c.markup) << c.name;
  }
}

// The builder makes no text part with a badge itself; the writer still
// handles one, so the part is set by hand here.
RichString WithTextPart(const RichString::Part& part) {
  RichString built;
  built.appendText("placeholder");
  const_cast<RichString::Part&>(built.parts().back()) = part;  // the list itself is not const
  return built;
}

TEST(RichString, BadgesAfterTextButNotAfterASingleBlank) {
  const struct {
    const char* text;
    int badge;
    bool group;
    const char* markup;
  } cases[] = {
      {" ", 0, false, " "},
      {" ", 7, false, " "},
      {"x", 4, false, "x@}4{"},
      {"x", 0, false, "x@} {"},
      {"x", -1, false, "x"},
      {"a b", 0, true, "@)a b(@} {"},
  };
  for (const auto& c : cases) {
    RichString::Part part;
    part.text = c.text;
    part.badgeCount = c.badge;
    part.group = c.group;
    EXPECT_EQ(WithTextPart(part).toMarkup(), c.markup) << '"' << c.text << "\" " << c.badge;
  }
}

TEST(RichString, TrimRemovesBlanksAtLineEnds) {
  const struct {
    const char* raw;
    const char* trimmed;
  } cases[] = {
      {"Hi  \n=", "Hi \n="},      // "=" stops the end trim; one blank goes before the feed
      {"Hello @>^0 ", "Hello@>^0"},
      {"ab  \ncd", "ab \ncd"},
      {"x @} {", "x@} {"},
      {"a \n", "a"},             // end trim takes the feed, then the blank
      {" ", " "},                // a single character is never trimmed
      {"  ", " "},               // the first character always stays
      {"a\n \nb", "a\n\nb"},     // a blank that is the whole line still goes
      {"a ^2\nb", "a^2\nb"},     // colour changes are looked through
      {"a @>\nb", "a@>\nb"},
      {"@<1x @>^0", "@<1x@>^0"},
      {"ab", "ab"},
  };
  for (const auto& c : cases) {
    RichString built;
    built.appendRaw(c.raw);
    EXPECT_EQ(built.toMarkup(true), c.trimmed) << '"' << c.raw << '"';
    EXPECT_EQ(built.toMarkup(false), c.raw);
  }
}

TEST(RichString, AppendCopiesPartsAndTakesTheColour) {
  RichString first;
  first.appendText("a");
  RichString second;
  second.setColour(2).appendText("b");
  first.append(second);
  EXPECT_EQ(first.colour(), 2);
  EXPECT_EQ(first.toMarkup(), "a^2b");
  EXPECT_EQ(second.toMarkup(), "^2b");  // the source keeps its parts

  first.append(first);  // appending itself doubles the list
  EXPECT_EQ(first.toMarkup(), "a^2ba^2b");
  // Later builds restore to the taken-over colour.
  first.appendText("c", 5);
  EXPECT_EQ(first.toMarkup(), "a^2ba^2b^5c^2");
}

TEST(RichString, CopyAndMoveKeepEachBuilderUsable) {
  RichString original;
  original.setColour(3).appendText("a");
  RichString copy(original);
  copy.appendText("b");
  EXPECT_EQ(original.toMarkup(), "^3a");
  EXPECT_EQ(copy.toMarkup(), "^3ab");
  EXPECT_EQ(copy.colour(), 3);

  RichString moved(std::move(original));
  EXPECT_EQ(moved.toMarkup(), "^3a");
  EXPECT_EQ(moved.colour(), 3);
  // The moved-from builder is empty, colour 0, and can be built again.
  EXPECT_EQ(original.colour(), 0);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(original.toMarkup(), "");
  EXPECT_TRUE(original.parts().empty());
  original.appendText("c", 1).newLine();
  EXPECT_EQ(original.toMarkup(), "^1c^0\n=");

  RichString assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.toMarkup(), "^3a");
  EXPECT_EQ(moved.toMarkup(), "");  // NOLINT(bugprone-use-after-move)
}

}  // namespace
