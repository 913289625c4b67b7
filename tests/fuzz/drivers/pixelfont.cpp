// The pixel font the pictures tool makes from the system's TrueType font
// (PixelFontWithFullCapitals). Damaged fonts are refused with a reason or
// rebuilt; a damaged font that still loads loads rebuilt too, and the
// system's font itself is always rebuilt.

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>

#include "fuzz/harness/fuzz.h"
#include "pictures/pixelfont.h"

namespace tq::fuzz {

namespace {

class PixelFontDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    // The directory and the tables the rebuild reads lie in the first bytes.
    return {{"system pixel font", ReadFile(VELMORA_PIXEL_FONT), 2048, 0}};
  }

  std::string run(const Input& input) override {
    std::string error;
    const std::string font = tools::PixelFontWithFullCapitals(input.bytes, error);
    if (font.empty()) {
      if (error.empty()) return "refused without a reason";
      if (input.bytes == input.seed->bytes) return "the system font was refused: " + error;
      return {};
    }
    sf::Font given;
    if (!given.loadFromMemory(input.bytes.data(), input.bytes.size())) return {};
    sf::Font rebuilt;
    if (!rebuilt.loadFromMemory(font.data(), font.size())) return "a font that loads does not load rebuilt";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakePixelFontDriver() { return std::make_unique<PixelFontDriver>(); }

}  // namespace tq::fuzz
