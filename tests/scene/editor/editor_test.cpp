// The region editor's core: element creation, names and renaming, the click
// boxes and drags, the mouse's arming per tool, the brush pick, the free
// camera, and the elements' stored record.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "physics/support/physics_world.h"
#include "scene/support/mouse_button_event.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/component/mob.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr int kKeyA = sf::Keyboard::A;
constexpr int kKeyD = sf::Keyboard::D;
constexpr int kKeyW = sf::Keyboard::W;
constexpr int kKeyS = sf::Keyboard::S;

EditorElement Element(int kind, const std::string& name, double x = 0, double y = 0, double w = 0, double h = 0) {
  EditorElement e;
  e.mKind = kind;
  e.mName = name;
  e.mRect[0] = e.mPoint[0] = x;
  e.mRect[1] = e.mPoint[1] = y;
  e.mRect[2] = w;
  e.mRect[3] = h;
  return e;
}

class RegionEditorTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("dirt");
    blocks.simple("wstone");
    blocks.fg("stone").fg("dirt").wall("wstone");
    installWorld();
    gRenderHost.windowSize = {800, 600};
    gCore->controllerMode = false;
    gCore->mousePosition = {400, 300};
    // At zoom 1 one block is 8 window pixels; the window's centre is (384, 384).
    ASSERT_NE(gCore->camera, nullptr);
    gCore->camera->setZoom(1.0f);
    gCore->camera->setCentre(384.0, 384.0);
    savedTemplates = gCore->templateManager;
    InputManager& input = *gCore->inputManager;
    input.mActionKeys = {{IA_MOVE_LEFT, kKeyA}, {IA_MOVE_RIGHT, kKeyD}, {IA_MOVE_UP, kKeyW}, {IA_MOVE_DOWN, kKeyS}};
    input.setKeyReader([this](int key) { return keys.count(key) > 0; });

    scene = std::make_unique<RegionScene>(nullptr);
    scene->mEditorOn = true;
    scene->mCameraBounds = sf::IntRect(256, 511, 256, 256);
  }
  void TearDown() override {
    scene.reset();
    gCore->templateManager = savedTemplates;
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  // Moves the mouse to a window pixel and clicks (press only) with a button.
  bool press(int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
    gCore->mousePosition = {x, y};
    return scene->handleEditorMouse(Button(button, true));
  }
  sf::Vector2i pixelOf(sf::Vector2<double> world) const { return gCore->camera->worldToScreen(world); }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const EditorElement& e : scene->mEditorElements) out.push_back(e.mName);
    return out;
  }

  TemplateManager* savedTemplates = nullptr;
  std::set<int> keys;
  std::unique_ptr<RegionScene> scene;
};

// ---- creation and names ----

TEST_F(RegionEditorTest, ElementsAreCreatedAtTheViewCentreAfterTheSelection) {
  scene->createEditorElement(EEK_OBJECT);
  const EditorElement& object = scene->mEditorElements[0];
  EXPECT_EQ(object.mName, "object");
  EXPECT_EQ(std::vector<double>(object.mRect, object.mRect + 4), (std::vector<double>{383.0, 385.0, 2.0, 2.0}));
  EXPECT_TRUE(object.mNote.empty());
  EXPECT_TRUE(object.mExportBackground);

  // Each new object is selected and takes the name, which is no numbered one.
  scene->createEditorElement(EEK_OBJECT);
  EXPECT_EQ(names(), (std::vector<std::string>{"object", "object"}));
  EXPECT_EQ(scene->mSelectedElement, 1);

  scene->createEditorElement(EEK_NOTE);
  const EditorElement& note = scene->mEditorElements[2];
  EXPECT_EQ(note.mKind, EEK_NOTE);
  EXPECT_EQ(note.mNote, "This is a note.");
  EXPECT_EQ(note.mPoint[0], 384.0);
  EXPECT_EQ(note.mPoint[1], 384.0);
  EXPECT_STREQ(scene->mNoteEdit, "This is a note.");
  EXPECT_EQ(scene->mSelectedKind, EEK_NOTE);

  // Inserted right after the selected element, not at the end.
  scene->selectEditorElement(0);
  scene->createEditorElement(EEK_ANCHOR);
  EXPECT_EQ(scene->mEditorElements[1].mKind, EEK_ANCHOR);
  EXPECT_EQ(scene->mSelectedElement, 1);
  EXPECT_EQ(scene->mEditorElements.size(), 4u);
}

TEST_F(RegionEditorTest, AnchorAndHardBoundsBelongToTheirObjects) {
  scene->mEditorElements = {Element(EEK_OBJECT, "hut", 300, 320, 10, 6), Element(EEK_OBJECT, "tower", 340, 330, 4, 8)};
  scene->selectEditorElement(0);
  scene->createEditorElement(EEK_ANCHOR);
  const EditorElement& anchor = scene->mEditorElements[1];
  EXPECT_EQ(anchor.mName, "hut");
  EXPECT_EQ(anchor.mPoint[0], 305.0);
  EXPECT_EQ(anchor.mPoint[1], 317.0);
  EXPECT_TRUE(anchor.mNote.empty());

  // With the anchor selected (not an object) the next one sits at the centre
  // of the view; the name hut is an anchor's already.
  scene->createEditorElement(EEK_ANCHOR);
  EXPECT_EQ(scene->mEditorElements[2].mPoint[0], 384.0);
  EXPECT_EQ(scene->mEditorElements[2].mName, "anchor");

  // Hard bounds take the last object's name and its area less half a block.
  scene->createEditorElement(EEK_HARD_BOUNDS);
  const EditorElement& bounds = scene->mEditorElements[3];
  EXPECT_EQ(bounds.mName, "tower");
  EXPECT_EQ(std::vector<double>(bounds.mRect, bounds.mRect + 4), (std::vector<double>{340.5, 329.5, 3.0, 7.0}));
}

TEST_F(RegionEditorTest, NamesCountOnFromTheLargestNumber) {
  struct Case {
    std::vector<EditorElement> elements;
    int selected;
    int kind;
    std::string name;
  };
  const std::string longName(40, 'x');
  const Case cases[] = {
      {{}, -1, EEK_OBJECT, "object"},
      {{}, -1, EEK_HARD_BOUNDS, "object"},
      {{}, -1, EEK_ANCHOR, "anchor"},
      {{}, -1, EEK_NOTE, "note"},
      {{Element(EEK_OBJECT, "box_1"), Element(EEK_OBJECT, "box_2"), Element(EEK_OBJECT, "box_3")}, 2, EEK_OBJECT,
       "box_4"},
      // Every element's number counts, whatever its kind.
      {{Element(EEK_OBJECT, "box_2"), Element(EEK_NOTE, "box_9")}, 0, EEK_OBJECT, "box_10"},
      // A name no element of the new kind carries is taken as it is.
      {{Element(EEK_OBJECT, "box_3")}, 0, EEK_ANCHOR, "box_3"},
      // Without a numbered name, the kind word.
      {{Element(EEK_OBJECT, "hut")}, 0, EEK_OBJECT, "object"},
      {{Element(EEK_OBJECT, "box_0")}, 0, EEK_OBJECT, "object"},
      {{Element(EEK_OBJECT, "box_x"), Element(EEK_OBJECT, "box_1a")}, 0, EEK_OBJECT, "object"},
      // A number too big to count on from.
      {{Element(EEK_OBJECT, "box_99999999999999999999")}, 0, EEK_OBJECT, "object"},
      {{Element(EEK_OBJECT, longName)}, 0, EEK_NOTE, std::string(32, 'x')},
  };
  for (const Case& c : cases) {
    scene->mEditorElements = c.elements;
    scene->mSelectedElement = c.selected;
    EXPECT_EQ(scene->makeElementName(c.kind), c.name) << c.name;
  }
}

TEST_F(RegionEditorTest, RenamingKeepsLowerCaseLettersDigitsAndUnderscores) {
  scene->mEditorElements = {Element(EEK_OBJECT, "hut")};
  scene->selectEditorElement(0);
  struct Case {
    std::string typed;
    std::string name;
  };
  const Case cases[] = {
      {"Big Hut!", "big_hut_"},
      {"cave_2", "cave_2"},
      {"a-b.c\xc3\xa9", "a_b_c__"},
      {std::string(40, 'Q'), std::string(31, 'q')},
  };
  for (const Case& c : cases) {
    scene->renameSelectedElement(c.typed.c_str());
    EXPECT_EQ(scene->mEditorElements[0].mName, c.name) << c.typed;
    EXPECT_STREQ(scene->mNameEdit, c.name.c_str()) << c.typed;
  }
}

TEST_F(RegionEditorTest, SelectionFillsAndClearsTheEditFields) {
  EditorElement note = Element(EEK_NOTE, std::string(40, 'n'));
  note.mNote = std::string(300, 't');
  scene->mEditorElements = {note};
  scene->selectEditorElement(0);
  EXPECT_EQ(std::string(scene->mNameEdit), std::string(31, 'n'));
  EXPECT_EQ(std::string(scene->mNoteEdit), std::string(255, 't'));
  EXPECT_EQ(scene->mSelectedKind, EEK_NOTE);

  scene->selectEditorElement(-1);
  EXPECT_EQ(scene->mSelectedElement, -1);
  EXPECT_STREQ(scene->mNameEdit, "");
  EXPECT_STREQ(scene->mNoteEdit, "");

  TQ_EXPECT_FATAL(scene->selectEditorElement(1),
                  "Check failed: (index >= 0 && index < (int) mEditorElements.size()): ");
}

// ---- click boxes and drags ----

TEST_F(RegionEditorTest, RectanglesAreGrabbedNearTheirOutlineOnly) {
  // 20 x 20 blocks: 160 x 160 pixels.
  scene->mEditorTool = ET_ELEMENTS;
  scene->mEditorElements = {Element(EEK_OBJECT, "big", 374, 394, 20, 20)};
  scene->refreshEditorHitBoxes();
  const sf::Vector2i topLeft = pixelOf({374, 394});
  const int left = topLeft.x;
  const int top = topLeft.y;
  const int mid = top + 80;

  struct Case {
    int x, y;
    bool grabbed;
    int corner;
  };
  const Case cases[] = {
      {left + 80, mid, false, 0},    // the middle
      {left + 11, mid, false, 0},    // just past the inner margin
      {left + 9, mid, true, 0},      // inside, near the outline: a move
      {left - 9, mid, true, 0},      // outside, near the outline
      {left - 11, mid, false, 0},    // beyond the grown box
      {left + 5, top + 5, true, 1},  // two edges near: a corner
      {left + 155, top - 5, true, 2},
      {left - 5, top + 150, true, 3},
      {left + 165, top + 165, true, 4},
      {left + 25, top + 5, true, 0},  // only the top edge is near
  };
  for (const Case& c : cases) {
    scene->mDragging = false;
    scene->mSelectedElement = -1;
    scene->mDragCorner = -1;
    press(c.x, c.y);
    EXPECT_EQ(scene->mDragging, c.grabbed) << c.x - left << " " << c.y - top;
    EXPECT_EQ(scene->mSelectedElement, c.grabbed ? 0 : -1) << c.x - left << " " << c.y - top;
    if (c.grabbed) {
      EXPECT_EQ(scene->mDragCorner, c.corner) << c.x - left << " " << c.y - top;
    }
  }
}

TEST_F(RegionEditorTest, PointsAreGrabbedAnywhereInTheirGrownBox) {
  scene->mEditorTool = ET_ELEMENTS;
  scene->mEditorElements = {Element(EEK_OBJECT, "far", 300, 300, 4, 4), Element(EEK_ANCHOR, "a", 390, 380)};
  scene->refreshEditorHitBoxes();
  const sf::Vector2i at = pixelOf({390, 380});
  press(at.x + 12, at.y);  // half a block is 4 pixels, plus the 10 pixel margin
  EXPECT_TRUE(scene->mDragging);
  EXPECT_EQ(scene->mSelectedElement, 1);
  const sf::Vector2<double> m = GetMouseWorldPosition();
  EXPECT_DOUBLE_EQ(scene->mDragOffset.x, m.x - 390.0);
  EXPECT_DOUBLE_EQ(scene->mDragOffset.y, m.y - 380.0);

  // The drag keeps the point's offset from the mouse.
  gCore->mousePosition = {at.x + 52, at.y - 40};
  scene->dragEditorElement();
  const sf::Vector2<double> moved = GetMouseWorldPosition();
  EXPECT_DOUBLE_EQ(scene->mEditorElements[1].mPoint[0], moved.x - scene->mDragOffset.x);
  EXPECT_DOUBLE_EQ(scene->mEditorElements[1].mPoint[1], moved.y - scene->mDragOffset.y);

}

TEST_F(RegionEditorTest, CornerDragsKeepTheOppositeCorner) {
  // The rectangle spans x 370..380 and y 390..400; the corner goes to the
  // mouse, and a corner dragged past the opposite one leaves 0.5 blocks.
  struct Case {
    int corner;
    sf::Vector2<double> mouse;
    double x, y, w, h;  // NaN: the mouse's coordinate
  };
  const double M = std::nan("");
  const Case cases[] = {
      {1, {372, 398}, M, M, -1, -1},
      {2, {365, 385}, 370, M, 0.5, 0.5},
      {3, {385, 395}, M, 400, 0.5, -1},
      {4, {377, 393}, 370, 400, -1, -1},
      {4, {365, 405}, 370, 400, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    gCore->mousePosition = {pixelOf(c.mouse).x, pixelOf(c.mouse).y};
    const sf::Vector2<double> m = GetMouseWorldPosition();
    const double x = std::isnan(c.x) ? m.x : c.x;
    const double y = std::isnan(c.y) ? m.y : c.y;
    // -1: what the kept corner gives.
    const double w = c.w >= 0 ? c.w : (c.corner % 2 == 1 ? 380 - m.x : m.x - 370);
    const double h = c.h >= 0 ? c.h : (c.corner <= 2 ? m.y - 390 : 400 - m.y);
    scene->mEditorElements = {Element(EEK_HARD_BOUNDS, "hut", 370, 400, 10, 10)};
    scene->mSelectedElement = 0;
    scene->mDragCorner = c.corner;
    scene->dragEditorElement();
    const double* r = scene->mEditorElements[0].mRect;
    EXPECT_DOUBLE_EQ(r[0], x) << c.corner;
    EXPECT_DOUBLE_EQ(r[1], y) << c.corner;
    EXPECT_DOUBLE_EQ(r[2], w) << c.corner;
    EXPECT_DOUBLE_EQ(r[3], h) << c.corner;
  }

  // A move puts the top-left corner at the mouse less the offset.
  scene->mEditorElements = {Element(EEK_OBJECT, "hut", 370, 400, 10, 10)};
  scene->mDragCorner = 0;
  scene->mDragOffset = {1.0, -2.0};
  scene->dragEditorElement();
  const sf::Vector2<double> mw = GetMouseWorldPosition();
  const double* r = scene->mEditorElements[0].mRect;
  EXPECT_DOUBLE_EQ(r[0], mw.x - 1.0);
  EXPECT_DOUBLE_EQ(r[1], mw.y + 2.0);
  EXPECT_EQ(r[2], 10.0);
  EXPECT_EQ(r[3], 10.0);
}

// ---- arming ----

TEST_F(RegionEditorTest, ALeftClickArmsTheToolsActionWhenItHasAChoice) {
  TemplateManager templates;
  templates.templates["tpl/house"] = TemplateHolder(new Template, [](Template* t) { delete t; });
  gCore->templateManager = &templates;
  auto exported = [](const std::string& name) {
    TemplateHolder t(new Template, [](Template* p) { delete p; });
    t->name = name;
    return t;
  };

  struct Case {
    const char* what;
    int tool;
    std::function<void(RegionScene&)> choose;
    bool RegionScene::*armed;
    bool expected;
  };
  const ResourceID some(77u);
  const Case cases[] = {
      {"blocks", ET_BLOCKS, [](RegionScene&) {}, &RegionScene::mPaintArmed, true},
      {"object none", ET_OBJECTS, [](RegionScene&) {}, &RegionScene::mPlaceArmed, false},
      {"object chosen", ET_OBJECTS, [&](RegionScene& s) { s.mObjectChoice.info = some; }, &RegionScene::mPlaceArmed,
       true},
      {"plant none", ET_OBJECTS, [](RegionScene& s) { s.mObjectChoice.kind = ObjectChoice::kPlant; },
       &RegionScene::mPlaceArmed, false},
      {"special", ET_OBJECTS, [](RegionScene& s) { s.mObjectChoice.kind = ObjectChoice::kSpecial; },
       &RegionScene::mPlaceArmed, true},
      {"mob none", ET_MOBS, [](RegionScene&) {}, &RegionScene::mSpawnArmed, false},
      {"mob kind", ET_MOBS, [&](RegionScene& s) { s.mMobKind = some; }, &RegionScene::mSpawnArmed, true},
      {"mob name", ET_MOBS, [](RegionScene& s) { s.mCustomMobName = "boss"; }, &RegionScene::mSpawnArmed, true},
      {"item none", ET_ITEMS, [](RegionScene&) {}, &RegionScene::mItemArmed, false},
      {"item spawn", ET_ITEMS, [&](RegionScene& s) { s.mChosenItem = some; }, &RegionScene::mItemArmed, true},
      {"item neither",
       ET_ITEMS,
       [&](RegionScene& s) {
         s.mChosenItem = some;
         s.mItemSpawn = false;
       },
       &RegionScene::mItemArmed, false},
      {"sound none", ET_SOUNDS, [](RegionScene&) {}, &RegionScene::mSoundArmed, false},
      {"sound id", ET_SOUNDS, [](RegionScene& s) { s.mSoundId = 12; }, &RegionScene::mSoundArmed, true},
      {"sound raw", ET_SOUNDS, [&](RegionScene& s) { s.mRawSound = some; }, &RegionScene::mSoundArmed, true},
      {"package template",
       ET_TEMPLATES,
       [](RegionScene& s) {
         s.mTemplateName = "tpl/house";
         s.mTemplateFromPackage = true;
       },
       &RegionScene::mStampArmed, true},
      {"package unknown",
       ET_TEMPLATES,
       [](RegionScene& s) {
         s.mTemplateName = "tpl/shed";
         s.mTemplateFromPackage = true;
       },
       &RegionScene::mStampArmed, false},
      {"exported template",
       ET_TEMPLATES,
       [&](RegionScene& s) {
         s.mExportedTemplates.push_back(exported("shed"));
         s.mTemplateName = "shed";
       },
       &RegionScene::mStampArmed, true},
      // An exported template is not looked for in the package, nor the reverse.
      {"exported unknown",
       ET_TEMPLATES,
       [&](RegionScene& s) {
         s.mExportedTemplates.push_back(exported("shed"));
         s.mTemplateName = "tpl/house";
       },
       &RegionScene::mStampArmed, false},
  };
  for (const Case& c : cases) {
    scene = std::make_unique<RegionScene>(nullptr);
    scene->mEditorOn = true;
    scene->mEditorTool = c.tool;
    c.choose(*scene);
    LogCapture log;
    EXPECT_TRUE(press(400, 300)) << c.what;
    EXPECT_EQ((*scene).*c.armed, c.expected) << c.what;
  }
}

TEST_F(RegionEditorTest, ClicksOutsideTheWindowAreLeftAndReleaseDisarmsAll) {
  scene->mEditorTool = ET_BLOCKS;
  EXPECT_FALSE(press(-1, 300));
  EXPECT_FALSE(press(400, 600));
  EXPECT_FALSE(scene->mPaintArmed);
  // The right button does nothing outside the blocks tool.
  scene->mEditorTool = ET_SOUNDS;
  EXPECT_FALSE(press(400, 300, sf::Mouse::Right));

  scene->mPaintArmed = scene->mPlaceArmed = scene->mSpawnArmed = true;
  scene->mItemArmed = scene->mSoundArmed = scene->mStampArmed = true;
  scene->mDragging = scene->mKeepVariant = scene->mKeepOrientation = true;
  // Changing the tool keeps what is armed.
  scene->mEditorTool = ET_ELEMENTS;
  EXPECT_TRUE(scene->mStampArmed);
  gCore->mousePosition = {-5, -5};
  EXPECT_TRUE(scene->handleEditorMouse(Button(sf::Mouse::Right, false)));
  for (bool flag : {scene->mPaintArmed, scene->mPlaceArmed, scene->mSpawnArmed, scene->mItemArmed,
                    scene->mSoundArmed, scene->mStampArmed, scene->mDragging, scene->mKeepVariant,
                    scene->mKeepOrientation}) {
    EXPECT_FALSE(flag);
  }
}

TEST_F(RegionEditorTest, ReleasingAPaintStrokeResetsTheFogWhenAsked) {
  ASSERT_NE(gCore->renderer, nullptr);
  FowManager::createChunks();
  gCore->renderer->mOwnsFowChunks = true;
  gCore->renderer->createFowManager();
  FowManager& fog = *gCore->renderer->mFowManager;
  struct Case {
    bool painting, recompute, reset;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    fog.revealCell(300, 300, true);
    ASSERT_NE(fog.getCell(300, 300)->state, 0);
    scene->mPaintArmed = c.painting;
    scene->mRecomputeFow = c.recompute;
    scene->handleEditorMouse(Button(sf::Mouse::Left, false));
    EXPECT_EQ(fog.getCell(300, 300)->state == 0, c.reset) << c.painting << c.recompute;
  }
}

TEST_F(RegionEditorTest, MobsAreSelectedUnderTheMouseAndMoved) {
  auto withBody = [&](const std::string& name, sf::Vector2<double> centre, bool mob) {
    Entity& e = makeEntity(name, centre);
    const EntityID id = e.id;
    Physics config;
    config.kind = PHYSICS_KIND_OBJECT;
    e.add(config);
    if (mob) entities().getEntity(id).add(Mob());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(centre.x), static_cast<float>(centre.y));
    def.gravityScale = 0.0f;
    SetBodyEntity(def, id);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 1.0f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f;
    SetFixtureKind(fd, FixtureKind::Hitbox);
    body->CreateFixture(&fd);
    Physics& p = entities().getEntity(id).get<Physics>();
    p.body = body;
    p.init = true;
    return id;
  };
  const sf::Vector2i here(400, 300);
  gCore->mousePosition = {here.x, here.y};
  const sf::Vector2<double> m = GetMouseWorldPosition();
  withBody("crate", m, false);
  const EntityID mob = withBody("goblin", m + sf::Vector2<double>(0.2, 0.0), true);

  scene->mEditorTool = ET_MOBS;
  scene->mMobCreate = false;
  scene->mMobSelect = true;
  press(here.x, here.y);
  EXPECT_EQ(scene->mSelectedMob, mob);

  // Moving: the mob goes to the mouse and the paused world runs a moment.
  scene->mMobMove = true;
  press(here.x + 80, here.y);
  const sf::Vector2<double> target = GetMouseWorldPosition();
  const b2Vec2 body = entities().getEntity(mob).get<Physics>().body->GetPosition();
  EXPECT_NEAR(body.x, target.x, 1e-3);
  EXPECT_NEAR(body.y, target.y, 1e-3);
  EXPECT_FLOAT_EQ(scene->mEditorWorldStep, 0.025f);
  EXPECT_EQ(scene->mSelectedMob, mob);

  // A click on nothing clears the selection.
  scene->mMobMove = false;
  press(here.x - 200, here.y);
  EXPECT_EQ(scene->mSelectedMob, InvalidID);
}

// ---- brush ----

TEST_F(RegionEditorTest, RightClickPicksTheBrushAndMarksItsPaletteEntries) {
  gCore->mousePosition = {400, 300};
  const sf::Vector2<double> m = GetMouseWorldPosition();
  const int x = static_cast<int>(std::floor(m.x));
  const int y = static_cast<int>(std::floor(m.y));
  Block dirt;
  dirt.type = blocks.id("dirt");
  dirt.aux2 = 3;
  world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), dirt);
  setCell(x + 1, y, 0, blocks.wallId("wstone"));

  auto entry = [](bool fg, std::uint16_t block) {
    PaletteEntry e;
    e.foreground = fg;
    e.block = block;
    return e;
  };
  scene->mPalette = {entry(true, blocks.id("stone")), entry(true, blocks.id("dirt")), entry(false, blocks.id("dirt")),
                     entry(true, blocks.id("dirt"))};
  scene->mPalette[0].selected = true;
  scene->mEditorTool = ET_BLOCKS;
  EXPECT_TRUE(press(400, 300, sf::Mouse::Right));
  EXPECT_EQ(scene->mBrushBlock, dirt);
  ASSERT_NE(scene->mBrushBlockInfo, nullptr);
  EXPECT_EQ(scene->mBrushBlockInfo, &blocks.info("dirt"));
  std::vector<bool> marked;
  for (const PaletteEntry& e : scene->mPalette) marked.push_back(e.selected);
  EXPECT_EQ(marked, (std::vector<bool>{false, true, false, true}));
  EXPECT_FALSE(scene->mPaintArmed);

  // The layer switch brings back each layer's remembered brush, marking only
  // the first matching entry of that layer.
  scene->mForegroundBrush.type = blocks.id("dirt");
  scene->mBackgroundBrush.type = blocks.id("dirt");
  scene->switchPaintLayer(true);
  EXPECT_FALSE(scene->mPaintForeground);
  EXPECT_EQ(scene->mBrushBlock.type, blocks.id("dirt"));
  marked.clear();
  for (const PaletteEntry& e : scene->mPalette) marked.push_back(e.selected);
  EXPECT_EQ(marked, (std::vector<bool>{false, false, true, false}));
  scene->switchPaintLayer(false);
  EXPECT_FALSE(scene->mPaintForeground);
  scene->switchPaintLayer(true);
  marked.clear();
  for (const PaletteEntry& e : scene->mPalette) marked.push_back(e.selected);
  EXPECT_EQ(marked, (std::vector<bool>{false, true, false, false}));
}

// ---- free camera ----

TEST_F(RegionEditorTest, FreeCameraMovesByTheBoundKeysAndShiftSpeeds) {
  struct Case {
    std::set<int> held;
    double dx, dy;
  };
  const double slow = 96.0 * 0.3 * 0.05;
  const Case cases[] = {
      {{kKeyD}, 96.0, 0.0},
      {{kKeyA}, -96.0, 0.0},
      {{kKeyA, kKeyD}, 96.0, 0.0},  // right wins
      {{kKeyW, kKeyS}, 0.0, -96.0},  // down wins
      {{kKeyW, sf::Keyboard::LShift}, 0.0, 96.0 * 0.3},
      {{kKeyW, sf::Keyboard::RShift}, 0.0, 96.0 * 0.05},
      {{kKeyD, sf::Keyboard::LShift, sf::Keyboard::RShift}, slow, 0.0},
      {{}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    keys = c.held;
    scene->mFreeCamera = {384.0, 384.0};
    scene->updateEditorCamera(0.5f);
    EXPECT_NEAR(scene->mFreeCamera.x, 384.0 + c.dx * 0.5, 1e-9) << c.dx;
    EXPECT_NEAR(scene->mFreeCamera.y, 384.0 + c.dy * 0.5, 1e-9) << c.dy;
  }

  // The player's movement bindings move it too.
  gCore->inputManager->mActionKeys = {{IA_PLAYER_MOVE_LEFT, sf::Keyboard::Left}};
  keys = {sf::Keyboard::Left};
  scene->mFreeCamera = {384.0, 384.0};
  scene->updateEditorCamera(0.5f);
  EXPECT_NEAR(scene->mFreeCamera.x, 384.0 - 48.0, 1e-9);
}

TEST_F(RegionEditorTest, FreeCameraStopsThirtyTwoBlocksBeyondTheRegion) {
  // The region spans x 256..512 and y 255..511.
  struct Case {
    std::set<int> held;
    double x, y;
  };
  const Case cases[] = {
      {{kKeyA, kKeyS}, 224.0, 223.0},
      {{kKeyD, kKeyW}, 544.0, 543.0},
  };
  for (const Case& c : cases) {
    keys = c.held;
    scene->mFreeCamera = {384.0, 384.0};
    for (int i = 0; i < 10; ++i) scene->updateEditorCamera(1.0f);
    EXPECT_EQ(scene->mFreeCamera.x, c.x);
    EXPECT_EQ(scene->mFreeCamera.y, c.y);
  }

  // Without keys the clamp still holds.
  keys.clear();
  scene->mFreeCamera = {100.0, 900.0};
  scene->updateEditorCamera(0.0f);
  EXPECT_EQ(scene->mFreeCamera, sf::Vector2<double>(224.0, 543.0));

  // While the console takes the keyboard nothing happens at all.
  keys = {kKeyD};
  scene->mDebugTextEntry = true;
  scene->mFreeCamera = {100.0, 900.0};
  scene->updateEditorCamera(1.0f);
  EXPECT_EQ(scene->mFreeCamera, sf::Vector2<double>(100.0, 900.0));
}

// ---- stored record ----

std::string WriteElements(std::vector<EditorElement> elements, std::uint32_t version) {
  std::ostringstream out;
  Archive archive(&out, "OutArchive");
  archive.serialiseVersion(version);
  archive.serialise(elements);
  return out.str();
}

std::vector<EditorElement> ReadElements(const std::string& bytes) {
  std::istringstream in(bytes);
  Archive archive(&in, "InArchive");
  LogCapture log;  // an older version warns
  archive.serialiseVersion(EditorElement::kRecordVersion);
  std::vector<EditorElement> elements;
  archive.serialise(elements);
  EXPECT_FALSE(archive.fail());
  return elements;
}

TEST_F(RegionEditorTest, ElementRecordsRoundTripInBothVersions) {
  EditorElement object = Element(EEK_OBJECT, "hut", 300.25, 320.5, 10.0, 6.75);
  object.mNote = "two doors";
  object.mExportBackground = false;
  EditorElement anchor = Element(EEK_ANCHOR, std::string(140, 'a'), 301.5, 317.0);
  anchor.mNote = std::string(300, 'n');

  // Per element: kind, 128 name bytes, 256 note bytes, four and two doubles,
  // and from version 2 the export-background byte; each after its size.
  struct Case {
    std::uint32_t version;
    std::size_t recordBytes;
    bool exportBackground;  // what the object reads back
  };
  for (const Case& c : {Case{1, 436, true}, Case{2, 437, false}}) {
    const std::string bytes = WriteElements({object, anchor}, c.version);
    EXPECT_EQ(bytes.size(), 4 + 4 + 2 * (4 + c.recordBytes)) << c.version;
    const std::vector<EditorElement> read = ReadElements(bytes);
    ASSERT_EQ(read.size(), 2u) << c.version;
    EXPECT_EQ(read[0].mKind, EEK_OBJECT);
    EXPECT_EQ(read[0].mName, "hut");
    EXPECT_EQ(read[0].mNote, "two doors");
    EXPECT_EQ(std::vector<double>(read[0].mRect, read[0].mRect + 4), (std::vector<double>{300.25, 320.5, 10.0, 6.75}));
    EXPECT_EQ(read[0].mExportBackground, c.exportBackground) << c.version;
    EXPECT_EQ(read[1].mKind, EEK_ANCHOR);
    EXPECT_EQ(read[1].mName, std::string(127, 'a'));
    EXPECT_EQ(read[1].mNote, std::string(255, 'n'));
    EXPECT_EQ(read[1].mPoint[0], 301.5);
    EXPECT_EQ(read[1].mPoint[1], 317.0);
  }
}

TEST_F(RegionEditorTest, BuffersWithoutTheirEndStopAtTheirCapacity) {
  std::string bytes = WriteElements({Element(EEK_NOTE, "x")}, 2);
  // Version, count, record size, kind: then the name and the note buffers.
  const std::size_t name = 4 + 4 + 4 + 4;
  bytes.replace(name, 128, std::string(128, 'N'));
  bytes.replace(name + 128, 256, std::string(256, 'T'));
  const std::vector<EditorElement> read = ReadElements(bytes);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].mName, std::string(128, 'N'));
  EXPECT_EQ(read[0].mNote, std::string(256, 'T'));
}

// A kind the editor does not know, or coordinates that are no numbers or lie
// far beyond any region (they reached the export's int cell arithmetic), are
// mended on reading with a warning.
TEST(EditorElementTest, StoredKindsAndCoordinatesNoElementCanHaveAreMended) {
  const double nan = std::nan("");
  EditorElement hut = Element(EEK_OBJECT, "hut", nan, 320.0, HUGE_VAL, 4.0);
  hut.mPoint[1] = -1e300;
  const std::string bytes = WriteElements({Element(7, "odd", 300.0, 320.0), hut, Element(EEK_ANCHOR, "a", 301.5, 1e9),
                                           Element(EEK_HARD_BOUNDS, "fine", 300.0, 320.0, -0.5, 65536.0)},
                                          EditorElement::kRecordVersion);
  std::istringstream in(bytes);
  Archive archive(&in, "InArchive");
  LogCapture log;
  archive.serialiseVersion(EditorElement::kRecordVersion);
  std::vector<EditorElement> read;
  archive.serialise(read);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].mKind, EEK_NOTE);
  EXPECT_TRUE(log.contains("Editor element odd of unknown kind 7 is read as a note"));
  EXPECT_EQ(std::vector<double>(read[1].mRect, read[1].mRect + 4), (std::vector<double>{0.0, 320.0, 0.0, 4.0}));
  EXPECT_EQ(read[1].mPoint[0], 0.0);
  EXPECT_EQ(read[1].mPoint[1], 0.0);
  EXPECT_TRUE(log.contains("Editor element hut has coordinates no element can have; they are 0"));
  EXPECT_EQ(read[2].mPoint[0], 301.5);
  EXPECT_EQ(read[2].mPoint[1], 0.0);
  EXPECT_EQ(read[3].mRect[2], -0.5);
  EXPECT_EQ(read[3].mRect[3], 65536.0);
  EXPECT_EQ(log.count("has coordinates no element can have"), 2);
}

TEST(EditorElementTest, NamesAreCutToThirtyTwoCharacters) {
  EditorElement e;
  e.mName = std::string(40, 'z');
  TruncateElementName(e);
  EXPECT_EQ(e.mName, std::string(32, 'z'));
  e.mName = "hut";
  TruncateElementName(e);
  EXPECT_EQ(e.mName, "hut");
}

}  // namespace
}  // namespace tq::test
