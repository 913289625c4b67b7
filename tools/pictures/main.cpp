// velmora_pictures <package folder>
// Writes png/random.png, png/cursors.png, the control hints' pictures
// (png/gui/button_*.png, lmb.png, rmb.png), the renderer's pictures, the
// credits' logo, the main menu's title and controller picture and the
// loading pictures.

#include <filesystem>
#include <iostream>

#include "../common/imagefile.h"
#include "pictures.h"

int main(int argc, char** argv) {
  using namespace tq::tools;
  if (argc != 2) {
    std::cerr << "usage: velmora_pictures <package folder>\n";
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
