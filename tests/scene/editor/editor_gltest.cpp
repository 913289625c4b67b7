// The editor's overlay on a small target: elements in their outline colours,
// the click boxes it leaves behind, and the checks on the view and on a
// chosen template without its record.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <memory>

#include "tq/system/resources/templatemanager.h"

#include "scene/support/editor_drawing_size.h"
#include "scene/support/scene_drawing.h"
#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

class RegionEditorDrawing : public SceneDrawingTest {
 protected:
  void SetUp() override {
    setUpDrawing(kW, kH);
    if (HasFatalFailure()) return;
    // 8 pixels a block; the target's centre is (300, 300).
    gCore->camera->setCentre(300.0, 300.0);
    gCore->camera->setZoom(1.0f);
    scene = std::make_unique<RegionScene>(nullptr);
    whitenMarkers(*scene, 16, 16, 2);
    scene->mEditorOn = true;
    scene->mEditorTool = ET_ELEMENTS;
  }
  void TearDown() override {
    scene.reset();
    SceneDrawingTest::TearDown();
  }

  sf::Image frame() {
    {
      RenderContext context(&target, "ui layer");
      context.clear(sf::Color::Black);
      scene->drawEditorOverlay(context);
    }
    target.display();
    return target.getTexture().copyToImage();
  }
  static sf::Vector2i pixel(sf::Vector2<double> world) { return gCore->camera->worldToScreen(world); }

  std::unique_ptr<RegionScene> scene;
};

EditorElement Rectangle(int kind, double x, double y, double w, double h) {
  EditorElement e;
  e.mKind = kind;
  e.mName = "hut";
  e.mRect[0] = x;
  e.mRect[1] = y;
  e.mRect[2] = w;
  e.mRect[3] = h;
  return e;
}

TEST_F(RegionEditorDrawing, ElementsDrawInTheirOutlineColoursAndLeaveTheirClickBoxes) {
  // The selected object (4 pixels wide) and unselected hard bounds (1 pixel).
  scene->mEditorElements = {Rectangle(EEK_OBJECT, 290, 306, 6, 4), Rectangle(EEK_HARD_BOUNDS, 300, 306, 6, 4)};
  scene->mSelectedElement = 0;
  const sf::Image image = frame();

  const sf::Vector2i object = pixel({290, 306});
  EXPECT_EQ(image.getPixel(object.x + 3, object.y + 16), sf::Color(255, 255, 190, 255));
  EXPECT_EQ(image.getPixel(object.x + 24, object.y + 16), sf::Color::Black);  // the fill is clear

  const sf::Vector2i bounds = pixel({300, 306});
  const sf::Color edge = image.getPixel(bounds.x, bounds.y + 16);
  EXPECT_NEAR(edge.r, 200 * 196 / 255, 2);
  EXPECT_NEAR(edge.b, 125 * 196 / 255, 2);
  EXPECT_EQ(image.getPixel(bounds.x + 1, bounds.y + 16), sf::Color::Black);

  // The boxes: the rectangle's pixels (about 48 x 32) grown and shrunk by 10.
  const EditorElement& drawn = scene->mEditorElements[0];
  const sf::Vector2i corner = pixel({296, 302});
  const float w = static_cast<float>(corner.x - object.x);
  const float h = static_cast<float>(corner.y - object.y);
  EXPECT_NEAR(w, 48.0f, 1.0f);
  EXPECT_EQ(drawn.mHitBox, sf::FloatRect(object.x - 10.0f, object.y - 10.0f, w + 20.0f, h + 20.0f));
  EXPECT_EQ(drawn.mInnerBox, sf::FloatRect(object.x + 10.0f, object.y + 10.0f, w - 20.0f, h - 20.0f));
}

TEST_F(RegionEditorDrawing, TemplateCellsAreMarkedWithTheAnchorUnderTheMouse) {
  // Three columns, two rows (the top row first); the anchor is the top-left
  // cell and only the bottom-right cell holds a block.
  Template house;
  house.w = 3;
  house.h = 2;
  house.anchorX = 0;
  house.anchorY = 0;
  house.foreground.resize(6);
  house.foreground[5].type = 1;
  scene->mEditorTool = ET_TEMPLATES;
  scene->mTemplateName = "tpl/house";
  scene->mTemplate = &house;
  const sf::Vector2i mouse = pixel({300.5, 300.5});
  gCore->mousePosition = {mouse.x, mouse.y};

  struct Case {
    bool flip;
    int column;  // where the block's cursor lands
  };
  for (const Case& c : {Case{false, 302}, Case{true, 298}}) {
    scene->mFlipTemplate = c.flip;
    const sf::Image image = frame();
    const sf::Vector2i at = pixel({c.column + 0.5, 299.5});
    EXPECT_GT(image.getPixel(at.x + 1, at.y + 1).r, 0) << c.flip;
    // Nothing over the anchor cell itself, which is air.
    const sf::Vector2i anchor = pixel({300.5, 300.5});
    EXPECT_EQ(image.getPixel(anchor.x + 1, anchor.y + 1), sf::Color::Black) << c.flip;
  }
}

TEST_F(RegionEditorDrawing, TheOverlayNeedsTheScreenViewAndTheChosenTemplate) {
  {
    RenderContext context(&target, "camera view");
    context.pushView(ViewMode::Camera);
    TQ_EXPECT_FATAL(scene->drawEditorOverlay(context), "Check failed: (context.getViewMode() == ViewMode::Screen): ");
    context.popView();
  }
  scene->mEditorTool = ET_TEMPLATES;
  scene->mTemplateName = "tpl/house";
  RenderContext context(&target, "ui layer");
  TQ_EXPECT_FATAL(scene->drawEditorOverlay(context), "Check failed: (tmpl != nullptr): ");
}

}  // namespace
}  // namespace tq::test
