// The system clipboard backend over SFML's clipboard.
#include <SFML/System/String.hpp>
#include <SFML/Window/Clipboard.hpp>
#include <locale>

#include "tq/platform/clipboard.h"

namespace tq::platform {

namespace {

class SfmlClipboard : public Clipboard {
 public:
  std::string getText() override { return sf::Clipboard::getString().toAnsiString(std::locale()); }
  void setText(const std::string& text) override {
    sf::Clipboard::setString(sf::String(text, std::locale()));
  }
};

}  // namespace

Clipboard& SystemClipboard() {
  static SfmlClipboard clipboard;
  return clipboard;
}

}  // namespace tq::platform
