// Character select drawn at two window sizes with plain-coloured pictures,
// checked by regions of the two layers: the slots (the outer ones faded),
// the scale that follows the window, a locked character's lock, the
// description only on the taller window, the kit panel and the choose fade.

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "system/support/core_fixture.h"
#include "support/test_font.h"
#include "support/image_regions.h"
#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/characterselectscene.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace {

using tq::CharacterSelectScene;

const sf::Color kCsPortrait(200, 40, 40);
const sf::Color kCsLock(230, 200, 40);

bool CsRed(sf::Color c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool CsYellow(sf::Color c) { return c.r > 150 && c.g > 150 && c.b < 100; }
bool CsBluish(sf::Color c) { return c.a > 0 && c.b > 120 && c.b > c.r + 60; }

struct CsFrame {
  sf::Image main;
  sf::Image ui;
};

class CharacterSelectDrawTest : public tq::test::CoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 8));
    core.graphicsSettings.graphicsLevel = 1;
    core.controllerMode = false;
    roster = new tq::CharacterManager();
    core.characterManager = roster;
    // Six available characters, one unlocked challenge that was completed,
    // two locked challenges: seven unlocked entries, then two locked.
    for (int i = 0; i < 9; ++i) {
      tq::PlayableCharacter c;
      c.id = static_cast<std::int16_t>(i == 1 ? 256 : i + 1);  // the second has a glow overlay
      c.name = "Tester " + std::to_string(i + 1);
      c.unlock = i < 6 ? tq::AvailableUnlock() : tq::ChallengeUnlock("Find the key.");
      c.description = "A tester of things.";
      c.traits = {0, 3};
      c.portrait = tq::GetResourceID("png/portraits/tester" + std::to_string(i + 1));
      roster->characters.push_back(c);
      addPicture("png/portraits/tester" + std::to_string(i + 1), Solid(60, 98, kCsPortrait));
    }
    // A second skin of entry 4's character.
    tq::PlayableCharacter skin = roster->characters[4];
    skin.id = 10;
    skin.isVariant = true;
    skin.baseId = 5;
    skin.portrait = tq::GetResourceID("png/portraits/tester10");
    roster->characters.push_back(skin);
    addPicture("png/portraits/tester10", Solid(60, 98, kCsPortrait));
    core.appState.characterUnlocks[7] = 2;
    core.appState.completedWith[7] = 1;

    addPicture("png/portraits/zevo_add", Solid(60, 98, sf::Color(0, 255, 0)));
    addPicture("png/portraits/back", Solid(60, 98, sf::Color::White));
    sf::Image frame = Solid(60, 98, sf::Color::Transparent);
    for (unsigned x = 0; x < 60; ++x) {
      for (unsigned y = 0; y < 98; ++y) {
        if (x < 3 || y < 3 || x >= 57 || y >= 95) frame.setPixel(x, y, sf::Color::White);
      }
    }
    addPicture("png/portraits/frame", frame);
    sf::Image lock = Solid(60, 98, sf::Color::Transparent);
    for (unsigned x = 15; x < 45; ++x) {
      for (unsigned y = 29; y < 69; ++y) lock.setPixel(x, y, kCsLock);
    }
    addPicture("png/portraits/lock", lock);
    addPicture("png/portraits/icon_back", Solid(22, 22, sf::Color::White));
    for (int trait = 0; trait <= tq::kCharacterTraitCount; ++trait) {
      addPicture(tq::CharacterTraitIcon(trait), Solid(16, 16, sf::Color(40, 200, 40)));
    }
    addPicture("png/gui", Solid(512, 256, sf::Color::White));
  }

  void TearDown() override {
    tq::gCore->characterManager = nullptr;
    delete roster;
    tq::gCore->renderLayerTexture = nullptr;
    tq::gRenderHost = tq::RenderHost();
  }

  static sf::Image Solid(unsigned w, unsigned h, sf::Color colour) {
    sf::Image image;
    image.create(w, h, colour);
    return image;
  }

  void addPicture(const std::string& name, const sf::Image& image) {
    auto resource = std::make_unique<tq::ImageResource>();
    resource->path = name + ".png";
    resource->image = std::make_unique<sf::Image>(image);
    pictures[name] = std::move(resource);
  }

  // The window and the host at this size; the pictures come from the test.
  void window(unsigned width, unsigned height) {
    tq::gCore->windowSettings.width = static_cast<int>(width);
    tq::gCore->windowSettings.height = static_cast<int>(height);
    // The pointer rests in the bottom corner, away from every portrait.
    tq::gCore->mousePosition = {static_cast<int>(width) - 2, static_cast<int>(height) - 2};
    tq::test::UseContentHost({width, height});
    tq::gRenderHost.findImage = [this](tq::ResourceID id) -> tq::ImageResource* {
      auto it = pictures.find(tq::GetResourceName(id));
      return it == pictures.end() ? nullptr : it->second.get();
    };
    ASSERT_TRUE(mainTarget.create(width, height));
    ASSERT_TRUE(uiTarget.create(width, height));
  }

  // As the main menu opens it, with the first frames run.
  void open(CharacterSelectScene& scene, int index) {
    ASSERT_TRUE(scene.start());
    scene.mKitSeed = 7;
    scene.onInputDeviceChanged();
    scene.setSelection(0, true);
    scene.update(0.25f);
    scene.setSelection(index, true);
    scene.update(0.25f);
  }

  // Both layers: the main one over light grey, the UI one over nothing.
  CsFrame draw(CharacterSelectScene& scene, const char* keepAs = nullptr) {
    {
      tq::RenderContext main(&mainTarget, "Main");
      main.clear(sf::Color(200, 200, 200));
      scene.draw(main, 0);
      main.flush();
      main.display();
    }
    {
      tq::RenderContext ui(&uiTarget, "UI");
      ui.clear(sf::Color(0, 0, 0, 0));
      scene.draw(ui, 1);
      ui.flush();
      ui.display();
    }
    CsFrame frame{mainTarget.getTexture().copyToImage(), uiTarget.getTexture().copyToImage()};
    if (const char* keep = std::getenv("VELMORA_KEEP_PICTURES"); keep != nullptr && keepAs != nullptr) {
      frame.ui.saveToFile(std::string(keep) + "/" + keepAs + ".png");
    }
    return frame;
  }

  static int Count(const sf::Image& image, sf::IntRect rect, const std::function<bool(sf::Color)>& test) {
    return tq::test::CountPixels(image, rect, test);
  }

  static sf::Color At(const sf::Image& image, float x, float y) {
    return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
  }

  // Where the screen puts things for a window height: the scale s, the
  // carousel centre, and the middle of the part of slot distance d (left
  // side) that its inner neighbour leaves uncovered.
  struct Layout {
    float s;
    sf::Vector2f centre;
    float portraitScale(int d) const {
      static const float k[5] = {3.7f, 2.9f, 2.3f, 1.25f, 0.75f};
      return s / 2.5f * k[d];
    }
    float x(int d) const {
      static const float k[5] = {0.0f, 1.0f, 1.5f, 1.8f, 2.0f};
      return centre.x - k[d] * 100.0f * s;
    }
    float uncoveredMiddle(int d) const {
      const float left = x(d) - 30.0f * portraitScale(d);
      const float right = x(d - 1) - 30.0f * portraitScale(d - 1);
      return (left + right) / 2.0f;
    }
    float b() const { return 95.0f * s; }
  };
  static Layout LayoutFor(unsigned width, unsigned height) {
    const float s = std::max(3.0f * std::clamp(static_cast<float>(height) / 1080.0f, 0.5f, 2.0f), 1.0f);
    return {s, {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f - 60.0f * s}};
  }

  std::map<std::string, std::unique_ptr<tq::ImageResource>> pictures;
  tq::CharacterManager* roster = nullptr;
  sf::RenderTexture mainTarget;
  sf::RenderTexture uiTarget;
};

struct CsWindow {
  unsigned width, height;
  bool description;
  const char* name;
};
const CsWindow kCsWindows[] = {{1920, 1080, true, "cs_1080"}, {1280, 720, false, "cs_720"}};

TEST_F(CharacterSelectDrawTest, CarouselSlotsTextsAndKitFollowTheWindow) {
  for (const CsWindow& w : kCsWindows) {
    SCOPED_TRACE(w.name);
    window(w.width, w.height);
    CharacterSelectScene scene;
    open(scene, 4);
    ASSERT_EQ(scene.mEntries.size(), 9u);
    ASSERT_EQ(scene.mCurrent, 4);
    ASSERT_EQ(scene.mHighlight, -1);
    const Layout at = LayoutFor(w.width, w.height);
    const CsFrame frame = draw(scene, w.name);

    // The centre portrait: the scale follows the window's height.
    const float row = at.centre.y - 30.0f;
    const int wide = Count(frame.ui, {0, static_cast<int>(row), static_cast<int>(w.width), 1}, [&](sf::Color c) {
      return CsRed(c);
    });
    EXPECT_GT(wide, 0);
    int left = static_cast<int>(at.centre.x);
    while (left > 0 && CsRed(frame.ui.getPixel(static_cast<unsigned>(left - 1), static_cast<unsigned>(row)))) --left;
    int right = static_cast<int>(at.centre.x);
    while (CsRed(frame.ui.getPixel(static_cast<unsigned>(right + 1), static_cast<unsigned>(row)))) ++right;
    EXPECT_NEAR(right - left + 1, 60.0f * at.portraitScale(0), 3.0f);

    // Slot distance 3 in full colour, the outermost at half opacity over the
    // plate; on the right the outermost is a locked entry, its lock faded too.
    const sf::Color inner = At(frame.ui, at.uncoveredMiddle(3), at.centre.y);
    const sf::Color outer = At(frame.ui, at.uncoveredMiddle(4), at.centre.y);
    EXPECT_TRUE(CsRed(inner)) << int(inner.r) << "," << int(inner.g) << "," << int(inner.b);
    EXPECT_EQ(inner.a, 255);
    EXPECT_NEAR(inner.g, kCsPortrait.g + 40, 2);  // its overlay added at alpha 40
    EXPECT_EQ(At(frame.ui, at.uncoveredMiddle(2), at.centre.y), sf::Color(kCsPortrait.r, kCsPortrait.g, kCsPortrait.b));
    EXPECT_NEAR(outer.r, kCsPortrait.r / 2, 12);
    EXPECT_LT(outer.a, 200);
    const float mirrored = 2.0f * at.centre.x - at.uncoveredMiddle(4);
    const sf::Color lockedOuter = At(frame.ui, mirrored, at.centre.y);
    EXPECT_FALSE(CsRed(lockedOuter));
    EXPECT_LT(lockedOuter.a, 200);

    // The description sits between the name and the traits, only where
    // the text scale is above 2.26.
    const sf::IntRect band(static_cast<int>(at.centre.x - 300.0f), static_cast<int>(at.centre.y + at.b() + 25.0f * at.s),
                           600, static_cast<int>(20.0f * at.s));
    if (w.description) {
      EXPECT_GT(Count(frame.ui, band, CsBluish), 30);
    } else {
      EXPECT_EQ(Count(frame.ui, band, CsBluish), 0);
    }
    // The trait labels below the plates are drawn in both.
    const float w37 = at.portraitScale(0);
    const sf::IntRect labels(static_cast<int>(at.centre.x - 100.0f * w37), static_cast<int>(at.centre.y + at.b() + 45.0f * at.s + 40.0f * w37),
                             static_cast<int>(200.0f * w37), static_cast<int>(20.0f * at.s));
    EXPECT_GT(Count(frame.ui, labels, CsBluish), 30);

    // The kit panel in the top right corner comes and goes with the action.
    const sf::IntRect corner(static_cast<int>(w.width - 8.0f * at.s - 30.0f), static_cast<int>(20.0f * at.s + 2.0f), 25, 10);
    const auto covered = [](sf::Color c) { return c.a > 0; };
    EXPECT_EQ(Count(frame.ui, corner, covered), 0);
    scene.mKitText = "Wooden Sword";
    scene.handleAction(52);
    ASSERT_TRUE(scene.mShowKit);
    const CsFrame withKit = draw(scene, (std::string(w.name) + "_kit").c_str());
    EXPECT_EQ(Count(withKit.ui, corner, covered), 25 * 10);
    const sf::Color panel = At(withKit.ui, w.width - 8.0f * at.s - 15.0f, 20.0f * at.s + 5.0f);
    EXPECT_TRUE(panel.g > panel.r && panel.b > panel.r) << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);

    // The main layer is left alone outside the choose fade.
    EXPECT_EQ(At(frame.main, 10, 10), sf::Color(200, 200, 200));
    scene.shutdown();
  }
}

TEST_F(CharacterSelectDrawTest, ALockedCharacterShowsItsPlateAndLockOnly) {
  window(1920, 1080);
  CharacterSelectScene scene;
  open(scene, 7);
  ASSERT_TRUE(scene.mEntries[7].locked);
  const Layout at = LayoutFor(1920, 1080);
  const CsFrame frame = draw(scene, "cs_locked");
  const float y = at.centre.y - 30.0f;
  EXPECT_TRUE(CsYellow(At(frame.ui, at.centre.x, y)));
  // Inside the card but off the lock: the plate's colour, no portrait.
  const float half = 30.0f * at.portraitScale(0);
  const sf::IntRect card(static_cast<int>(at.centre.x - half + 4), static_cast<int>(y - 49.0f * at.portraitScale(0) + 4),
                         static_cast<int>(2 * half - 8), static_cast<int>(98.0f * at.portraitScale(0) - 8));
  EXPECT_EQ(Count(frame.ui, card, CsRed), 0);
  // (6, 64, 80) at alpha 130 over nothing.
  const sf::Color plate = At(frame.ui, at.centre.x, y - 40.0f * at.portraitScale(0));
  EXPECT_NEAR(plate.r, 3, 1);
  EXPECT_NEAR(plate.g, 33, 1);
  EXPECT_NEAR(plate.b, 41, 1);
  EXPECT_EQ(plate.a, 130);
  // Its unlocked neighbour is drawn as usual.
  EXPECT_TRUE(CsRed(At(frame.ui, at.uncoveredMiddle(1) - 20.0f, at.centre.y)));
  scene.shutdown();
}

TEST_F(CharacterSelectDrawTest, ChoosingFadesTheMainLayerAndTakesTheUiLayersAlpha) {
  window(1920, 1080);
  CharacterSelectScene scene;
  open(scene, 4);
  const Layout at = LayoutFor(1920, 1080);
  const sf::Vector2f centre(at.centre.x, at.centre.y - 30.0f);
  ASSERT_EQ(At(draw(scene).ui, centre.x, centre.y).a, 255);

  // The core draws its layers through frame buffers.
  sf::RenderTexture frameBufferLayer;
  tq::gCore->renderLayerMainFBO = &frameBufferLayer;
  scene.handleAction(51);
  ASSERT_TRUE(scene.mChoosing);
  scene.update(0.5f);  // the fade starts half-way
  CsFrame frame = draw(scene);
  EXPECT_EQ(At(frame.main, 10, 10), sf::Color(200, 200, 200));
  EXPECT_EQ(At(frame.ui, centre.x, centre.y).a, 255);

  scene.update(0.25f);  // u = 0.5
  frame = draw(scene, "cs_choosing");
  const sf::Color dimmed = At(frame.main, 10, 10);
  EXPECT_NEAR(dimmed.r, 100, 2);
  EXPECT_EQ(dimmed.a, 255);
  const sf::Color faded = At(frame.ui, centre.x, centre.y);
  EXPECT_NEAR(faded.a, 128, 2);
  EXPECT_TRUE(CsRed(faded));  // the colour stays
  // The texts have slid off the bottom edge.
  EXPECT_EQ(Count(frame.ui, {0, 760, 1920, 320}, CsBluish), 0);

  // Plain render textures, or one layer on the window, keep the UI layer's alpha.
  tq::gCore->renderLayerMainFBO = nullptr;
  EXPECT_EQ(At(draw(scene).ui, centre.x, centre.y).a, 255);
  sf::RenderTexture plain;
  tq::gCore->renderLayerTexture = &plain;
  EXPECT_EQ(At(draw(scene).ui, centre.x, centre.y).a, 255);
  tq::gCore->renderLayerTexture = nullptr;
  tq::gCore->renderLayerMainFBO = &frameBufferLayer;

  scene.update(0.25f);
  ASSERT_TRUE(scene.mChosen);
  frame = draw(scene);
  EXPECT_EQ(At(frame.main, 10, 10), sf::Color(0, 0, 0));
  EXPECT_EQ(Count(frame.ui, {0, 0, 1920, 1080}, [](sf::Color c) { return c.a > 0; }), 0);
  scene.shutdown();
  tq::gCore->renderLayerMainFBO = nullptr;
}

// The arrows of a character with skins bob above and below its portrait at
// 2 s; the one under the pointer grows to 3 s; none while choosing.
TEST_F(CharacterSelectDrawTest, SkinArrowsSitAboveAndBelowThePortraitAndGrowUnderThePointer) {
  window(1920, 1080);
  CharacterSelectScene scene;
  open(scene, 4);
  ASSERT_TRUE(scene.mHasAltSkins);
  const Layout at = LayoutFor(1920, 1080);
  const float sy = at.portraitScale(0);
  const float bob = sy * std::sin(3.0f * scene.mTime);
  const float y = at.centre.y - 30.0f;
  CsFrame frame = draw(scene, "cs_arrows");
  const auto white = [](sf::Color c) { return c == sf::Color::White; };
  const struct {
    bool upper;
    float y;
  } arrows[] = {{true, y + bob - 50.0f * sy}, {false, y + 58.0f * sy - bob}};
  for (const auto& a : arrows) {
    SCOPED_TRACE(a.upper);
    const sf::FloatRect drawn = (a.upper ? scene.mSkinArrowUp : scene.mSkinArrowDown).getGlobalBounds();
    EXPECT_NEAR(drawn.left, at.centre.x - 8.0f * at.s, 0.5f);
    EXPECT_NEAR(drawn.top, a.y - 8.0f * at.s, 0.5f);
    EXPECT_NEAR(drawn.width, 18.0f * at.s, 0.01f);
    EXPECT_TRUE(white(At(frame.ui, at.centre.x, a.y)));
    const sf::FloatRect hit = scene.skinArrowHitRect(a.upper);
    EXPECT_NEAR(hit.left, drawn.left - 4.0f * at.s, 0.01f);
    EXPECT_NEAR(hit.top, drawn.top - 4.0f * at.s, 0.01f);
    EXPECT_NEAR(hit.width, drawn.width + 8.0f * at.s, 0.01f);
    EXPECT_NEAR(hit.height, drawn.height + 8.0f * at.s, 0.01f);
  }

  // Inside the upper arrow's margin but off its picture.
  const sf::FloatRect up = scene.skinArrowHitRect(true);
  tq::gCore->mousePosition = {static_cast<int>(up.left + 2.0f), static_cast<int>(up.top + up.height / 2.0f)};
  frame = draw(scene);
  EXPECT_NEAR(scene.mSkinArrowUp.getGlobalBounds().width, 27.0f * at.s, 0.01f);
  EXPECT_NEAR(scene.mSkinArrowDown.getGlobalBounds().width, 18.0f * at.s, 0.01f);
  scene.setKeyboardMode(true);  // keys in use: the pointer is not looked at
  frame = draw(scene);
  EXPECT_NEAR(scene.mSkinArrowUp.getGlobalBounds().width, 18.0f * at.s, 0.01f);

  scene.handleAction(51);
  ASSERT_TRUE(scene.mChoosing);
  frame = draw(scene);
  for (const auto& a : arrows) EXPECT_FALSE(white(At(frame.ui, at.centre.x, a.y)));
  scene.shutdown();
}

// Each picture the screen needs is a fatal check; without the GUI sheet the
// skin arrows are only left empty.
TEST_F(CharacterSelectDrawTest, MissingDrawingPicturesAreFatalButTheGuiSheetIsNot) {
  window(1280, 720);
  const std::string icon = tq::CharacterTraitIcon(3);
  for (const std::string& name : {std::string("png/portraits/back"), std::string("png/portraits/frame"),
                                  std::string("png/portraits/lock"), std::string("png/portraits/icon_back"), icon}) {
    SCOPED_TRACE(name);
    auto held = std::move(pictures[name]);
    pictures.erase(name);
    CharacterSelectScene scene;
    TQ_EXPECT_FATAL(scene.loadDrawingResources(), "Check failed: (tex != nullptr): " + name);
    pictures[name] = std::move(held);
  }
  pictures.erase("png/gui");
  CharacterSelectScene scene;
  tq::test::LogCapture log;
  scene.loadDrawingResources();
  EXPECT_EQ(scene.mSkinArrowUp.getTexture(), nullptr);
  EXPECT_EQ(scene.mSkinArrowDown.getTexture(), nullptr);
  EXPECT_NE(scene.mLock.getTexture(), nullptr);
  EXPECT_FALSE(log.contains("Check failed"));
  // One sprite per distinct icon, the plate among them in the back colour.
  EXPECT_EQ(scene.mIconSprites.size(), 25u);
  EXPECT_EQ(scene.mIconSprites["png/portraits/icon_back"].getColor(), sf::Color(6, 64, 80, 130));
  EXPECT_EQ(scene.mFrame.getColor(), sf::Color(16, 74, 90, 130));
}

}  // namespace
