// The small texts' font (font 3, the credits' names) over the built package:
// an accented capital is the whole capital under its accent, so that
// "Émeric" does not read "émeric".

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <string>
#include <vector>

#include "content/support/runtime_core.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

using CreditsFont = test::LoadedPackageSuite;

// A glyph's ink as rows of '#' and '.', bottom row last, with where its top
// stands above the baseline.
struct GlyphInk {
  std::vector<std::string> rows;
  int top = 0;
};

GlyphInk InkOf(const sf::Font& font, wchar_t letter, unsigned size) {
  const sf::Glyph& glyph = font.getGlyph(letter, size, false);
  const sf::Image page = font.getTexture(size).copyToImage();
  GlyphInk ink;
  ink.top = -static_cast<int>(glyph.bounds.top);
  for (int y = 0; y < glyph.textureRect.height; ++y) {
    std::string row;
    for (int x = 0; x < glyph.textureRect.width; ++x) {
      const sf::Color c = page.getPixel(static_cast<unsigned>(glyph.textureRect.left + x),
                                        static_cast<unsigned>(glyph.textureRect.top + y));
      row.push_back(c.a >= 128 ? '#' : '.');
    }
    ink.rows.push_back(row);
  }
  return ink;
}

std::string Picture(const GlyphInk& ink) {
  std::string text;
  for (const std::string& row : ink.rows) text += row + "\n";
  return text;
}

TEST_F(CreditsFont, AccentedCapitalsStandFullHeightUnderTheirAccents) {
  gCore->loadFonts();
  const sf::Font* font = GetFontRecord(3).font;
  ASSERT_NE(font, nullptr);
  // The sizes the credits draw at on windows up to 800, 1400 and wider.
  for (const float scale : {1.0f, 2.0f, 3.0f}) {
    const unsigned size = CreateText(std::wstring(L"\u00C9"), scale).text.getCharacterSize();
    SCOPED_TRACE(size);
    for (const auto& [accented, plain, small] :
         {std::tuple{L'\u00C9', L'E', L'\u00E9'}, std::tuple{L'\u00C1', L'A', L'\u00E1'},
          std::tuple{L'\u00D6', L'O', L'\u00F6'}, std::tuple{L'\u00DC', L'U', L'\u00FC'}}) {
      const GlyphInk capital = InkOf(*font, accented, size);
      const GlyphInk letter = InkOf(*font, plain, size);
      const GlyphInk lower = InkOf(*font, small, size);
      SCOPED_TRACE(Picture(capital));
      EXPECT_NE(capital.rows, letter.rows);
      EXPECT_NE(capital.rows, lower.rows);
      // Taller than the capital, and the capital whole at its foot.
      ASSERT_GT(capital.top, letter.top);
      ASSERT_GE(capital.rows.size(), letter.rows.size());
      const std::vector<std::string> foot(capital.rows.end() - static_cast<long>(letter.rows.size()),
                                          capital.rows.end());
      EXPECT_EQ(foot, letter.rows) << Picture(letter);
    }
  }
}

}  // namespace
}  // namespace tq
