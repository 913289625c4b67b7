// The developer music page's status lines drawn with the game's fonts into a
// 1280 x 720 target: three right-aligned lines in the bottom right corner,
// nothing elsewhere. MENUTREE_PICTURE_DIR, when set, keeps the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "support/silent_music_stream.h"
#include "support/temp_folder.h"
#include "system/support/package_fixture.h"
#include "tq/gui/guicanvas.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

const char* const kMenuTreePixelFont = "/usr/share/fonts/truetype/proggy/ProggyTiny.ttf";
const char* const kMenuTreeSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class MenuTreeDrawTest : public test::ResourceCoreTest {
 protected:
  void SetUp() override {
    test::TestPackage package;
    package.file("font/bavarg.ttf", test::ReadFileBytes(kMenuTreePixelFont));
    package.file("font/roundabout.ttf", test::ReadFileBytes(kMenuTreeSansFont));
    CoreSystem& core = startWithPackage(package, false, false);
    core.loadFonts();
    core.windowSettings.width = 1280;
    core.windowSettings.height = 720;
    ASSERT_TRUE(target.create(1280, 720));
    coreMusic = core.musicManager;
    music = std::make_unique<MusicManager>(std::make_unique<test::SilentMusicStream>(95.0f));
    core.musicManager = music.get();
  }
  void TearDown() override {
    scene.reset();
    if (gCore != nullptr) gCore->musicManager = coreMusic;
  }

  std::unique_ptr<MenuScene> scene = std::make_unique<MenuScene>();
  std::unique_ptr<MusicManager> music;
  MusicManager* coreMusic = nullptr;
  sf::RenderTexture target;
};

TEST_F(MenuTreeDrawTest, TheMusicStatusStandsInTheBottomRightCorner) {
  MusicTrack track;
  track.index = 0;
  track.name = "Dawn";
  track.tags = {MusicTag::Forest};
  music->mTracks.push_back(track);
  music->mCurrent = 0;
  music->mState = MusicState::Playing;

  target.clear(sf::Color::Black);
  gui::TargetCanvas canvas(target);
  scene->drawDebugMusicStatus(canvas);
  target.display();
  const sf::Image image = target.getTexture().copyToImage();
  if (const char* dir = std::getenv("MENUTREE_PICTURE_DIR")) {
    image.saveToFile((std::filesystem::path(dir) / "music_status.png").string());
  }

  // Light text rows: which rows of the picture hold any, and how far left.
  int lit = 0;
  int leftmost = 1280;
  int top = 720;
  for (unsigned y = 0; y < 720; ++y) {
    for (unsigned x = 0; x < 1280; ++x) {
      const sf::Color c = image.getPixel(x, y);
      if (c.r + c.g + c.b < 300) continue;
      ++lit;
      leftmost = std::min(leftmost, static_cast<int>(x));
      top = std::min(top, static_cast<int>(y));
    }
  }
  EXPECT_GT(lit, 200);
  // Right-aligned lines in the lower right quarter.
  EXPECT_GT(leftmost, 640);
  EXPECT_GT(top, 540);
  // The three lines are apart: a dark band separates each pair.
  int bands = 0;
  bool inText = false;
  for (unsigned y = static_cast<unsigned>(top); y < 720; ++y) {
    bool any = false;
    for (unsigned x = static_cast<unsigned>(leftmost); x < 1280 && !any; ++x) {
      const sf::Color c = image.getPixel(x, y);
      any = c.r + c.g + c.b >= 300;
    }
    if (any && !inText) ++bands;
    inText = any;
  }
  EXPECT_EQ(bands, 3);
}

}  // namespace
}  // namespace tq
