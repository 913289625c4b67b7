// velmora_pictures <package folder>
// velmora_pictures --pixel-font <source font> <package font>
// The first writes png/random.png, png/cursors.png, the control hints' pictures
// (png/gui/button_*.png, lmb.png, rmb.png), the renderer's pictures, the
// credits' logo, the main menu's title and controller picture and the
// loading pictures; the second the small texts' pixel font (pixelfont.h).

#include <filesystem>
#include <iostream>
#include <string>

#include "../common/imagefile.h"
#include "../common/toolsupport.h"
#include "pictures.h"
#include "pixelfont.h"

int main(int argc, char** argv) {
  using namespace tq::tools;
  if (argc == 4 && std::string(argv[1]) == "--pixel-font") {
    std::string source;
    if (!ReadWholeFile(argv[2], source)) {
      std::cerr << "velmora_pictures: cannot read " << argv[2] << "\n";
      return 1;
    }
    std::string error;
    const std::string font = PixelFontWithFullCapitals(source, error);
    if (font.empty()) {
      std::cerr << "velmora_pictures: " << argv[2] << ": " << error << "\n";
      return 1;
    }
    return WriteWholeFile(argv[3], font) ? 0 : 1;
  }
  if (argc != 2) {
    std::cerr << "usage: velmora_pictures <package folder>\n"
                 "       velmora_pictures --pixel-font <source font> <package font>\n";
    return 2;
  }
  const std::filesystem::path png = std::filesystem::path(argv[1]) / "png";
  bool ok = SavePng(MakeRandomTexture(), (png / "random.png").string());
  ok = SavePng(MakeCursors(), (png / "cursors.png").string()) && ok;
  for (const NamedPicture& picture : HintPictures()) {
    ok = SavePng(picture.make(), (std::filesystem::path(argv[1]) / picture.path).string()) && ok;
  }
  for (const NamedPicture& picture : RendererPictures()) {
    ok = SavePng(picture.make(), (std::filesystem::path(argv[1]) / picture.path).string()) && ok;
  }
  for (const NamedPicture& picture : BackdropPictures()) {
    ok = SavePng(picture.make(), (std::filesystem::path(argv[1]) / picture.path).string()) && ok;
  }
  for (const NamedPicture& picture : CreditsPictures()) {
    ok = SavePng(picture.make(), (std::filesystem::path(argv[1]) / picture.path).string()) && ok;
  }
  for (const NamedPicture& picture : MenuPictures()) {
    ok = SavePng(picture.make(), (std::filesystem::path(argv[1]) / picture.path).string()) && ok;
  }
  for (const std::string& name : LoadingPictureNames()) {
    ok = SavePng(MakeLoadingPicture(name), (png / "loading" / name).string()) && ok;
  }
  return ok ? 0 : 1;
}
