// The graphics, quality and additional settings menus over a headless core:
// the items each builder makes, what each item's input changes (core field,
// stored setting, queued window request, notification, and in a game the
// region's GUI and camera), the preset's Apply and the refresh rules.

#include "tq/scene/commonmenus/graphicsmenus.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/fake_game.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"

namespace tq::test {
namespace {

using gui::Menu;
using Kind = Menu::ItemKind;

constexpr int kGfxCheck = static_cast<int>(Kind::CheckBox);
constexpr int kGfxOptions = static_cast<int>(Kind::Options);
constexpr int kGfxSlider = static_cast<int>(Kind::Slider);
constexpr int kGfxButton = static_cast<int>(Kind::Button);
constexpr int kGfxAction = static_cast<int>(Kind::ActionButton);

// A region scene that only counts its camera set-ups.
class GfxCameraScene : public RegionScene {
 public:
  GfxCameraScene() : RegionScene(nullptr) {}
  void initCamera() override { ++cameraSetUps; }
  int cameraSetUps = 0;
};

// An in-game GUI that counts its refreshes.
class GfxCountingGui : public gui::InGameGUI {
 public:
  explicit GfxCountingGui(int& refreshes) : mRefreshes(refreshes) {}
  void refreshScale() override {
    gui::InGameGUI::refreshScale();
    ++mRefreshes;
  }

 private:
  int& mRefreshes;
};

class GraphicsMenusTest : public CoreTest {
 protected:
  void TearDown() override {
    if (gCore != nullptr) {
      gCore->guiSettings = nullptr;
      gCore->inGameGui = nullptr;
    }
    gui.reset();
    menus.clear();
    game.reset();
    scene.reset();
  }

  // The core with the settings given; in a game there is a region scene
  // and its GUI, whose refreshes are counted.
  CoreSystem& startCore(const std::string& overrides, bool inGame, bool fbo = true) {
    CoreSystem& core = start(overrides, FakeProbes(fbo, true, ""));
    core.guiSettings = &guiSettings;
    if (inGame) {
      scene = std::make_unique<GfxCameraScene>();
      game = std::make_unique<FakeGame>();
      game->regionScene = scene.get();
      // The GUI reads its player through the entity store (the core owns it).
      if (core.entitySystem == nullptr) core.entitySystem = new EntitySystem();
      gui = std::make_unique<GfxCountingGui>(guiRefreshes);
      core.inGameGui = gui.get();
    }
    return core;
  }

  // For each case of a table: a new core over an empty settings file, and
  // nothing counted yet.
  CoreSystem& freshCore(const std::string& overrides, bool inGame) {
    TearDown();
    CoreSystem::shutdown();
    std::filesystem::remove(folder / "settings.json");
    backs = layoutChanges = guiRefreshes = qualityOpened = additionalOpened = 0;
    return startCore(overrides, inGame);
  }

  Menu& keep(Menu* menu) {
    menus.emplace_back(menu);
    return *menu;
  }
  Menu& graphics(bool mainMenu) {
    return keep(BuildGraphicsMenu(
        mainMenu, [this] { ++backs; }, [this] { ++layoutChanges; }, [this] { ++qualityOpened; },
        [this] { ++additionalOpened; }));
  }
  Menu& quality(bool mainMenu) {
    return keep(BuildQualityMenu(mainMenu, [this] { ++backs; }));
  }
  Menu& additional(bool mainMenu) {
    return keep(BuildAdditionalMenu(mainMenu, [this] { ++backs; }));
  }

  // Selects the item with the menu's own navigation, gives it the input and
  // lets a deferred button action run.
  static void use(Menu& menu, const std::string& label, int kind, int input) {
    const int target = menu.getMenuItem(label, kind).index;
    ASSERT_NE(target, -1) << label;
    menu.reset(true);
    for (std::size_t step = 0; step <= menu.mMenuItems.size() && menu.mSelectedIndex != target; ++step) {
      menu.handleInput(menu.mSelectedIndex < target ? IA_MOVE_DOWN : IA_MOVE_UP);
    }
    ASSERT_EQ(menu.mSelectedIndex, target) << label;
    menu.handleInput(input);
    menu.update(0.5f);
  }

  static Menu::MenuItem& item(Menu& menu, const std::string& label, int kind) { return menu.getMenuItem(label, kind); }

  // The core writes its pending picture settings (and ages nothing).
  static void flushSettings() {
    gCore->settingsFlushTime = 1000.0f;
    gCore->update(0.0f);
  }
  // A stored setting as JSON text ("" when absent).
  static std::string setting(const std::string& key) {
    flushSettings();
    const Json::Value* root = gCore->settings->value();
    if (!root->isMember(key)) return "";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, (*root)[key]);
  }
  static std::string allSettings() {
    flushSettings();
    return gCore->settings->value()->toStyledString();
  }
  static std::string lastNotification() {
    const std::vector<Notification> lines = gCore->getNotifications();
    return lines.empty() ? "" : lines.back().text;
  }

  gui::GuiSettings guiSettings{3.75f};
  std::unique_ptr<GfxCountingGui> gui;
  std::unique_ptr<GfxCameraScene> scene;
  std::unique_ptr<FakeGame> game;
  std::vector<std::unique_ptr<Menu>> menus;
  int backs = 0;
  int layoutChanges = 0;
  int qualityOpened = 0;
  int additionalOpened = 0;
  int guiRefreshes = 0;
};

// kind, label, description, enabled; check state, slider value and mark or
// option as one number (-1 where it has none).
struct GfxRow {
  int kind;
  std::string label;
  std::string description;
  bool enabled;
  int state;
  int mark;
};

std::vector<GfxRow> GfxRows(const Menu& menu) {
  std::vector<GfxRow> rows;
  for (const Menu::MenuItem& i : menu.mMenuItems) {
    const std::string label = i.kind == kGfxOptions ? i.optionName : i.label;
    int state = -1;
    if (i.kind == kGfxCheck) state = i.checked ? 1 : 0;
    if (i.kind == kGfxSlider) state = i.sliderValue;
    if (i.kind == kGfxOptions) state = i.selectedOption;
    rows.push_back({i.kind, label, i.description, i.enabled, state, i.kind == kGfxSlider ? i.sliderMarker : -1});
  }
  return rows;
}

void ExpectGfxRows(const Menu& menu, const std::vector<GfxRow>& expected) {
  const std::vector<GfxRow> rows = GfxRows(menu);
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kind, expected[i].kind) << i;
    EXPECT_EQ(rows[i].label, expected[i].label) << i;
    EXPECT_EQ(rows[i].description, expected[i].description) << expected[i].label;
    EXPECT_EQ(rows[i].enabled, expected[i].enabled) << expected[i].label;
    EXPECT_EQ(rows[i].state, expected[i].state) << expected[i].label;
    EXPECT_EQ(rows[i].mark, expected[i].mark) << expected[i].label;
  }
}

constexpr int kGfxSpacer = static_cast<int>(Kind::Spacer);
constexpr int kGfxTitle = static_cast<int>(Kind::Title);
const GfxRow kGfxSpace{kGfxSpacer, "", "", true, -1, -1};

// ---- The items ----

TEST_F(GraphicsMenusTest, TheGraphicsMenuInTheMainMenuAndInAGame) {
  // The stored adjustments do not move the sliders at build: they stand at
  // the defaults' position, 49, until the first refresh.
  startCore(R"({"window.gamma": 1.1, "gui_zoom": 4.5, "zoom": -2})", false);
  gCore->windowSettings.fullscreen = true;
  const std::vector<GfxRow> head = {
      {kGfxTitle, "Graphics Settings", "", true, -1, -1},
      {kGfxCheck, "Fullscreen", "Toggle fullscreen mode.", true, 1, -1},
      kGfxSpace,
      {kGfxOptions, "Quality", "Determines rendering quality.", true, 0, -1},
      {kGfxAction, "Apply", "Apply quality preset.", false, -1, -1},
      {kGfxButton, "Quality Settings", "Customise rendering quality and world detail.", true, -1, -1},
      kGfxSpace,
      {kGfxSlider, "Brightness", "", true, 49, 49},
      {kGfxSlider, "Contrast", "", true, 49, 49},
      {kGfxSlider, "Colour", "", true, 49, 49},
      kGfxSpace,
      {kGfxSlider, "UI Zoom", "Size of in-game UI.", true, 6, 3},
  };
  const std::vector<GfxRow> tail = {
      kGfxSpace,
      {kGfxButton, "Additional Settings", "", true, -1, -1},
      kGfxSpace,
      {kGfxButton, "Back", "", true, -1, -1},
  };

  std::vector<GfxRow> main = head;
  main.insert(main.end(), tail.begin(), tail.end());
  Menu& mainMenu = graphics(true);
  ExpectGfxRows(mainMenu, main);
  EXPECT_EQ(mainMenu.mAnchor, sf::Vector2f(0.5f, 0.5f));
  EXPECT_TRUE(item(mainMenu, "Back", kGfxButton).isBackTarget);
  EXPECT_EQ(item(mainMenu, "Quality", kGfxOptions).options,
            (std::vector<std::string>{"Lowest", "Low", "Medium", "High", "Highest", "Custom"}));

  std::vector<GfxRow> inGame = head;
  inGame.push_back({kGfxSlider, "Game Zoom", "Zoom within the game.", true, 2, 4});
  inGame.insert(inGame.end(), tail.begin(), tail.end());
  ExpectGfxRows(graphics(false), inGame);
}

TEST_F(GraphicsMenusTest, WithoutFrameBuffersNoPresetCanBeChosenOrApplied) {
  startCore("{}", false, false);
  Menu& menu = graphics(true);
  menu.onShow();
  EXPECT_FALSE(item(menu, "Quality", kGfxOptions).enabled);
  EXPECT_FALSE(item(menu, "Quality Settings", kGfxButton).enabled);
  use(menu, "Quality", kGfxOptions, IA_MENU_CONFIRM);
  use(menu, "Apply", kGfxAction, IA_MENU_CONFIRM);
  use(menu, "Quality Settings", kGfxButton, IA_MENU_CONFIRM);
  EXPECT_FALSE(item(menu, "Apply", kGfxAction).enabled);
  EXPECT_EQ(item(menu, "Quality", kGfxOptions).selectedOption, 0);
  EXPECT_EQ(qualityOpened, 0);
  EXPECT_TRUE(gCore->windowRequests.empty());
}

TEST_F(GraphicsMenusTest, TheQualityAndAdditionalMenusBeforeTheirFirstRefresh) {
  startCore(R"({"window.vignette": true})", false);
  gCore->windowSettings.vsync = true;
  gCore->showFrameRate = true;
  const std::vector<std::string> levels = {"High", "Medium", "Low"};
  ExpectGfxRows(
      quality(true),
      {
          {kGfxTitle, "Quality Settings", "", true, -1, -1},
          {kGfxOptions, "General Quality", "Determines the quality of effects, quantity of sprites, etc.", true, 0, -1},
          {kGfxOptions, "Background Quality", "Determines quality of the background layers.", true, 0, -1},
          {kGfxCheck, "Simple Renderer", "Use a simple renderer without lighting and effects.", true, 0, -1},
          kGfxSpace,
          {kGfxCheck, "Better Physics", "Enable higher-quality collisions, ragdolls, and more physics effects.", true,
           0, -1},
          kGfxSpace,
          {kGfxCheck, "Lighting", "Enable lighting.", true, 0, -1},
          {kGfxCheck, "Reflection Effect", "Render reflections in water.", true, 0, -1},
          {kGfxCheck, "Glow Effect", "Render a glow effect.", true, 0, -1},
          {kGfxCheck, "Motion Blur Effect", "Render a motion blur effect.", true, 0, -1},
          {kGfxCheck, "Distortion Effect", "Render a distortion effect in water and near heat.", true, 0, -1},
          {kGfxCheck, "Particles", "Spawn particles and gibs.", true, 0, -1},
          kGfxSpace,
          {kGfxOptions, "Tile Mode", "The Vertex tile mode may run faster on some machines.", true, 0, -1},
          {kGfxCheck, "Pre-Render Tiles",
           "Caches all tiles when a region loads.\nDisabling this may improve load time.", true, 0, -1},
          kGfxSpace,
          {kGfxOptions, "Resolution Scale", "Adjust resolution. Half resolution may improve performance.", true, 0, -1},
          {kGfxCheck, "Auto Resolution Scale", "Automatically set resolution scale based on window size.", true, 1, -1},
          {kGfxOptions, "Maximum Frame Rate", "Restrict the frame rate. Disabled if vsync.", true, 0, -1},
          kGfxSpace,
          {kGfxButton, "Back", "", true, -1, -1},
      });
  ExpectGfxRows(additional(true),
                {
                    {kGfxTitle, "Additional Settings", "", true, -1, -1},
                    {kGfxCheck, "Vignette Effect", "Render a vignette effect over the screen.", true, 1, -1},
                    {kGfxCheck, "Show FPS", "Show renderer stats.", true, 1, -1},
                    {kGfxCheck, "VSync", "Toggle VSync. This may affect performance.", true, 1, -1},
                    kGfxSpace,
                    {kGfxButton, "Back", "", true, -1, -1},
                });
  EXPECT_EQ(item(*menus[0], "Tile Mode", kGfxOptions).options, (std::vector<std::string>{"Image", "Vertex"}));
  EXPECT_EQ(item(*menus[0], "Maximum Frame Rate", kGfxOptions).options,
            (std::vector<std::string>{"30 FPS", "60 FPS", "120 FPS", "None"}));
  EXPECT_EQ(item(*menus[0], "General Quality", kGfxOptions).options, levels);
}

// ---- What each item changes ----

struct GfxActionCase {
  const char* menu;  // "graphics", "quality" or "additional"
  const char* label;
  int kind;
  int input;
  std::function<bool()> field;  // the owner's field holds the new value
  const char* key;              // the setting written, null: the settings stay as they were
  const char* value;            // its JSON text
  int request;                  // the window request queued (-1 none)
  bool requestFlag;             // its full-screen or vsync flag
  const char* notification;     // "" none
  int guiRefreshes;
  int cameraSetUps;
  int layoutChanges;
};

TEST_F(GraphicsMenusTest, EachItemChangesItsOwnerAndItsSettingAtOnce) {
  // In a game, from the "high" preset with the stored adjustments off their
  // defaults; a slider moved from 49 to 50 gives its default exactly.
  const GfxActionCase cases[] = {
      {"graphics", "Fullscreen", kGfxCheck, IA_MENU_CONFIRM, [] { return true; }, nullptr, "", 1, true, "", 0, 0, 0},
      {"graphics", "Brightness", kGfxSlider, IA_MOVE_RIGHT, [] { return gCore->gamma == 1.0f; }, "window.gamma", "1.0",
       -1, false, "", 0, 0, 0},
      {"graphics", "Contrast", kGfxSlider, IA_MOVE_RIGHT, [] { return gCore->contrast == 1.0f; }, "window.contrast",
       "1.0", -1, false, "", 0, 0, 0},
      {"graphics", "Colour", kGfxSlider, IA_MOVE_RIGHT, [] { return gCore->colour == 1.15f; }, "window.colour",
       "1.1499999761581421", -1, false, "", 0, 0, 0},
      {"graphics", "UI Zoom", kGfxSlider, IA_MOVE_RIGHT, [] { return gCore->guiSettings->zoom == 4.0f; }, "gui_zoom",
       "4.0", -1, false, "", 1, 0, 1},
      {"graphics", "Game Zoom", kGfxSlider, IA_MOVE_LEFT, [] { return true; }, "zoom", "-1.0", -1, false, "", 0, 1, 0},
      {"quality", "General Quality", kGfxOptions, IA_MENU_CONFIRM,
       [] { return gCore->graphicsSettings.graphicsLevel == kGraphicsLevelMedium; }, "custom_graphics.graphics_level",
       "\"medium\"", 3, false, "", 1, 0, 0},
      {"quality", "Background Quality", kGfxOptions, IA_MENU_CONFIRM,
       [] { return gCore->graphicsSettings.backgroundQuality == kGraphicsLevelMedium; },
       "custom_graphics.background_graphics_level", "\"medium\"", -1, false, "", 0, 0, 0},
      {"quality", "Simple Renderer", kGfxCheck, IA_MENU_CONFIRM, [] { return gCore->graphicsSettings.legacyRenderer; },
       "custom_graphics.legacy_renderer", "true", -1, false, "", 0, 0, 0},
      {"quality", "Better Physics", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.betterPhysics; },
       "custom_graphics.better_physics", "false", -1, false, "Re-enter region to fully disable \"Better Physics\".", 0,
       0, 0},
      {"quality", "Lighting", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.lighting; },
       "custom_graphics.lighting", "false", -1, false, "", 0, 0, 0},
      {"quality", "Reflection Effect", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.reflections; },
       "custom_graphics.reflections", "false", -1, false, "", 0, 0, 0},
      {"quality", "Glow Effect", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.glow; },
       "custom_graphics.glow", "false", -1, false, "", 0, 0, 0},
      {"quality", "Motion Blur Effect", kGfxCheck, IA_MENU_CONFIRM, [] { return gCore->graphicsSettings.motionBlur; },
       "custom_graphics.motion_blur", "true", -1, false, "", 0, 0, 0},
      {"quality", "Distortion Effect", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.distortion; },
       "custom_graphics.distortion", "false", -1, false, "", 0, 0, 0},
      {"quality", "Particles", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.enableParticles; },
       "custom_graphics.particles", "false", -1, false, "", 0, 0, 0},
      {"quality", "Tile Mode", kGfxOptions, IA_MENU_CONFIRM, [] { return !gCore->graphicsSettings.tileModeFBO; },
       "custom_graphics.tile_mode_fbo", "false", -1, false, "", 0, 0, 0},
      {"quality", "Pre-Render Tiles", kGfxCheck, IA_MENU_CONFIRM, [] { return gCore->graphicsSettings.renderLazily; },
       "custom_graphics.render_lazily", "true", -1, false, "", 0, 0, 0},
      {"quality", "Resolution Scale", kGfxOptions, IA_MENU_CONFIRM,
       [] { return gCore->graphicsSettings.resolutionScale == 2; }, "custom_graphics.resolution_scale", "2", -1, false,
       "", 0, 0, 0},
      {"quality", "Auto Resolution Scale", kGfxCheck, IA_MENU_CONFIRM,
       [] { return gCore->graphicsSettings.clampResolution; }, "custom_graphics.clamp_resolution", "true", -1, false,
       "", 0, 0, 0},
      {"quality", "Maximum Frame Rate", kGfxOptions, IA_MENU_CONFIRM,
       [] { return gCore->graphicsSettings.frameRate == 0 && !gCore->graphicsSettings.setFramerate; },
       "custom_graphics.frame_rate", "0", -1, false, "", 0, 0, 0},
      {"additional", "Vignette Effect", kGfxCheck, IA_MENU_CONFIRM, [] { return !gCore->vignette; }, "window.vignette",
       "false", -1, false, "", 0, 0, 0},
      {"additional", "Show FPS", kGfxCheck, IA_MENU_CONFIRM, [] { return gCore->showFrameRate; }, nullptr, "", -1,
       false, "", 0, 0, 0},
      {"additional", "VSync", kGfxCheck, IA_MENU_CONFIRM, [] { return true; }, nullptr, "", 2, true, "", 0, 0, 0},
  };
  for (const GfxActionCase& c : cases) {
    SCOPED_TRACE(c.label);
    freshCore(R"({"graphics_preset": "high", "window.gamma": 1.1, "window.contrast": 0.95, "window.colour": 0.9,
                  "zoom": 0})",
              true);
    const std::string menuName = c.menu;
    Menu& menu = menuName == "graphics" ? graphics(false) : menuName == "quality" ? quality(false) : additional(false);
    // The sliders stand at their build positions, the quality items at the record.
    if (menuName == "quality") menu.onShow();
    const std::string before = allSettings();
    const int notificationsBefore = static_cast<int>(gCore->getNotifications().size());

    use(menu, c.label, c.kind, c.input);

    EXPECT_TRUE(c.field());
    if (c.key == nullptr) {
      EXPECT_EQ(allSettings(), before);
    } else {
      EXPECT_EQ(setting(c.key), c.value);
    }
    if (menuName == "quality") {
      EXPECT_EQ(gCore->graphicsPreset, GraphicsPreset::Custom);
      EXPECT_EQ(setting("graphics_preset"), "\"custom\"");
    }
    if (c.request == -1) {
      EXPECT_TRUE(gCore->windowRequests.empty());
    } else if (gCore->windowRequests.size() == 1) {
      const WindowRequest& r = gCore->windowRequests.front();
      EXPECT_EQ(static_cast<int>(r.kind), c.request);
      EXPECT_EQ(r.fullscreen, c.request == 1 && c.requestFlag);
      EXPECT_EQ(r.vsync, c.request == 2 && c.requestFlag);
    } else {
      ADD_FAILURE() << gCore->windowRequests.size() << " window requests";
    }
    const std::vector<Notification> lines = gCore->getNotifications();
    if (*c.notification == '\0') {
      EXPECT_EQ(static_cast<int>(lines.size()), notificationsBefore);
    } else {
      EXPECT_EQ(lastNotification(), c.notification);
    }
    EXPECT_EQ(guiRefreshes, c.guiRefreshes);
    EXPECT_EQ(scene->cameraSetUps, c.cameraSetUps);
    EXPECT_EQ(layoutChanges, c.layoutChanges);
    EXPECT_EQ(backs, 0);
  }
}

TEST_F(GraphicsMenusTest, InTheMainMenuNothingReachesARegion) {
  // Even with a GUI and a scene about, the main menu's copies leave them be.
  startCore(R"({"graphics_preset": "high"})", true);
  Menu& g = graphics(true);
  Menu& q = quality(true);
  g.onShow();
  q.onShow();
  use(g, "UI Zoom", kGfxSlider, IA_MOVE_RIGHT);
  use(q, "General Quality", kGfxOptions, IA_MENU_CONFIRM);
  use(q, "Better Physics", kGfxCheck, IA_MENU_CONFIRM);
  use(g, "Quality", kGfxOptions, IA_MENU_CONFIRM);
  use(g, "Apply", kGfxAction, IA_MENU_CONFIRM);
  EXPECT_EQ(guiRefreshes, 0);
  EXPECT_EQ(layoutChanges, 1);
  EXPECT_TRUE(gCore->getNotifications().empty());
  EXPECT_FALSE(gCore->graphicsSettings.betterPhysics);
}

TEST_F(GraphicsMenusTest, InAGameWithoutARegionTheRegionStepsAreSkipped) {
  startCore(R"({"graphics_preset": "high"})", false);
  Menu& g = graphics(false);
  Menu& q = quality(false);
  use(g, "UI Zoom", kGfxSlider, IA_MOVE_RIGHT);
  use(g, "Game Zoom", kGfxSlider, IA_MOVE_RIGHT);
  use(q, "General Quality", kGfxOptions, IA_MENU_CONFIRM);
  EXPECT_EQ(guiRefreshes, 0);
  EXPECT_EQ(setting("zoom"), "1.0");
  EXPECT_EQ(layoutChanges, 1);
}

TEST_F(GraphicsMenusTest, TheButtonsOpenTheOtherMenusAndGoBack) {
  startCore("{}", false);
  Menu& g = graphics(true);
  use(g, "Quality Settings", kGfxButton, IA_MENU_CONFIRM);
  use(g, "Additional Settings", kGfxButton, IA_MENU_CONFIRM);
  EXPECT_EQ(qualityOpened, 1);
  EXPECT_EQ(additionalOpened, 1);
  // The menu-exit input reaches each Back.
  for (Menu* menu : {&g, &quality(true), &additional(true)}) {
    menu->handleInput(IA_MENU);
    menu->update(0.5f);
  }
  EXPECT_EQ(backs, 3);
  EXPECT_TRUE(gCore->getNotifications().empty());
}

// ---- Slider positions ----

TEST_F(GraphicsMenusTest, UiZoomPositions) {
  struct Case {
    const char* stored;
    int position;
  };
  for (const Case& c : {Case{"", 3}, Case{"3.75", 3}, Case{"2.0", 0}, Case{"6.0", 8}, Case{"3.0", 0}, Case{"4.1", 4},
                        Case{"4.75", 7}}) {
    SCOPED_TRACE(c.stored);
    freshCore(*c.stored == '\0' ? "{}" : std::string(R"({"gui_zoom": )") + c.stored + "}", false);
    EXPECT_EQ(item(graphics(true), "UI Zoom", kGfxSlider).sliderValue, c.position);
  }
  // From 7 to 8: zoom 5.
  Menu& menu = graphics(true);
  use(menu, "UI Zoom", kGfxSlider, IA_MOVE_RIGHT);
  EXPECT_EQ(guiSettings.zoom, 5.0f);
  EXPECT_EQ(setting("gui_zoom"), "5.0");
}

TEST_F(GraphicsMenusTest, GameZoomPositionsAndTheBottomStop) {
  struct Case {
    const char* stored;
    int position;
  };
  for (const Case& c : {Case{"0", 4}, Case{"-3", 1}, Case{"-9", 1}, Case{"2", 6}, Case{"5", 6}}) {
    SCOPED_TRACE(c.stored);
    freshCore(std::string(R"({"zoom": )") + c.stored + "}", true);
    EXPECT_EQ(item(graphics(false), "Game Zoom", kGfxSlider).sliderValue, c.position);
  }
  // From 1 the slider still reaches 0, which stores -4.
  freshCore(R"({"zoom": -3})", true);
  Menu& menu = graphics(false);
  use(menu, "Game Zoom", kGfxSlider, IA_MOVE_LEFT);
  EXPECT_EQ(item(menu, "Game Zoom", kGfxSlider).sliderValue, 0);
  EXPECT_EQ(setting("zoom"), "-4.0");
  EXPECT_EQ(scene->cameraSetUps, 1);
}

TEST_F(GraphicsMenusTest, TheRefreshReadsTheAdjustmentsAndFullscreen) {
  startCore(R"({"window.gamma": 0.8, "window.contrast": 0.9, "window.colour": 1.15})", false);
  Menu& menu = graphics(true);
  gCore->windowSettings.fullscreen = true;
  menu.onShow();
  EXPECT_EQ(item(menu, "Brightness", kGfxSlider).sliderValue, 0);
  EXPECT_EQ(item(menu, "Contrast", kGfxSlider).sliderValue, 0);
  EXPECT_EQ(item(menu, "Colour", kGfxSlider).sliderValue, 49);
  EXPECT_EQ(item(menu, "Brightness", kGfxSlider).sliderMarker, 49);
  EXPECT_TRUE(item(menu, "Fullscreen", kGfxCheck).checked);
}

// ---- Presets ----

TEST_F(GraphicsMenusTest, ChoosingCustomFallsBackToLowestAndApplyingItGivesTheLegacyPreset) {
  startCore(R"({"graphics_preset": "high"})", true);
  Menu& menu = graphics(false);
  menu.onShow();
  EXPECT_EQ(item(menu, "Quality", kGfxOptions).selectedOption, 4);

  use(menu, "Quality", kGfxOptions, IA_MENU_CONFIRM);  // "Highest" -> "Custom"
  EXPECT_EQ(item(menu, "Quality", kGfxOptions).selectedOption, 0);
  EXPECT_EQ(item(menu, "Quality", kGfxOptions).valueText, "Lowest");
  EXPECT_TRUE(item(menu, "Apply", kGfxAction).enabled);
  EXPECT_FALSE(item(menu, "Quality Settings", kGfxButton).enabled);
  EXPECT_EQ(gCore->graphicsPreset, GraphicsPreset::High);  // nothing applied yet
  EXPECT_TRUE(gCore->windowRequests.empty());

  use(menu, "Apply", kGfxAction, IA_MENU_CONFIRM);
  EXPECT_EQ(gCore->graphicsPreset, GraphicsPreset::Legacy);
  EXPECT_EQ(gCore->graphicsSettings, GetPresetGraphicsSettings(GraphicsPreset::Legacy));
  EXPECT_EQ(setting("graphics_preset"), "\"legacy\"");
  ASSERT_EQ(gCore->windowRequests.size(), 1u);
  EXPECT_EQ(gCore->windowRequests.front().kind, WindowRequestKind::RefreshLayout);
  EXPECT_EQ(guiRefreshes, 1);
  EXPECT_FALSE(item(menu, "Apply", kGfxAction).enabled);
  EXPECT_TRUE(item(menu, "Quality Settings", kGfxButton).enabled);
  // The refresh ran: the legacy preset's low level switches the adjustments off.
  for (const char* label : {"Brightness", "Contrast", "Colour"}) {
    EXPECT_FALSE(item(menu, label, kGfxSlider).enabled) << label;
  }
  EXPECT_TRUE(gCore->getNotifications().empty());
  EXPECT_EQ(backs, 0);
}

TEST_F(GraphicsMenusTest, EveryPresetIsAppliedFromItsOption) {
  // One step on from the preset before; from "Custom" the list wraps to "Lowest".
  const char* stored[] = {"custom", "legacy", "lower", "low", "medium"};
  const GraphicsPreset applied[] = {GraphicsPreset::Legacy, GraphicsPreset::Lower, GraphicsPreset::Low,
                                    GraphicsPreset::Medium, GraphicsPreset::High};
  for (int option = 0; option < 5; ++option) {
    SCOPED_TRACE(option);
    freshCore(std::string(R"({"graphics_preset": ")") + stored[option] + "\"}", false);
    Menu& menu = graphics(true);
    menu.onShow();
    use(menu, "Quality", kGfxOptions, IA_MENU_CONFIRM);
    use(menu, "Apply", kGfxAction, IA_MENU_CONFIRM);
    EXPECT_EQ(gCore->graphicsPreset, applied[option]);
    EXPECT_EQ(item(menu, "Quality", kGfxOptions).selectedOption, option);
  }
}

TEST_F(GraphicsMenusTest, LeavingWithAnUnappliedPresetWarnsAndChangesNothing) {
  startCore(R"({"graphics_preset": "medium"})", false);
  Menu& menu = graphics(true);
  menu.onShow();
  use(menu, "Quality", kGfxOptions, IA_MENU_CONFIRM);
  const std::string before = allSettings();

  use(menu, "Back", kGfxButton, IA_MENU_CONFIRM);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(lastNotification(), "Warning: Quality was not applied.");
  EXPECT_EQ(gCore->graphicsPreset, GraphicsPreset::Medium);
  EXPECT_EQ(allSettings(), before);
  // The choice stays in the list until the next refresh.
  EXPECT_EQ(item(menu, "Quality", kGfxOptions).selectedOption, 4);
  menu.onShow();
  EXPECT_EQ(item(menu, "Quality", kGfxOptions).selectedOption, 3);
  EXPECT_FALSE(item(menu, "Apply", kGfxAction).enabled);

  // Leaving again with nothing pending says nothing.
  const std::size_t lines = gCore->getNotifications().size();
  use(menu, "Back", kGfxButton, IA_MENU_CONFIRM);
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(gCore->getNotifications().size(), lines);
}

TEST_F(GraphicsMenusTest, ACustomChangeShowsCustomInTheGraphicsMenu) {
  startCore(R"({"graphics_preset": "high"})", false);
  Menu& g = graphics(true);
  Menu& q = quality(true);
  q.onShow();
  use(q, "Glow Effect", kGfxCheck, IA_MENU_CONFIRM);
  g.onShow();
  EXPECT_EQ(item(g, "Quality", kGfxOptions).valueText, "Custom");
  GraphicsSettings expected = GetPresetGraphicsSettings(GraphicsPreset::High);
  expected.glow = false;
  EXPECT_EQ(gCore->graphicsSettings, expected);
  EXPECT_EQ(setting("custom_graphics.distortion"), "true");  // every custom key is written
}

// ---- The quality refresh ----

TEST_F(GraphicsMenusTest, TheSimpleRendererSwitchesTheEffectItemsOffButKeepsTheirStates) {
  startCore(R"({"graphics_preset": "high"})", false);
  Menu& q = quality(true);
  Menu& g = graphics(true);
  q.onShow();
  use(q, "Simple Renderer", kGfxCheck, IA_MENU_CONFIRM);

  struct Row {
    const char* label;
    int kind;
    bool enabled;
  };
  for (const Row& r : {Row{"General Quality", kGfxOptions, true}, Row{"Background Quality", kGfxOptions, false},
                       Row{"Better Physics", kGfxCheck, true}, Row{"Lighting", kGfxCheck, false},
                       Row{"Reflection Effect", kGfxCheck, false}, Row{"Glow Effect", kGfxCheck, false},
                       Row{"Motion Blur Effect", kGfxCheck, false}, Row{"Distortion Effect", kGfxCheck, false},
                       Row{"Particles", kGfxCheck, false}, Row{"Tile Mode", kGfxOptions, false},
                       Row{"Pre-Render Tiles", kGfxCheck, true}, Row{"Resolution Scale", kGfxOptions, true},
                       Row{"Auto Resolution Scale", kGfxCheck, false}, Row{"Maximum Frame Rate", kGfxOptions, true},
                       Row{"Simple Renderer", kGfxCheck, true}}) {
    EXPECT_EQ(item(q, r.label, r.kind).enabled, r.enabled) << r.label;
  }
  EXPECT_TRUE(item(q, "Lighting", kGfxCheck).checked);
  EXPECT_TRUE(item(q, "Glow Effect", kGfxCheck).checked);
  EXPECT_EQ(item(q, "Tile Mode", kGfxOptions).valueText, "Image");

  // The adjustments go off only when the level is low as well.
  g.onShow();
  EXPECT_TRUE(item(g, "Brightness", kGfxSlider).enabled);
  use(q, "General Quality", kGfxOptions, IA_MENU_CONFIRM);  // High -> Medium
  use(q, "General Quality", kGfxOptions, IA_MENU_CONFIRM);  // Medium -> Low
  EXPECT_EQ(gCore->graphicsSettings.graphicsLevel, kGraphicsLevelLow);
  g.onShow();
  for (const char* label : {"Brightness", "Contrast", "Colour"}) {
    EXPECT_FALSE(item(g, label, kGfxSlider).enabled) << label;
  }

  // Off again, everything is back.
  use(q, "Simple Renderer", kGfxCheck, IA_MENU_CONFIRM);
  EXPECT_TRUE(item(q, "Lighting", kGfxCheck).enabled);
  EXPECT_TRUE(item(q, "Background Quality", kGfxOptions).enabled);
  g.onShow();
  EXPECT_TRUE(item(g, "Colour", kGfxSlider).enabled);
}

TEST_F(GraphicsMenusTest, TheRefreshShowsTheRecordVsyncAndTheFrameRates) {
  startCore("{}", false);
  Menu& q = quality(true);
  struct Case {
    bool vsync;
    bool setFramerate;
    int frameRate;
    int resolutionScale;
    const char* rateText;
    const char* scaleText;
  };
  const Case cases[] = {
      {true, true, 45, 1, "30 FPS", "Full"},    {false, true, 60, 2, "60 FPS", "Half"},
      {false, true, 120, 3, "120 FPS", "Full"}, {false, false, 60, 4, "None", "Full"},
      {false, true, 30, 0, "30 FPS", "Full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameRate);
    LogCapture log;
    gCore->windowSettings.vsync = c.vsync;
    GraphicsSettings s = GetPresetGraphicsSettings(GraphicsPreset::Medium);
    s.setFramerate = c.setFramerate;
    s.frameRate = c.frameRate;
    s.resolutionScale = c.resolutionScale;
    s.renderLazily = true;
    s.clampResolution = false;
    s.backgroundQuality = kGraphicsLevelLow;
    gCore->graphicsSettings = s;
    q.onShow();

    const Menu::MenuItem& rate = item(q, "Maximum Frame Rate", kGfxOptions);
    EXPECT_EQ(rate.enabled, !c.vsync);
    EXPECT_EQ(rate.description,
              c.vsync ? "Disabled because Vsync is on." : "Restrict the frame rate. May result in smoother movement.");
    EXPECT_EQ(rate.valueText, c.rateText);
    EXPECT_EQ(item(q, "Resolution Scale", kGfxOptions).valueText, c.scaleText);
    // The two-entry list refuses the scales 3 and 4.
    EXPECT_EQ(log.contains("Trying to set invalid option"), c.resolutionScale >= 3);
    EXPECT_EQ(item(q, "General Quality", kGfxOptions).valueText, "High");
    EXPECT_EQ(item(q, "Background Quality", kGfxOptions).valueText, "Low");
    EXPECT_FALSE(item(q, "Pre-Render Tiles", kGfxCheck).checked);
    EXPECT_FALSE(item(q, "Auto Resolution Scale", kGfxCheck).checked);
    EXPECT_TRUE(item(q, "Better Physics", kGfxCheck).checked);
  }
}

TEST_F(GraphicsMenusTest, TheAdditionalRefreshReadsOnlyTheVignette) {
  startCore("{}", false);
  Menu& menu = additional(true);
  gCore->vignette = true;
  gCore->showFrameRate = true;
  gCore->windowSettings.vsync = true;
  menu.onShow();
  EXPECT_TRUE(item(menu, "Vignette Effect", kGfxCheck).checked);
  EXPECT_FALSE(item(menu, "Show FPS", kGfxCheck).checked);
  EXPECT_FALSE(item(menu, "VSync", kGfxCheck).checked);
}

// ---- Missing items ----

TEST_F(GraphicsMenusTest, AMissingItemIsLoggedAndNoOtherItemIsTouched) {
  // A failed lookup answers index -1, which the setters read as the last item.
  startCore("{}", false);
  Menu menu;
  menu.addCheckBox("Last", false, nullptr);
  LogCapture log;
  SetCheckBoxByName(&menu, "Lighting", true);
  SetItemEnabledByName(&menu, "Tile Mode", kGfxOptions, false);
  EXPECT_FALSE(menu.itemAt(-1).checked);
  EXPECT_TRUE(menu.itemAt(-1).enabled);
  EXPECT_TRUE(log.contains("No menu item for Lighting"));
  EXPECT_TRUE(log.contains("No menu item for Tile Mode"));

  // The quality refresh over a menu of another kind skips what it lacks.
  log.clear();
  RefreshQualityMenu(&menu);
  EXPECT_TRUE(log.contains("No menu item for Simple Renderer"));
  EXPECT_FALSE(menu.itemAt(-1).checked);
  EXPECT_TRUE(menu.itemAt(-1).enabled);
}

TEST_F(GraphicsMenusTest, AGraphicsMenuWithoutApplyIsAFailedCheck) {
  startCore("{}", false);
  const auto refreshBroken = [] {
    Menu menu;
    menu.addOptions("Quality", {"Lowest"}, nullptr);
    try {
      RefreshGraphicsMenu(&menu, {});
    } catch (const std::runtime_error&) {
      std::abort();
    }
  };
  EXPECT_DEATH(refreshBroken(), "Check failed: \\(applyMenuItemIndex != -1\\)");
}

}  // namespace
}  // namespace tq::test
