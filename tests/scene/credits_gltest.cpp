// The credits roll drawn with the game's fonts into a 1280 x 720 target: the
// headings, the names of the package's lists and the logo turn up where the
// roll put them. CREDITS_PICTURE_DIR, when set, keeps the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "support/temp_folder.h"
#include "system/support/package_fixture.h"
#include "tq/gui/guicanvas.h"
#include "tq/scene/creditsscene.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

const char* const kCreditsPixelFont = "/usr/share/fonts/truetype/proggy/ProggyTiny.ttf";
const char* const kCreditsSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Draws into the target and notes where every text went.
class CreditsRecordingCanvas : public gui::TargetCanvas {
 public:
  struct Drawn {
    std::wstring text;
    sf::FloatRect box;
  };
  using TargetCanvas::TargetCanvas;
  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) override {
    if (const auto* text = dynamic_cast<const sf::Text*>(&drawable)) {
      texts.push_back({text->getString().toWideString(), states.transform.transformRect(text->getGlobalBounds())});
    }
    TargetCanvas::draw(drawable, states);
  }
  std::vector<Drawn> texts;
};

class CreditsDrawTest : public test::ResourceCoreTest {
 protected:
  void SetUp() override {
    test::TestPackage package;
    for (const char* list : {"thx.txt", "testers.txt", "ks.txt"}) {
      package.file(list, test::ReadFileBytes(std::filesystem::path(VELMORA_CONTENT_DIR) / "package" / list));
    }
    package.file("font/bavarg.ttf", test::ReadFileBytes(kCreditsPixelFont));
    package.file("font/roundabout.ttf", test::ReadFileBytes(kCreditsSansFont));
    CoreSystem& core = startWithPackage(package, false, false);
    core.loadFonts();
    core.windowSettings.width = 1280;
    core.windowSettings.height = 720;
    ASSERT_TRUE(target.create(1280, 720));
    sf::Image logo;
    logo.create(160, 80, sf::Color(30, 160, 150));
    ASSERT_TRUE(logoTexture.loadFromImage(logo));
  }

  // One frame of the roll at a scroll position.
  sf::Image frame(CreditsScene& scene, float scroll, const std::string& name,
                  std::vector<CreditsRecordingCanvas::Drawn>& drawn) {
    target.clear(sf::Color::Black);
    scene.mScroll = scroll;
    CreditsRecordingCanvas canvas(target);
    scene.drawRoll(canvas);
    target.display();
    drawn = canvas.texts;
    sf::Image image = target.getTexture().copyToImage();
    if (const char* dir = std::getenv("CREDITS_PICTURE_DIR")) {
      image.saveToFile((std::filesystem::path(dir) / (name + ".png")).string());
    }
    return image;
  }

  static int Count(const sf::Image& image, const sf::FloatRect& box, const std::function<bool(sf::Color)>& test) {
    int count = 0;
    const int x0 = std::max(0, static_cast<int>(box.left) - 1);
    const int y0 = std::max(0, static_cast<int>(box.top) - 1);
    const int x1 = std::min<int>(static_cast<int>(image.getSize().x), static_cast<int>(box.left + box.width) + 2);
    const int y1 = std::min<int>(static_cast<int>(image.getSize().y), static_cast<int>(box.top + box.height) + 2);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (test(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) ++count;
      }
    }
    return count;
  }
  static bool Whitish(sf::Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
  static bool OnScreen(const sf::FloatRect& box) {
    return box.width > 0 && box.left >= 0 && box.top >= 0 && box.left + box.width <= 1280 && box.top + box.height <= 720;
  }

  sf::RenderTexture target;
  sf::Texture logoTexture;
};

TEST_F(CreditsDrawTest, HeadingsNamesAndLogoShowWhereTheRollPutThem) {
  CreditsScene scene;
  ASSERT_TRUE(scene.start());
  ASSERT_EQ(scene.mTextScale, 2);
  ASSERT_FALSE(scene.mThanks.texts.empty());
  ASSERT_FALSE(scene.mTesters.texts.empty());
  scene.mLogo.setTexture(logoTexture, true);
  scene.mLogo.setOrigin(80, 40);

  // The opening block at the start; the lists are still below the view.
  std::vector<CreditsRecordingCanvas::Drawn> drawn;
  sf::Image image = frame(scene, 0.0f, "credits_opening", drawn);
  int openingLines = 0;
  for (const auto& text : drawn) {
    if (text.text == L"Quib Tallowmere" || text.text == L"A game by") {
      ++openingLines;
      EXPECT_TRUE(OnScreen(text.box));
      EXPECT_GT(Count(image, text.box, [](sf::Color c) { return c.r > 100; }), 10);
    }
    if (text.text == L"Quib's Special Thanks") {
      EXPECT_FALSE(OnScreen(text.box));
    }
  }
  EXPECT_EQ(openingLines, 2);

  // Scrolled on: the thanks heading (three strokes) and the names under it,
  // then the other two headings.
  image = frame(scene, 11.0f, "credits_thanks", drawn);
  int headings = 0;
  int names = 0;
  int otherHeadings = 0;
  float headingBottom = 0.0f;
  for (const auto& text : drawn) {
    if (!OnScreen(text.box)) continue;
    if (text.text == L"Beta Testers" || text.text == L"Crowdfunders") {
      ++otherHeadings;
      EXPECT_GT(Count(image, text.box, Whitish), 50);
    }
    if (text.text == L"Quib's Special Thanks") {
      ++headings;
      headingBottom = text.box.top + text.box.height;
      EXPECT_GT(Count(image, text.box, Whitish), 100);
    }
    for (const sf::Text& name : scene.mThanks.texts) {
      if (name.getString().isEmpty() || text.text != name.getString().toWideString()) continue;
      ++names;
      EXPECT_GT(text.box.top, headingBottom) << "under the heading";
      EXPECT_GT(Count(image, text.box, Whitish), 20) << name.getString().toAnsiString();
    }
  }
  EXPECT_EQ(headings, 3);
  EXPECT_GE(names, 5);
  EXPECT_EQ(otherHeadings, 6);

  // Near the end: the logo, centred, and the closing line below it.
  image = frame(scene, 26.0f, "credits_end", drawn);
  bool closing = false;
  for (const auto& text : drawn) {
    if (text.text.find(L"Velmora") != std::wstring::npos && OnScreen(text.box)) {
      closing = true;
      EXPECT_GT(Count(image, text.box, Whitish), 50);
      EXPECT_GT(text.box.top, scene.mLogo.getGlobalBounds().top);
    }
  }
  EXPECT_TRUE(closing);
  const sf::FloatRect logo = scene.mLogo.getGlobalBounds();
  ASSERT_TRUE(OnScreen(logo)) << logo.top;
  EXPECT_EQ(image.getPixel(static_cast<unsigned>(logo.left + 80), static_cast<unsigned>(logo.top + 40)),
            sf::Color(30, 160, 150));
  EXPECT_EQ(logo.left, 640 - 80);
}

}  // namespace
}  // namespace tq
