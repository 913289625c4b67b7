// The main menu scene drawn into render targets and read back by regions:
// the sky backdrop on the main layer, a menu and the hint bar on the UI
// layer, the title only on windows of at least 800 x 600, and the controller
// page's picture, released when the page is left and fetched again.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "renderer/support/gltest.h"
#include "scene/menuscene/support/menu_scene_fixture.h"
#include "support/image_regions.h"
#include "support/test_font.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/sprite.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

using gui::Menu;

const sf::Color kMsGround(0, 36, 48);

bool MsOpaque(sf::Color c) { return c.a > 128; }
bool MsBright(sf::Color c) { return c.r > 230 && c.g > 230 && c.b > 230; }
// Brighter than the palest sky, which the haze near the horizon mixes in.
bool MsPale(sf::Color c) { return c.r > 180 && c.g > 180 && c.b > 180; }
bool MsGround(sf::Color c) {
  return std::abs(c.r - kMsGround.r) < 6 && std::abs(c.g - kMsGround.g) < 6 && std::abs(c.b - kMsGround.b) < 6;
}
bool MsOrange(sf::Color c) { return c.a > 128 && c.r > 200 && c.g > 80 && c.g < 160 && c.b < 60; }

sf::Image MsSolid(unsigned w, unsigned h, sf::Color colour) {
  sf::Image image;
  image.create(w, h, colour);
  return image;
}

struct MsFrame {
  sf::Image main;
  sf::Image ui;
};

class MenuSceneDrawTest : public MenuSceneTest {
 protected:
  void TearDown() override {
    scene.reset();
    gCore->renderer = nullptr;
    gRenderHost = RenderHost();
  }

  // A started scene over a renderer with the sky programs, at this size.
  // The settings overrides and what else the user folder holds come first.
  MenuScene& open(unsigned width, unsigned height, const std::string& overrides = "{}",
                  const std::function<void()>& beforeStart = nullptr) {
    CoreSystem& core = startCore(overrides, static_cast<int>(width), static_cast<int>(height));
    if (beforeStart) beforeStart();
    EXPECT_TRUE(GiveCoreTestFont(core, 8));
    core.controllerMode = false;
    core.graphicsSettings.backgroundQuality = 2;
    core.graphicsSettings.legacyRenderer = false;
    resize(width, height);
    random = std::make_unique<sf::Texture>();
    random->loadFromImage(MsSolid(8, 8, sf::Color(128, 128, 128, 128)));
    random->setRepeated(true);
    renderer.mRandomnessTexture = random.get();
    renderer.mSkyShader = std::make_unique<Shaders::sky>();
    renderer.mSkyShader->load();
    renderer.mBackgroundLayerShader = std::make_unique<Shaders::render_background_layer>();
    renderer.mBackgroundLayerShader->load();
    core.renderer = &renderer;
    return startScene();
  }

  void resize(unsigned width, unsigned height) {
    gCore->windowSettings.width = static_cast<int>(width);
    gCore->windowSettings.height = static_cast<int>(height);
    gCore->mousePosition = {static_cast<int>(width) / 2, static_cast<int>(height) / 2};
    UseContentHost({width, height});
    gRenderHost.findImage = [this](ResourceID id) -> ImageResource* {
      auto it = pictures.find(GetResourceName(id));
      return it == pictures.end() ? nullptr : it->second.get();
    };
    ASSERT_TRUE(mainTarget.create(width, height));
    ASSERT_TRUE(uiTarget.create(width, height));
    if (scene != nullptr) scene->onWindowResized(width, height);
  }

  void addPicture(const std::string& name, const sf::Image& image) {
    auto resource = std::make_unique<ImageResource>();
    resource->path = name + ".png";
    resource->image = std::make_unique<sf::Image>(image);
    pictures[name] = std::move(resource);
  }

  // A menu of the scene's own, or a bare one of three buttons in its place.
  Menu* ensure(Menu*& member) {
    if (member == nullptr) {
      member = new Menu();
      for (const char* label : {"Alpha", "Beta", "Gamma"}) member->addButton(label, false, nullptr);
      scene->mAllMenus.push_back(member);
      scene->relayoutMenus();
    }
    return member;
  }

  MsFrame draw(const char* keepAs) {
    {
      RenderContext main(&mainTarget, "Main");
      main.clear(sf::Color::Black);
      scene->draw(main, 0);
      main.flush();
      main.display();
    }
    {
      RenderContext ui(&uiTarget, "UI");
      ui.clear(sf::Color(0, 0, 0, 0));
      scene->draw(ui, 1);
      ui.flush();
      ui.display();
    }
    MsFrame frame{mainTarget.getTexture().copyToImage(), uiTarget.getTexture().copyToImage()};
    if (const char* keep = std::getenv("VELMORA_KEEP_PICTURES"); keep != nullptr) {
      frame.main.saveToFile(std::string(keep) + "/" + keepAs + "_main.png");
      frame.ui.saveToFile(std::string(keep) + "/" + keepAs + "_ui.png");
    }
    return frame;
  }

  Renderer renderer;
  std::unique_ptr<sf::Texture> random;
  std::map<std::string, std::unique_ptr<ImageResource>> pictures;
  sf::RenderTexture mainTarget;
  sf::RenderTexture uiTarget;
};

TEST_F(MenuSceneDrawTest, TheSkyTheMenuAndTheHintsAreDrawn) {
  MenuScene& menus = open(1280, 720);
  // The key mapping menu has a key hint ("Clear"); the main menu has none
  // without a controller.
  menus.openMenu(ensure(menus.mKeyboardMenu), false);
  const MsFrame frame = draw("menuscene_keyboard");

  // The sky covers the main layer: neither the ground colour nor black.
  const sf::IntRect whole(0, 0, 1280, 720);
  const int sky = CountPixels(frame.main, whole, [](sf::Color c) { return !MsGround(c) && (c.r + c.g + c.b) > 30; });
  EXPECT_GT(sky, 1280 * 720 * 9 / 10);

  // The menu's rows sit about the centre of the UI layer.
  EXPECT_GT(CountPixels(frame.ui, {440, 160, 400, 400}, MsOpaque), 200);
  // The hint bar is in the bottom-right corner.
  const sf::IntRect corner(1280 - 320, 720 - 120, 320, 120);
  EXPECT_GT(CountPixels(frame.ui, corner, MsOpaque), 50);

  menus.openMenu(ensure(menus.mMainMenu), false);
  const MsFrame plain = draw("menuscene_main");
  EXPECT_EQ(CountPixels(plain.ui, corner, MsOpaque), 0);
}

TEST_F(MenuSceneDrawTest, TheMoonShowsHighInTheBackdropWhateverTheRegionsTimeOfDay) {
  // A plain white moon, so its pixels stand out of any sky.
  addPicture("png/bg/moon/water", MsSolid(32, 32, sf::Color::White));
  MenuScene& menus = open(1280, 720);
  menus.openMenu(ensure(menus.mSettingsMenu), false);
  for (const sf::Vector2u size : {sf::Vector2u(1280, 720), sf::Vector2u(1920, 1080), sf::Vector2u(800, 600)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    resize(size.x, size.y);
    // A region left at midnight, when its own moon is a speck below the view.
    renderer.mTimeOfDay = 0.0;
    const MsFrame frame = draw("menuscene_moon");
    EXPECT_EQ(renderer.mTimeOfDay, 0.0);

    // The moon is drawn at three times its picture's size, whole, in the
    // upper half of the view.
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    EXPECT_EQ(CountPixels(frame.main, {0, 0, w, h / 2}, MsPale), 96 * 96);
    EXPECT_EQ(CountPixels(frame.main, {0, h / 2, w, h - h / 2}, MsPale), 0);
  }
}

TEST_F(MenuSceneDrawTest, TheTitleShowsAboveTheMainMenuOnlyOnLargeEnoughWindows) {
  MenuScene& menus = open(1280, 720);
  menus.mTitleTexture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(menus.mTitleTexture->loadFromImage(MsSolid(200, 40, sf::Color::White)));
  menus.mTitleSprite.setTexture(*menus.mTitleTexture, true);
  menus.mTitleSprite.setOrigin(100.0f, 20.0f);
  Menu* main = ensure(menus.mMainMenu);
  Menu* other = ensure(menus.mSettingsMenu);

  struct Case {
    unsigned w, h;
    Menu* menu;
    bool title;
  };
  for (const Case& c : {Case{1280, 720, main, true}, Case{800, 600, main, true}, Case{799, 600, main, false},
                        Case{1024, 599, main, false}, Case{1280, 720, other, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.menu == main ? " main" : " settings"));
    resize(c.w, c.h);
    menus.openMenu(c.menu, false);
    const MsFrame frame = draw("menuscene_title");
    // Centred at 100 x h / 1080 + 100, scaled by h x 1.5 / 1080.
    const float s = static_cast<float>(c.h) * 1.5f / 1080.0f;
    const int cx = static_cast<int>(c.w) / 2;
    const int cy = static_cast<int>(100.0f * static_cast<float>(c.h) / 1080.0f + 100.0f);
    const sf::IntRect box(cx - static_cast<int>(90 * s), cy - static_cast<int>(15 * s), static_cast<int>(180 * s),
                          static_cast<int>(30 * s));
    const int bright = CountPixels(frame.main, box, MsBright);
    if (c.title) {
      EXPECT_GT(bright, box.width * box.height * 9 / 10);
    } else {
      EXPECT_LT(bright, box.width * box.height / 10);
    }
  }
}

// The package's title over the longest main menu (a save, and the debug
// setting's two load buttons): the word and its rule end well above the
// first button, at the smallest, the common and a large window.
TEST_F(MenuSceneDrawTest, ThePackagesTitleAndItsRuleStayClearOfTheFirstButton) {
  MenuScene& menus = open(1280, 720, R"({"debug_mode": true})", [] {
    std::filesystem::create_directories(SavesFolderPath());
    std::ofstream(std::filesystem::path(SavesFolderPath()) / "a.sav") << "x";
  });
  ASSERT_NE(menus.mMainMenu, nullptr);
  ASSERT_EQ(MenuLabels(*menus.mMainMenu).at(0), "Debug: Load");
  sf::Image title;
  ASSERT_TRUE(title.loadFromFile(std::string(VELMORA_PACKAGE_DIR) + "/png/velmora.png"));
  menus.mTitleTexture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(menus.mTitleTexture->loadFromImage(title));
  const sf::Vector2u size = menus.mTitleTexture->getSize();

  for (const sf::Vector2u window : {sf::Vector2u(800, 600), sf::Vector2u(1280, 720), sf::Vector2u(1920, 1080)}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    resize(window.x, window.y);
    menus.openMenu(menus.mMainMenu, false);
    menus.mTitleSprite = sf::Sprite();
    const MsFrame bare = draw("menuscene_untitled");
    menus.mTitleSprite.setTexture(*menus.mTitleTexture, true);
    menus.mTitleSprite.setOrigin(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
    const MsFrame titled = draw("menuscene_titled");

    // The title's lowest row: where the main layer differs from the bare sky.
    int lowestTitleRow = -1;
    for (unsigned y = 0; y < window.y; ++y) {
      for (unsigned x = 0; x < window.x && lowestTitleRow != static_cast<int>(y); x += 2) {
        const sf::Color a = titled.main.getPixel(x, y);
        const sf::Color b = bare.main.getPixel(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) lowestTitleRow = static_cast<int>(y);
      }
    }
    // The menu's highest drawn row on the UI layer.
    int firstButtonRow = -1;
    for (unsigned y = 0; y < window.y && firstButtonRow < 0; ++y) {
      for (unsigned x = 0; x < window.x; ++x) {
        if (MsOpaque(titled.ui.getPixel(x, y))) {
          firstButtonRow = static_cast<int>(y);
          break;
        }
      }
    }
    ASSERT_GT(lowestTitleRow, 0);
    ASSERT_GT(firstButtonRow, 0);
    EXPECT_LE(lowestTitleRow + static_cast<int>(window.y) / 40, firstButtonRow)
        << "title down to row " << lowestTitleRow << ", first button from row " << firstButtonRow;
  }
}

TEST_F(MenuSceneDrawTest, TheControllerPictureIsReleasedWhenThePageIsLeftAndFetchedAgain) {
  addPicture("png/gui/controller", MsSolid(240, 150, sf::Color(240, 120, 20)));
  MenuScene& menus = open(1280, 720);
  Menu* page = ensure(menus.mControllerPage);
  Menu* other = ensure(menus.mInputMenu);
  ImageResource& picture = *pictures["png/gui/controller"];

  menus.openMenu(page, false);
  ASSERT_NE(picture.texture, nullptr);
  EXPECT_EQ(menus.mControllerSprite.getTexture(), picture.texture.get());
  EXPECT_EQ(menus.mControllerSprite.getOrigin(), sf::Vector2f(120.0f, 75.0f));

  // The picture at the centre, scaled by 2 at 720 lines, the labels beside it.
  const MsFrame frame = draw("menuscene_controller");
  EXPECT_GT(CountPixels(frame.ui, {640 - 230, 360 - 140, 460, 280}, MsOrange), 460 * 280 * 9 / 10);
  EXPECT_EQ(CountPixels(frame.ui, {640 - 250, 0, 500, 360 - 160}, MsOrange), 0);
  // "Attack" and the other right-hand labels start at x = 220 on the picture.
  EXPECT_GT(CountPixels(frame.ui, {640 - 240 + 440, 360 - 150 + 60, 200, 140},
                        [](sf::Color c) { return MsOpaque(c) && !MsOrange(c); }),
            30);

  menus.openMenu(other, false);
  EXPECT_EQ(picture.texture, nullptr);
  EXPECT_EQ(menus.mControllerSprite.getTexture(), nullptr);
  menus.openMenu(page, false);
  ASSERT_NE(picture.texture, nullptr);
  EXPECT_EQ(menus.mControllerSprite.getTexture(), picture.texture.get());
}

// Brown like the backdrop's asteroid shards.
bool MsShard(sf::Color c) { return c.a > 0 && c.r > 150 && c.g > 70 && c.g < 110 && c.b < 40; }

TEST_F(MenuSceneDrawTest, TheBackdropsShardsStayOnTheMainLayerUnderTheMenu) {
  MenuScene& menus = open(1280, 720);
  Menu* main = ensure(menus.mMainMenu);
  menus.openMenu(main, false);
  const MsFrame bare = draw("menuscene_no_shards");

  // A field of brown shards all over the backdrop.
  sf::Texture shard;
  ASSERT_TRUE(shard.loadFromImage(MsSolid(12, 12, sf::Color(190, 90, 20))));
  for (int i = 0; i < 21; ++i) {
    for (int j = 0; j < 11; ++j) {
      Renderer::Asteroid asteroid;
      asteroid.x = -1.0 + 0.1 * i;
      asteroid.y = -0.5 + 0.1 * j;
      asteroid.sprite = Sprite(shard, sf::IntRect(0, 0, 12, 12));
      asteroid.sprite.setOrigin(6.0f, 6.0f);
      renderer.mAsteroids.push_back(asteroid);
    }
  }
  const MsFrame shards = draw("menuscene_shards");

  // They are drawn on the main layer, behind everything of the menu: the UI
  // layer is the same picture with or without them, and none of its pixels
  // is a shard's.
  EXPECT_GT(CountPixels(shards.main, {0, 0, 1280, 720}, MsShard), 1000);
  EXPECT_EQ(CountPixels(shards.ui, {0, 0, 1280, 720}, MsShard), 0);
  EXPECT_EQ(CountPixels(bare.ui, {0, 0, 1280, 720}, MsOpaque), CountPixels(shards.ui, {0, 0, 1280, 720}, MsOpaque));
  ASSERT_EQ(bare.ui.getSize(), shards.ui.getSize());
  const std::size_t bytes = 1280u * 720u * 4u;
  EXPECT_TRUE(std::equal(bare.ui.getPixelsPtr(), bare.ui.getPixelsPtr() + bytes, shards.ui.getPixelsPtr()));
}

// The longest run of pale pixels along any row or column of the picture.
int MsLongestPaleRun(const sf::Image& image) {
  const sf::Vector2u size = image.getSize();
  int longest = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const unsigned lines = pass == 0 ? size.y : size.x;
    const unsigned length = pass == 0 ? size.x : size.y;
    for (unsigned line = 0; line < lines; ++line) {
      int run = 0;
      for (unsigned i = 0; i < length; ++i) {
        const sf::Color c = pass == 0 ? image.getPixel(i, line) : image.getPixel(line, i);
        run = MsPale(c) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
  }
  return longest;
}

TEST_F(MenuSceneDrawTest, TheStarsLayerShowsPointsOfLightNotBlockSizedSquares) {
  // A stars picture of single bright texels, one in every four by four.
  sf::Image stars = MsSolid(128, 128, sf::Color::Transparent);
  for (unsigned y = 1; y < 128; y += 4) {
    for (unsigned x = 2; x < 128; x += 4) stars.setPixel(x, y, sf::Color(240, 246, 210, 255));
  }
  addPicture("png/bg/layer_stars", stars);
  MenuScene& menus = open(1280, 720);
  menus.openMenu(ensure(menus.mSettingsMenu), false);
  const MsFrame frame = draw("menuscene_stars");
  // A texel of the picture spans a block of the backdrop (24 pixels at its
  // zoom of 3): the stars are points of a few pixels within it, many of them
  // over the view.
  EXPECT_GT(CountPixels(frame.main, {0, 0, 1280, 720}, MsPale), 300);
  EXPECT_LE(MsLongestPaleRun(frame.main), 4);
}

}  // namespace
}  // namespace tq::test
