// velmora_portraits <package folder> <stamp file>
// Writes a placeholder portrait for every playable character, an icon for
// every character trait, at the names the roster and the trait table give
// ("png/portraits/..."), and the choice screen's back plate, frame, lock,
// trait plate and overlays. Each picture is drawn from its name alone, so it
// is the same from run to run.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "common/imagefile.h"
#include "common/pixelcanvas.h"
#include "common/toolsupport.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/gameplay/charactermanager.h"

namespace {

using tq::tools::PixelCanvas;

const sf::Color kInk(20, 16, 24);

sf::Image ToImage(const PixelCanvas& canvas) {
  sf::Image image;
  image.create(static_cast<unsigned>(canvas.width()), static_cast<unsigned>(canvas.height()), sf::Color::Transparent);
  canvas.copyTo(image, 0, 0);
  return image;
}

// The card every portrait sits on: the choice screen's hit box is 60 x 98
// pixels of the portrait image.
constexpr int kCardWidth = 60;
constexpr int kCardHeight = 98;

// A standing figure on a clear card (the back plate shows through): the
// clothes' hue, the skin's and the hair's from the name.
sf::Image MakePortrait(const std::string& name) {
  const std::uint32_t hash = tq::tools::HashText(name);
  const sf::Color clothes = tq::tools::Hsv(hash % 360, 0.5, 0.7);
  const sf::Color skin = tq::tools::Hsv((hash / 360) % 360, 0.45, 0.85);
  const sf::Color hair = tq::tools::Hsv((hash / 7) % 360, 0.4, 0.35);
  PixelCanvas c(kCardWidth, kCardHeight);
  c.fillEllipse(12, 88, 36, 8, sf::Color(0, 0, 0, 90));                // shadow on the ground
  c.fillRect(21, 62, 8, 28, tq::tools::Shade(clothes, 0.6));             // legs
  c.fillRect(31, 62, 8, 28, tq::tools::Shade(clothes, 0.6));
  c.fillEllipse(10, 34, 10, 28, tq::tools::Shade(skin, 0.85));          // arms
  c.fillEllipse(40, 34, 10, 28, tq::tools::Shade(skin, 0.85));
  c.fillEllipse(14, 30, 32, 38, clothes);                               // body
  c.fillRect(26, 26, 8, 6, tq::tools::Shade(skin, 0.8));                 // neck
  c.fillEllipse(17, 6, 26, 24, skin);                                   // head
  c.fillEllipse(16, 3, 28, 11, hair);
  c.fillRect(23, 16, 3, 4, kInk);                                       // eyes
  c.fillRect(34, 16, 3, 4, kInk);
  c.fillRect(27, 24, 6, 1, tq::tools::Shade(skin, 0.6));                 // mouth
  c.outline(kInk);
  return ToImage(c);
}

// A badge: a disc in the name's hue with a light centre.
sf::Image MakeIcon(const std::string& name) {
  const sf::Color colour = tq::tools::Hsv(tq::tools::HashText(name) % 360, 0.6, 0.8);
  PixelCanvas c(16, 16);
  c.fillEllipse(1, 1, 14, 14, colour);
  c.fillEllipse(5, 5, 6, 6, tq::tools::Shade(colour, 1.4));
  c.outline(kInk);
  return ToImage(c);
}

// The back plate: a white card with cut corners that the screen tints.
sf::Image MakeBackPlate() {
  PixelCanvas c(kCardWidth, kCardHeight);
  c.fillRect(2, 0, kCardWidth - 4, kCardHeight, sf::Color::White);
  c.fillRect(0, 2, kCardWidth, kCardHeight - 4, sf::Color::White);
  c.fillRect(1, 1, kCardWidth - 2, kCardHeight - 2, sf::Color::White);
  return ToImage(c);
}

// The frame of a character whose game was completed: a gold rim with studs
// in the corners, clear inside.
sf::Image MakeFrame() {
  const sf::Color gold(230, 186, 70);
  PixelCanvas c(kCardWidth, kCardHeight);
  c.strokeRect(0, 0, kCardWidth, kCardHeight, tq::tools::Shade(gold, 0.6));
  c.strokeRect(1, 1, kCardWidth - 2, kCardHeight - 2, gold);
  c.strokeRect(2, 2, kCardWidth - 4, kCardHeight - 4, tq::tools::Shade(gold, 1.25));
  for (const int x : {0, kCardWidth - 6}) {
    for (const int y : {0, kCardHeight - 6}) {
      c.fillRect(x, y, 6, 6, gold);
      c.fillRect(x + 2, y + 2, 2, 2, tq::tools::Shade(gold, 1.4));
    }
  }
  return ToImage(c);
}

// A padlock in the middle of the card, in place of a locked portrait.
sf::Image MakeLock() {
  const sf::Color steel(168, 176, 188);
  PixelCanvas c(kCardWidth, kCardHeight);
  c.fillEllipse(18, 26, 24, 26, tq::tools::Shade(steel, 0.75));  // shackle
  c.fillEllipse(23, 31, 14, 18, sf::Color::Transparent);
  c.fillRect(14, 42, 32, 28, steel);                              // body
  c.fillRect(14, 42, 32, 3, tq::tools::Shade(steel, 1.2));
  c.fillEllipse(27, 50, 6, 6, kInk);                              // keyhole
  c.fillRect(29, 54, 2, 8, kInk);
  c.outline(kInk);
  return ToImage(c);
}

// The plate under each trait icon: a white rounded square the screen tints.
sf::Image MakeIconPlate() {
  PixelCanvas c(22, 22);
  c.fillRect(2, 0, 18, 22, sf::Color::White);
  c.fillRect(0, 2, 22, 18, sf::Color::White);
  c.fillRect(1, 1, 20, 20, sf::Color::White);
  return ToImage(c);
}

// The glow drawn additively over the two visitors' portraits: a ring round
// the head and a light at the chest.
sf::Image MakeOverlay(sf::Color colour) {
  PixelCanvas c(kCardWidth, kCardHeight);
  c.fillEllipse(11, 0, 38, 36, colour);
  c.fillEllipse(16, 4, 28, 28, sf::Color::Transparent);
  c.fillEllipse(24, 40, 12, 12, colour);
  return ToImage(c);
}

// The pictures of the choice screen itself.
struct ScreenPicture {
  const char* name;
  sf::Image (*make)();
};
const ScreenPicture kScreenPictures[] = {
    {"png/portraits/back", &MakeBackPlate},
    {"png/portraits/frame", &MakeFrame},
    {"png/portraits/lock", &MakeLock},
    {"png/portraits/icon_back", &MakeIconPlate},
    {"png/portraits/zevo_add", [] { return MakeOverlay(sf::Color(120, 255, 200)); }},
    {"png/portraits/zava_add", [] { return MakeOverlay(sf::Color(150, 200, 255)); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmora_portraits <package folder> <stamp file>\n";
    return 2;
  }
  const std::filesystem::path package(argv[1]);

  std::vector<tq::PlayableCharacter> roster;
  tq::BuildCharacterList(roster);
  std::set<std::string> portraits;
  for (const tq::PlayableCharacter& c : roster) portraits.insert(tq::GetResourceName(c.portrait));
  std::set<std::string> icons;
  // One past the last trait: the icon of an unknown trait.
  for (int trait = 0; trait <= tq::kCharacterTraitCount; ++trait) icons.insert(tq::CharacterTraitIcon(trait));

  bool ok = true;
  std::ofstream stamp(argv[2]);
  for (const std::string& name : portraits) {
    ok = tq::tools::SavePng(MakePortrait(name), (package / (name + ".png")).string()) && ok;
    stamp << name << "\n";
  }
  for (const std::string& name : icons) {
    ok = tq::tools::SavePng(MakeIcon(name), (package / (name + ".png")).string()) && ok;
    stamp << name << "\n";
  }
  for (const ScreenPicture& picture : kScreenPictures) {
    ok = tq::tools::SavePng(picture.make(), (package / (std::string(picture.name) + ".png")).string()) && ok;
    stamp << picture.name << "\n";
  }
  return ok ? 0 : 1;
}
