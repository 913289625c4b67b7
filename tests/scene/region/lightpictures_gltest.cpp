// The light of every preset against Lowest's picture of the same scene, in a
// running region on a small window over the built default package, through
// the frame loop's whole frame (the two layers and the window composite).
// Two scenes: the start house of a new game (lamp-lit, with the player, the
// moon machine and a door) and a dark cave chamber lit by one wall torch.
// One table over the presets as the player picks them, each switched to as
// Apply does; at each:
// - every sprite keeps its own colours: the mean colour of its pixels stays
//   within kSpriteBound of Lowest's (never washed to white, never a dark
//   half-transparent ghost);
// - where the preset lights the scene, a floor cell in the light (under the
//   house's lamps, by the cave's torch) is brighter than one in the dark;
// - no one-pixel column is darker than both of its neighbours across any row
//   of foreground cells (a seam between the cached tile pictures), with the
//   camera also moved by fractions of a pixel at the presets that cache them,
//   and the particles out of those pictures;
// - the first frame drawn after the change is the frame drawn once things
//   have settled (frames stepped, not time waited);
// - Highest, which adds only the heat and water warp to High, draws the
//   dry scenes as High does wherever no flame is near: the warp stays within
//   a few blocks of each of its sources.
// The cosmetic random source is seeded after the region's entry, so that
// every run draws the same particles. VELMORA_KEEP_PICTURES names a folder
// for the pictures.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/sprite_tree.h"
#include "scene/support/test_game.h"
#include "scene/support/whole_frame.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/renderable.h"
#include "tq/component/particleemitter.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kW = 640;
constexpr unsigned kH = 360;
constexpr float kFrame = 1.0f / 60.0f;
// The start region of a new game, as the first-region frame benchmark plays it.
constexpr std::uint32_t kHouseSeed = 808633566;
// Frames stepped after a preset change before the picture counts as settled:
// far more than the light needs to be computed at every preset.
constexpr int kSettleFrames = 90;

// How far the mean colour of a sprite's pixels may lie from Lowest's, in
// 8-bit levels on any channel: the lit presets shade a sprite by the light it
// stands in, never wash it out nor blacken it.
constexpr double kSpriteBound = 40.0;
// How much darker than both neighbours a one-pixel column may be, in mean
// 8-bit luma down a row of foreground cells: a cell's texel spans three
// pixels here, so no block picture makes a single dark column.
constexpr double kSeamBound = 4.0;
// The first frame after a change and the settled one: the share of pixels
// that may differ by more than kFrameLevels (the torches' flames flicker).
constexpr double kFrameShare = 0.01;
constexpr int kFrameLevels = 24;
// The camera offsets, in screen pixels along both axes, at which the cached
// tile pictures are looked at for seams: their quads land on fractions of a
// pixel.
constexpr double kCameraSteps[] = {0.0, 0.2, 0.45, 0.7, 0.9};
// How far from a flame (a torch's or glow's cell, a light that heats the air)
// Highest's heat shimmer may reach, in blocks.
constexpr double kHeatReach = 4.0;
// Away from the flames Highest and High draw the same picture: the share of
// pixels that may differ there by more than kWarpLevels. A warp moves the
// rows of planks and bricks sideways by a pixel or two, which shows as a few
// percent of such pixels.
constexpr double kWarpShare = 0.002;
constexpr int kWarpLevels = 8;

double Luma(sf::Color c) { return (c.r + c.g + c.b) / 3.0; }
int ChannelGap(sf::Color a, sf::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The Quality list's entries after Lowest, and Lowest again at the end.
const std::vector<test::QualityPreset> kPresets = [] {
  std::vector<test::QualityPreset> presets(std::begin(test::kQualityPresets) + 1, std::end(test::kQualityPresets));
  presets.push_back(test::kQualityPresets[0]);
  return presets;
}();

struct Colour {
  double rgb[3] = {0.0, 0.0, 0.0};
  double gap(const Colour& o) const {
    return std::max({std::abs(rgb[0] - o.rgb[0]), std::abs(rgb[1] - o.rgb[1]), std::abs(rgb[2] - o.rgb[2])});
  }
};
Colour MeanColour(const sf::Image& image, const std::vector<sf::Vector2u>& pixels) {
  Colour m;
  for (const sf::Vector2u& p : pixels) {
    const sf::Color c = image.getPixel(p.x, p.y);
    m.rgb[0] += c.r;
    m.rgb[1] += c.g;
    m.rgb[2] += c.b;
  }
  for (double& v : m.rgb) v /= std::max<double>(1.0, static_cast<double>(pixels.size()));
  return m;
}

// The share of pixels that differ between two pictures by more than levels.
double DifferingShare(const sf::Image& a, const sf::Image& b, int levels) {
  std::size_t differing = 0;
  for (unsigned y = 0; y < kH; ++y) {
    for (unsigned x = 0; x < kW; ++x) differing += ChannelGap(a.getPixel(x, y), b.getPixel(x, y)) > levels;
  }
  return static_cast<double>(differing) / (kW * kH);
}

// A sprite looked at: its entity and the pixels it covers at Lowest.
struct Looked {
  std::string name;
  EntityID id = InvalidID;
  std::vector<sf::Vector2u> pixels;
  Colour lowest;
};

enum class Setting { StartHouse, TorchCave };
const char* SettingName(Setting s) { return s == Setting::StartHouse ? "StartHouse" : "TorchCave"; }

class LightPictures : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kW, kH, "legacy"));
    // The pointer off the window: no block under it is named.
    gCore->mousePosition = {-100, -100};
    CSrand(7);
    game = std::make_unique<test::TestGame>();
  }

  void TearDown() override {
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // Brings the region in, past its opening, with the camera at rest.
  void enter() {
    player = test::EnterRegionAtRest(*game, 0, 7, kFrame);
    ASSERT_NE(player, InvalidID);
  }

  void enterStartHouse() {
    Dictionary spec;
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/bench/scene/region/first_region.json";
    ASSERT_TRUE(JsonTools::Load(&spec, path.c_str())) << path;
    Region& region = game->addRegion(RegionType::SolomonsHouse, kHouseSeed, "Hermit's Rest");
    region.readSpec(spec);
    region.i = 0;
    region.seed = kHouseSeed;
    ASSERT_NO_FATAL_FAILURE(enter());
    // The checkpoint the plan sets on the floor beside the player glows on its
    // own: taken away, the floor towards the far door has only the halos, and
    // the player's colours are the house's light, not the crystal's.
    std::vector<EntityID> glowing;
    for (WorldObject& o : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (o.type == GetResourceID("wo/checkpoint")) glowing.push_back(o.getEntity().id);
    }
    for (const EntityID id : glowing) gCore->entitySystem->removeEntity(id, 0);
    game->frame(kFrame);
    for (const char* type : {"wo/moon_machine", "wo/door_wooden"}) {
      const EntityID id = findObject(type);
      ASSERT_NE(id, InvalidID) << type << " is not in view";
      looked.push_back({type, id, {}, {}});
    }
    // The machine's orbs turn on their own, frame after frame.
    restless.push_back(looked.front().id);
    looked.push_back({"player", player, {}, {}});
    // The floor under the hanging lamps, and towards the far door, where only
    // the halos reach.
    const EntityID lamp = findObject("wo/hanging_lamp");
    const EntityID door = findObject("wo/door_wooden");
    ASSERT_NE(lamp, InvalidID);
    ASSERT_NE(door, InvalidID);
    floorY = static_cast<int>(std::floor(gCore->entitySystem->getEntity(player).position.y)) - 1;
    litCell = {static_cast<int>(gCore->entitySystem->getEntity(lamp).position.x), floorY};
    darkCell = {static_cast<int>(gCore->entitySystem->getEntity(door).position.x) + 6, floorY};
  }

  // The test region's flat ground with a chamber dug out of rock about the
  // player, a stone wall behind it and the sky shut out, lit by one wall
  // torch at its left end.
  void enterTorchCave() {
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    ASSERT_NO_FATAL_FAILURE(enter());
    const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
    const std::uint16_t wall = gCore->blockManager->findWallId("block/stone_wall");
    ASSERT_NE(stone, 0);
    ASSERT_NE(wall, 0);
    for (int x = px - 40; x <= px + 40; ++x) {
      for (int y = py - 4; y <= py + 40; ++y) {
        const bool inside = x >= px - 13 && x <= px + 13 && y >= py && y <= py + 6;
        gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                               inside ? Block() : Block(stone));
        gCore->world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(wall));
      }
    }
    torchX = px - 11;
    floorY = py - 1;
    WorldObjectInfo torch = MakeWorldObject(GetResourceID("wo/torch_wall"), torchX, py + 2, torchX, py + 2);
    torch.kind = WorldObjectType::WorldObject;
    ASSERT_NE(CreateWorldObject(torch), InvalidID);
    litCell = {torchX + 1, floorY};
    darkCell = {px + 12, floorY};
    looked.push_back({"player", player, {}, {}});
  }

  EntityID findObject(const char* type) {
    for (WorldObject& o : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (o.type != GetResourceID(type)) continue;
      const sf::Vector2i at = screen(o.getEntity().position.x, o.getEntity().position.y);
      if (at.x >= 0 && at.y >= 0 && at.x < static_cast<int>(kW) && at.y < static_cast<int>(kH)) {
        return o.getEntity().id;
      }
    }
    return InvalidID;
  }

  // One update of the region, drawn as the frame loop draws it, and the
  // window's picture. The clocks that animate sprites and light are held, so
  // that frames compare.
  sf::Image frame(float seconds = kFrame, bool withUi = true) {
    game->frame(seconds);
    if (cameraShift.x != 0.0 || cameraShift.y != 0.0) {
      gCore->camera->setCentre(cameraBase.x + cameraShift.x, cameraBase.y + cameraShift.y);
    }
    return test::DrawWholeFrame(game->scene(), withUi);
  }
  sf::Image settle() {
    for (int i = 1; i < kSettleFrames; ++i) frame();
    return frame();
  }

  void keep(const sf::Image& image, const std::string& name) {
    if (const char* to = std::getenv("VELMORA_KEEP_PICTURES")) {
      image.saveToFile(std::string(to) + "/" + SettingName(GetParam()) + "_" + name + ".png");
    }
  }

  // Each looked-at sprite's pixels: where the picture changes when it alone
  // is hidden.
  void findSprites(const sf::Image& shown) {
    for (Looked& l : looked) {
      test::ShowSpriteTree(l.id, false);
      frame();
      const sf::Image hidden = frame();
      test::ShowSpriteTree(l.id, true);
      for (unsigned y = 0; y < kH; ++y) {
        for (unsigned x = 0; x < kW; ++x) {
          const sf::Color a = shown.getPixel(x, y);
          const sf::Color b = hidden.getPixel(x, y);
          if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 24) l.pixels.push_back({x, y});
        }
      }
      l.lowest = MeanColour(shown, l.pixels);
    }
    frame();
  }

  static sf::Vector2i screen(double x, double y) { return gCore->camera->worldToScreen({x, y}); }

  // The share of the shown pixels (not black) farther than kHeatReach from
  // every source of the heat shimmer that differ between two pictures by more
  // than kWarpLevels.
  static double shareAwayFromHeat(const sf::Image& a, const sf::Image& b) {
    std::vector<sf::Vector2<double>> sources = gCore->renderer->mTorchLights;
    sources.insert(sources.end(), gCore->renderer->mGlowLights.begin(), gCore->renderer->mGlowLights.end());
    for (const Renderer::LightPoint& p : gCore->renderer->mProjectileLights) sources.push_back(p.position);
    for (const RenderSystem::EntityLight& light : gCore->renderSystem->mLights) {
      if (light.pointLight && light.intensity > 0.0f) sources.push_back(light.position);
    }
    std::size_t counted = 0, differing = 0;
    for (unsigned y = 0; y < kH; ++y) {
      for (unsigned x = 0; x < kW; ++x) {
        const sf::Vector2<double> w =
            gCore->camera->screenToWorld({static_cast<int>(x), static_cast<int>(kH) - static_cast<int>(y)});
        const bool near = std::any_of(sources.begin(), sources.end(), [&](const sf::Vector2<double>& s) {
          return std::hypot(w.x - s.x, w.y - s.y) < kHeatReach;
        });
        if (near || Luma(a.getPixel(x, y)) < 16.0) continue;
        ++counted;
        differing += ChannelGap(a.getPixel(x, y), b.getPixel(x, y)) > kWarpLevels;
      }
    }
    return static_cast<double>(differing) / static_cast<double>(std::max<std::size_t>(counted, 1));
  }

  // The settled scene without the HUD (whose frames are columns of their
  // own) and without the particles, with the camera moved by `shift` screen
  // pixels, and its dark columns. A particle is snapped to a grid fixed to
  // the view, not to the blocks' texels: at a fractional camera position a
  // spark of the cave door or a torch's flame can cover two of the three
  // pixels of a mortar line and leave a one-pixel dark column that is no
  // seam.
  std::vector<int> seamsAt(double shift, double* worst) {
    const double pixel = 1.0 / (screen(1, 0).x - screen(0, 0).x);
    const sf::Vector2<double> held = gCore->camera->getCentre();
    cameraBase = held;
    cameraShift = {shift * pixel, shift * pixel};
    std::vector<EntityID> emitters;
    for (ParticleEmitter& e : gCore->entitySystem->getComponentArray<ParticleEmitter>()) {
      Entity& owner = e.getEntity();
      if (owner.has<Renderable>() && owner.get<Renderable>().show) emitters.push_back(owner.id);
    }
    for (const EntityID id : emitters) gCore->entitySystem->getEntity(id).get<Renderable>().show = false;
    frame(kFrame, false);
    const sf::Image picture = frame(kFrame, false);
    for (const EntityID id : emitters) gCore->entitySystem->getEntity(id).get<Renderable>().show = true;
    cameraShift = {0.0, 0.0};
    const std::vector<int> dark = darkColumns(picture, worst);
    if (!dark.empty()) keep(picture, "seams_" + std::to_string(dark.front()));
    gCore->camera->setCentre(held.x, held.y);
    frame();
    return dark;
  }

  // The mean luma of a cell's inner pixels.
  static double cellLuma(const sf::Image& image, sf::Vector2i cell) {
    const sf::Vector2i a = screen(cell.x, cell.y + 1);
    const sf::Vector2i b = screen(cell.x + 1, cell.y);
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(a.y + 2, 0); y < std::min(b.y - 2, static_cast<int>(kH)); ++y) {
      for (int x = std::max(a.x + 2, 0); x < std::min(b.x - 2, static_cast<int>(kW)); ++x) {
        sum += Luma(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
        ++n;
      }
    }
    return n > 0 ? sum / n : -1.0;
  }

  // The columns darker than both neighbours by more than kSeamBound in mean
  // luma over the pixels where the column and both neighbours show
  // foreground blocks: down the whole column (at least a cell's height of
  // such pixels), and down each row of cells (at least half a cell's height),
  // since a seam between two cached pictures may cross only a few cells (the
  // fogged roof and floor) and is lost in the mean of a whole column. Rows are
  // not looked at: the higher presets soften the picture, which leaves the
  // middle of each three-pixel dark line along the bricks darker than its
  // edges.
  static std::vector<int> darkColumns(const sf::Image& image, double* worst) {
    // Each pixel's block row, or -1 without a block. screenToWorld counts
    // screen rows from the bottom.
    std::vector<std::vector<int>> rows(kW, std::vector<int>(kH, -1));
    for (unsigned y = 0; y < kH; ++y) {
      for (unsigned x = 0; x < kW; ++x) {
        const sf::Vector2<double> w =
            gCore->camera->screenToWorld({static_cast<int>(x), static_cast<int>(kH) - static_cast<int>(y)});
        if (w.x < 0 || w.y < 0) continue;
        const std::uint32_t bx = static_cast<std::uint32_t>(w.x);
        const std::uint32_t by = static_cast<std::uint32_t>(w.y);
        if (gCore->world->getBlock(bx, by).type != 0) rows[x][y] = static_cast<int>(by);
      }
    }
    const int cell = screen(1, 0).x - screen(0, 0).x;
    std::vector<int> dark;
    *worst = 0.0;
    for (unsigned x = 1; x + 1 < kW; ++x) {
      // The luma sums of the column before, this one and the one after, and
      // the pixels counted: per block row, and down the whole column.
      std::map<int, std::array<double, 4>> sums;
      std::array<double, 4> whole{};
      for (unsigned y = 0; y < kH; ++y) {
        if (rows[x - 1][y] < 0 || rows[x][y] < 0 || rows[x + 1][y] < 0) continue;
        std::array<double, 4>& sum = sums[rows[x][y]];
        for (unsigned k = 0; k < 3; ++k) {
          const double luma = Luma(image.getPixel(x - 1 + k, y));
          sum[k] += luma;
          whole[k] += luma;
        }
        sum[3] += 1.0;
        whole[3] += 1.0;
      }
      bool found = false;
      auto look = [&](const std::array<double, 4>& sum, double least) {
        if (sum[3] < least) return;
        const double by = (std::min(sum[0], sum[2]) - sum[1]) / sum[3];
        *worst = std::max(*worst, by);
        found = found || by > kSeamBound;
      };
      look(whole, cell);
      for (const auto& [row, sum] : sums) look(sum, cell / 2.0);
      if (found) dark.push_back(static_cast<int>(x));
    }
    return dark;
  }

  // A settled picture without the sprites that move on their own.
  sf::Image stillFrame() {
    for (const EntityID id : restless) test::ShowSpriteTree(id, false);
    frame();
    const sf::Image still = frame();
    for (const EntityID id : restless) test::ShowSpriteTree(id, true);
    frame();
    return still;
  }

  test::TempFolder folder;
  std::vector<EntityID> restless;
  std::unique_ptr<test::TestGame> game;
  EntityID player = InvalidID;
  std::vector<Looked> looked;
  int torchX = 0;
  int floorY = 0;
  sf::Vector2i litCell{-1, -1};
  sf::Vector2i darkCell{-1, -1};
  sf::Vector2<double> cameraBase{0.0, 0.0};
  sf::Vector2<double> cameraShift{0.0, 0.0};
};

TEST_P(LightPictures, EveryPresetLightsTheSceneAsLowestDoes) {
  if (GetParam() == Setting::StartHouse) {
    ASSERT_NO_FATAL_FAILURE(enterStartHouse());
  } else {
    ASSERT_NO_FATAL_FAILURE(enterTorchCave());
  }
  const sf::Image lowest = settle();
  keep(lowest, "Lowest_start");
  ASSERT_NO_FATAL_FAILURE(findSprites(lowest));
  for (const Looked& l : looked) {
    ASSERT_GT(l.pixels.size(), 50u) << l.name << " is hardly on screen";
  }

  sf::Image high;
  for (const test::QualityPreset& preset : kPresets) {
    SCOPED_TRACE(preset.shown);
    ASSERT_NO_FATAL_FAILURE(test::ChoosePresetAsApplyDoes(preset.preset));
    sf::Image first = frame(0.25f);
    for (int waited = 0; gCore->renderer->drawPath() == Renderer::DrawPath::Flush && waited < 600; ++waited) {
      first = frame(0.25f);
    }
    const sf::Image settled = settle();
    keep(first, std::string(preset.shown) + "_first");
    keep(settled, preset.shown);

    for (const Looked& l : looked) {
      EXPECT_LE(MeanColour(settled, l.pixels).gap(l.lowest), kSpriteBound) << l.name << "'s colours";
    }
    if (litCell.x >= 0 && gCore->graphicsSettings.lighting) {
      EXPECT_GT(cellLuma(settled, litCell), cellLuma(settled, darkCell) + 10.0)
          << "the lit floor cell against the dark one";
    }
    const bool cached = gCore->graphicsSettings.tileModeFBO && !gCore->graphicsSettings.legacyRenderer;
    for (const double shift : kCameraSteps) {
      if (shift != 0.0 && !cached) continue;
      double worst = 0.0;
      const std::vector<int> seams = seamsAt(shift, &worst);
      EXPECT_TRUE(seams.empty()) << seams.size() << " dark one-pixel columns, the first at x = " << seams.front()
                                 << ", the camera moved by " << shift << " pixel";
    }
    EXPECT_LE(DifferingShare(first, settled, kFrameLevels), kFrameShare)
        << "the first frame after the change is not the settled picture";
    if (preset.preset == GraphicsPreset::Medium) high = stillFrame();
    if (preset.preset == GraphicsPreset::High) {
      ASSERT_FALSE(gCore->renderer->mFluidVisible) << "the scene is meant to be dry";
      const sf::Image still = stillFrame();
      keep(still, "Highest_still");
      EXPECT_LE(shareAwayFromHeat(high, still), kWarpShare) << "Highest warps the scene away from every flame";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LightPictures, ::testing::Values(Setting::StartHouse, Setting::TorchCave),
                         [](const ::testing::TestParamInfo<Setting>& info) { return SettingName(info.param); });

}  // namespace
}  // namespace tq
