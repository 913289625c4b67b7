// The character names of the choice screen in the packaged title font: one
// letter drawn after the other with no hole between two letters of a word
// wider than the font's blank ("HUMA N" read as two words).

#include <gtest/gtest.h>

#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "content/support/runtime_core.h"
#include "tq/common/stringtools.h"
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

      // Every other text is a letter's shadow; the letters of one word
      // follow each other.
      std::vector<sf::FloatRect> letters;
      std::string shown;
      for (std::size_t i = 1; i < label.mTexts.size(); i += 2) {
        shown += label.mTexts[i].text;
        letters.push_back(NameLetterInk(label.mTexts[i]));
      }
      std::string expected = name;
      std::erase(expected, ' ');
      ASSERT_EQ(shown, expected) << "one text per letter, each after its shadow";
      std::size_t letter = 0;
      for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == ' ') continue;
        if (name[i + 1] != ' ') {
          const float gap = letters[letter + 1].left - (letters[letter].left + letters[letter].width);
          EXPECT_LE(gap, blank) << "between '" << name[i] << "' and '" << name[i + 1] << "'";
        }
        ++letter;
      }
    }
  }
}

}  // namespace
}  // namespace tq
