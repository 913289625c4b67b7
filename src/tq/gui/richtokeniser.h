#pragma once
// tq::gui::RichStringTokeniser reads one rich-text markup string (see
// richstring.h) into a flat list of layout parts, the sprites they show and
// the texts they print, breaking lines where the markup asks and where a line
// grows past the wrap width (in characters).
//
// Sprites are kept as descriptions (what to show and how big an image is);
// whoever draws them turns each into a ready sprite, centred on its origin.

#include <cstdint>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "vek/fixed_string.h"
#include "vek/inlined_vector.h"

namespace tq::gui {

class RichImageLookup;

// One sprite of a rich text.
struct RichSprite {
  enum class Kind : std::uint8_t { Sprite, Block, Image };
  Kind kind = Kind::Sprite;
  ResourceID resource;         // the sprite (Sprite) or image (Image)
  FourCC animation;            // Sprite
  std::uint16_t block = 0;     // Block
  bool foreground = false;     // Block: foreground form, else wall form
  sf::Vector2u imageSize;      // Image: its texture's size

  friend bool operator==(const RichSprite&, const RichSprite&) = default;
};

class RichStringTokeniser {
 public:
  static constexpr int kTextCapacity = 128;
  using Text = vek::fixed_string<kTextCapacity>;

  struct Part {
    int colour = 0;          // text colour index in force
    int sprite = -1;         // index into sprites, -1 for none
    bool lineBreak = false;  // the line ends here
    bool wrapped = false;    // the break was made by wrapping
    int text = 0;            // index into texts (0 for parts without text)
    bool badge = false;
    bool group = false;
    int cells = 1;           // width in character cells
    bool paragraph = false;  // a paragraph mark
    bool soft = false;       // a soft mark
    bool styled = false;
    bool starred = false;
    sf::Color styleColour = sf::Color::Black;
    bool firstLine = false;  // made before the markup's first line feed
    bool header = false;     // a header sprite

    // Neither sprite, break nor mark: plain text, badges and groups.
    bool isText() const { return sprite < 0 && !lineBreak && !paragraph && !soft; }
  };

  // Reads the markup; wrapWidth below 1 turns wrapping off. Images are sized
  // through the lookup.
  RichStringTokeniser(const std::string& markup, int wrapWidth, const RichImageLookup& images);

  vek::inlined_vector<Part, 64, true> parts;
  vek::inlined_vector<RichSprite, 32, true> sprites;
  vek::inlined_vector<Text, 32, true> texts;
  // Lines taken by the text before the first line feed.
  int firstParagraphLines = 1;
  // 1 + the number of line-break parts.
  int lineCount = 1;

  // The text of a part.
  std::string textOf(const Part& part) const { return texts[static_cast<std::size_t>(part.text)].str(); }
};

}  // namespace tq::gui
