// velmora_portraits <package folder> <stamp file>
// Writes a placeholder portrait for every playable character and an icon for
// every character trait, at the names the roster and the trait table give
// ("png/portraits/..."). Each picture is drawn from its name alone, so it is
// the same from run to run.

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

// A framed bust on a backdrop: the backdrop's hue and the skin's from the name.
sf::Image MakePortrait(const std::string& name) {
  const std::uint32_t hash = tq::tools::HashText(name);
  const sf::Color backdrop = tq::tools::Hsv(hash % 360, 0.35, 0.45);
  const sf::Color skin = tq::tools::Hsv((hash / 360) % 360, 0.45, 0.85);
  PixelCanvas c(48, 48, backdrop);
  c.fillEllipse(10, 30, 28, 24, tq::tools::Shade(skin, 0.7));  // shoulders
  c.fillEllipse(14, 8, 20, 22, skin);                           // head
  c.fillRect(19, 17, 3, 3, kInk);                               // eyes
  c.fillRect(27, 17, 3, 3, kInk);
  c.strokeRect(0, 0, 48, 48, kInk);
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
  return ok ? 0 : 1;
}
