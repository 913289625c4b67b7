// The character names of the choice screen in the packaged title font: one
// letter drawn after the other with no hole between two letters of a word
// wider than the font's blank, and evenly spaced ("HUMA N" read as two
// words: an upright letter after a wide one stood apart by its side bearing).

#include <gtest/gtest.h>

#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "content/support/runtime_core.h"
#include "tq/common/stringtools.h"
#include "tq/gui/gamerichtext.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/gui/richtextenvironment.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {
namespace {

using CharacterNames = test::LoadedPackageSuite;

// The ink box of one placed letter, in the label's own pixels.
sf::FloatRect NameLetterInk(const gui::RichLabel::LabelText& placed) {
  sf::Text text = CreateText(placed.text, placed.font, placed.size, placed.wide).text;
  text.setPosition(placed.position);
  return text.getGlobalBounds();
}

TEST_F(CharacterNames, LettersOfEveryNameStandCloserThanABlank) {
  std::vector<PlayableCharacter> roster;
  BuildCharacterList(roster);
  ASSERT_FALSE(roster.empty());
  gCore->loadFonts();  // as the program does before its first frame
  gCore->graphicsSettings.graphicsLevel = 1;
  const gui::RichTextEnvironment& env = gui::GetGameRichTextEnvironment();

  // The name block's text scale on windows 720, 1080 and 2160 pixels high.
  for (const float scale : {5.0f, 6.0f, 9.0f}) {
    const float blank = env.measureText(scale, " ", 4, false).bounds.width;
    ASSERT_GT(blank, 0.0f);
    for (const PlayableCharacter& character : roster) {
      const std::string name = ToUpper(Trim(character.name));
      if (name.empty()) continue;
      SCOPED_TRACE(name + " at scale " + std::to_string(scale));
      gui::RichLabel label;
      label.mMarkup = gui::RichString().appendText(name).toMarkup();
      label.mFont = 4;
      label.mWrapWidth = 99;
      label.mScale = scale;
      label.setShadowColour(sf::Color(0, 0, 0, 64));
      label.layout(env);

      // Every other text is a letter's shadow; the letters follow each other.
      std::string shown;
      std::vector<sf::FloatRect> inks;
      for (std::size_t i = 1; i < label.mTexts.size(); i += 2) {
        shown += label.mTexts[i].text;
        inks.push_back(NameLetterInk(label.mTexts[i]));
      }
      std::string letters = name;
      std::erase(letters, ' ');
      std::string drawn = shown;
      std::erase(drawn, ' ');
      ASSERT_EQ(drawn, letters) << "one text per letter, each after its shadow";
      for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i] == ' ' || shown[i + 1] == ' ') continue;
        const float gap = inks[i + 1].left - (inks[i].left + inks[i].width);
        EXPECT_LE(gap, blank) << "between '" << shown[i] << "' and '" << shown[i + 1] << "'";
        // And evenly: one letter step (the text scale) between the inks, give
        // or take the pixel the advance is cut to.
        EXPECT_NEAR(gap, scale, 1.0f) << "between '" << shown[i] << "' and '" << shown[i + 1] << "'";
      }
    }
  }
}

}  // namespace
}  // namespace tq
