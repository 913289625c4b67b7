// Blocks a player places round their own body, played with the mouse as the
// window reports it (the block item chosen in the hotbar, the pointer on the
// cell, the right button): a block the body's middle (its heart) would touch,
// now or in the steps before the block is solid, is refused, and no block
// that is accepted buries the player, at sixty frames a second or at four.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/support/player_input.h"
#include "scene/support/mouse_button_event.h"
#include "scene/support/package_game.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/gui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// The shaft's inside, in columns from the region's middle: three cells wide,
// its stone walls rising kShaftHeight cells over the ground. The open ground
// lies kOpen columns to the left.
constexpr int kShaftLeft = -1;
constexpr int kShaftRight = 1;
constexpr int kShaftHeight = 9;
constexpr int kOpen = -14;

class Burial : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    useWindow();
    freshGame();
  }
  // A new game of the flat region with the shaft, the stone in hand.
  void freshGame() {
    game.reset();
    ground = 0;
    enterTheFlat(7, 1301u, [this] { buildShaft(); });
    if (HasFatalFailure()) return;
    stone = gCore->blockManager->findBlockId("block/stone");
    ASSERT_NE(stone, 0);
    giveBlocks();
  }
  void buildShaft() {
    World& world = *gCore->world;
    middle = world.spawnX;
    for (int y = world.bounds.top; y > world.bounds.top - world.bounds.height && ground == 0; --y) {
      const Block b = world.getBlock(static_cast<std::uint32_t>(middle), static_cast<std::uint32_t>(y));
      if (b.type != 0 && GetBlockInfo(b.type, true).collision == COLLISION_TYPE_FULL) ground = y;
    }
    const std::uint16_t wall = gCore->blockManager->findBlockId("block/stone");
    // A back wall behind both places, so that a block in the air has
    // something to go against.
    const std::uint16_t back = gCore->blockManager->findWallId("block/basalt_wall");
    for (int y = ground + 1; y <= ground + kShaftHeight + 4; ++y) {
      for (int dx = kOpen - 6; dx <= kShaftRight + 2; ++dx) {
        world.setBackgroundBlock(static_cast<std::uint32_t>(middle + dx), static_cast<std::uint32_t>(y), Block(back));
      }
    }
    for (int y = ground + 1; y <= ground + kShaftHeight; ++y) {
      for (int dx : {kShaftLeft - 1, kShaftRight + 1}) {
        world.setBlock(static_cast<std::uint32_t>(middle + dx), static_cast<std::uint32_t>(y), Block(wall));
      }
    }
  }

  RegionScene& scene() { return game->scene(); }
  EntityID player() { return scene().mEventState.mPlayerEntity; }
  Entity& body() { return gCore->entitySystem->getEntity(player()); }
  Physics& physics() { return body().get<Physics>(); }
  sf::Vector2<double> at() { return body().position; }

  // A stack of stone in the first hotbar slot, chosen with its key.
  void giveBlocks() {
    Inventory& inventory = body().get<Inventory>();
    const EntityID item = CreateBlockItem(stone, false);
    Item& record = gCore->entitySystem->getEntity(item).get<Item>();
    record.count = 99;
    record.inInventory = true;
    record.owner = player();
    inventory.getSlot(0).item = item;
    sf::Event key{};
    key.key.code = sf::Keyboard::Num2;
    for (const sf::Keyboard::Key code : {sf::Keyboard::Num2, sf::Keyboard::Num1}) {
      key.key.code = code;
      for (const sf::Event::EventType type : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
        key.type = type;
        scene().handleEvent(key);
        game->runFrames(2);
      }
    }
    game->runFrames(10);
  }

  void hold(std::initializer_list<InputAction> actions) { EXPECT_TRUE(HoldActions(actions)) << "an action has no key"; }
  void moveTo(double x, double y) {
    body().position = {x, y};
    SetEntityPosition(player(), x, y, true);
    SetEntityVelocity(player(), 0.0, 0.0);
  }

  // The pointer over the world point, in window pixels, for the camera of
  // this frame (measured, not stepped: the body may be moving).
  void pointAt(sf::Vector2<double> world) {
    auto worldAt = [](int px, int py) {
      gCore->mousePosition = {px, py};
      gui::gMousePosition = {px, py};
      return GetMouseWorldPosition();
    };
    const int cx = static_cast<int>(gRenderHost.windowSize.x) / 2;
    const int cy = static_cast<int>(gRenderHost.windowSize.y) / 2;
    const sf::Vector2<double> here = worldAt(cx, cy);
    const sf::Vector2<double> step = worldAt(cx + 100, cy + 100) - here;
    ASSERT_NE(step.x, 0.0);
    ASSERT_NE(step.y, 0.0);
    worldAt(cx + static_cast<int>(std::lround((world.x - here.x) * 100.0 / step.x)),
            cy + static_cast<int>(std::lround((world.y - here.y) * 100.0 / step.y)));
  }
  // The right button pressed with the pointer kept on the cell the row
  // names, from where the body is in each frame, until the body's swing
  // tries the placement there; then let go. The cell tried.
  sf::Vector2i placeBeside(int dx, int dy, float frameLength) {
    const auto cell = [&] {
      // From the body's last step (the entity is drawn a little behind it).
      // The feet row: the one under the row of the body's middle.
      const sf::Vector2<double> centre = physics().position;
      return sf::Vector2i(FloorToInt(centre.x) + dx, FloorToInt(centre.y) - 1 + dy);
    };
    const Humanoid& humanoid = body().get<Humanoid>();
    sf::Vector2i aimed = cell();
    pointAt({aimed.x + 0.5, aimed.y + 0.5});
    scene().handleEvent(Button(sf::Mouse::Right, true));
    for (int frame = 0; frame < 60; ++frame) {
      const double sincePlace = humanoid.placeTime;
      game->runFrames(1, frameLength);
      if (humanoid.placeTime < sincePlace) break;  // the placement was tried
      aimed = cell();
      pointAt({aimed.x + 0.5, aimed.y + 0.5});
    }
    scene().handleEvent(Button(sf::Mouse::Right, false));
    game->runFrames(1, frameLength);
    return aimed;
  }
  static std::uint16_t cellType(int x, int y) {
    return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type;
  }
  std::uint16_t stone = 0;
  int middle = 0;
  int ground = 0;
};

// How the body moves when the block is placed.
enum class Motion { Standing, Walking, Jumping, Falling };
// What the placement of a row is to do. Either: the body moves a step or
// two between the click and its handling, and where it is then decides
// (whichever it is, the block must not bury the body).
enum class Verdict { Accepted, Refused, Either };

struct Row {
  const char* name;
  Motion motion;
  bool shaft;     // in the shaft, else on the open ground
  double column;  // the body's x within its column (standing and jumping)
  int dx;         // the cell from the body's column and its feet row (the
  int dy;         // row under the one holding the body's middle)
  Verdict verdict;
};

constexpr Verdict kIn = Verdict::Accepted;
constexpr Verdict kOut = Verdict::Refused;
constexpr Verdict kAny = Verdict::Either;

// The player's body is 0.7 wide and 2.4 tall; its heart is the middle
// 0.2 x 1.2 of it. The hit box, kept a tenth of a block clear at the sides
// and 0.35 above and below, refuses a cell whose centre it holds; a cell the
// heart touches is refused too (the rows with the heart at the column's
// edge, which the hit box alone lets through).
const Row kRows[] = {
    {"standing: feet", Motion::Standing, false, 0.5, 0, 0, kOut},
    {"standing: middle", Motion::Standing, false, 0.5, 0, 1, kOut},
    {"standing: head", Motion::Standing, false, 0.5, 0, 2, kOut},
    {"standing: just above the head", Motion::Standing, false, 0.5, 0, 3, kOut},
    {"standing: two above the head", Motion::Standing, false, 0.5, 0, 4, kIn},
    {"standing: beside the feet", Motion::Standing, false, 0.5, 1, 0, kIn},
    {"standing: beside the middle", Motion::Standing, false, 0.5, -1, 1, kIn},
    {"standing: beside the head", Motion::Standing, false, 0.5, 1, 2, kIn},
    {"standing: edge over the next column, its middle", Motion::Standing, false, 0.75, 1, 1, kIn},
    {"standing: heart at the column's edge, beside the middle", Motion::Standing, false, 0.9, 1, 1, kOut},
    {"standing: heart at the column's edge, beside the feet", Motion::Standing, false, 0.9, 1, 0, kOut},
    {"standing: heart at the column's edge, beside the head", Motion::Standing, false, 0.9, 1, 2, kIn},
    {"standing: heart at the left edge, beside the middle", Motion::Standing, false, 0.1, -1, 1, kOut},
    {"shaft, standing: middle", Motion::Standing, true, 0.5, 0, 1, kOut},
    {"shaft, standing: beside the feet", Motion::Standing, true, 0.5, 1, 0, kIn},
    {"shaft, standing: beside the middle", Motion::Standing, true, 0.5, -1, 1, kIn},
    {"shaft, standing: just above the head", Motion::Standing, true, 0.5, 0, 3, kOut},
    {"shaft, standing: two above the head", Motion::Standing, true, 0.5, 0, 4, kIn},
    {"shaft, standing: edge over the next column, its middle", Motion::Standing, true, 0.75, 1, 1, kIn},
    {"shaft, standing: heart at the column's edge, beside the middle", Motion::Standing, true, 0.9, 1, 1, kOut},
    {"shaft, standing: heart at the column's edge, beside the feet", Motion::Standing, true, 0.9, 1, 0, kOut},
    {"shaft, standing: heart at the left edge, beside the feet", Motion::Standing, true, 0.1, -1, 0, kOut},
    {"walking: feet", Motion::Walking, false, 0.5, 0, 0, kOut},
    {"walking: middle", Motion::Walking, false, 0.5, 0, 1, kOut},
    {"walking: head", Motion::Walking, false, 0.5, 0, 2, kOut},
    {"walking: two ahead, the middle", Motion::Walking, false, 0.5, 2, 1, kIn},
    {"walking: behind, the middle", Motion::Walking, false, 0.5, -2, 1, kIn},
    {"walking: two above the head", Motion::Walking, false, 0.5, 0, 4, kIn},
    {"walking: ahead, the middle, walked into", Motion::Walking, false, 0.5, 1, 1, kAny},
    {"walking: ahead, the feet, walked into", Motion::Walking, false, 0.5, 1, 0, kAny},
    // In the shaft the walk ends against its right wall.
    {"shaft, walking: middle", Motion::Walking, true, 0.5, 0, 1, kOut},
    {"shaft, walking: beside the feet", Motion::Walking, true, 0.5, -1, 0, kIn},
    {"shaft, walking: beside the middle", Motion::Walking, true, 0.5, -1, 1, kIn},
    {"shaft, walking: two above the head", Motion::Walking, true, 0.5, 0, 4, kIn},
    {"jumping: feet", Motion::Jumping, false, 0.5, 0, 0, kOut},
    {"jumping: middle", Motion::Jumping, false, 0.5, 0, 1, kOut},
    {"jumping: head", Motion::Jumping, false, 0.5, 0, 2, kOut},
    {"jumping: under the feet", Motion::Jumping, false, 0.5, 0, -1, kIn},
    {"jumping: beside the middle", Motion::Jumping, false, 0.5, 1, 1, kIn},
    {"jumping: heart at the column's edge, beside the middle", Motion::Jumping, false, 0.9, 1, 1, kOut},
    {"jumping: two above the head", Motion::Jumping, false, 0.5, 0, 5, kIn},
    {"falling: under the feet", Motion::Falling, false, 0.5, 0, -1, kAny},
    {"falling: two under the feet", Motion::Falling, false, 0.5, 0, -2, kIn},
    {"falling: heart at the column's edge, beside the middle", Motion::Falling, false, 0.9, 1, 1, kOut},
    {"shaft, falling: under the feet", Motion::Falling, true, 0.5, 0, -1, kAny},
    {"shaft, falling: two under the feet", Motion::Falling, true, 0.5, 0, -2, kIn},
    {"shaft, falling: heart at the left edge, beside the middle", Motion::Falling, true, 0.1, -1, 1, kOut},
    {"shaft, jumping: under the feet", Motion::Jumping, true, 0.5, 0, -1, kIn},
    {"shaft, jumping: beside the middle", Motion::Jumping, true, 0.5, -1, 1, kIn},
    {"shaft, jumping: heart at the column's edge, beside the middle", Motion::Jumping, true, 0.9, 1, 1, kOut},
    {"shaft, jumping: heart at the left edge, beside the middle", Motion::Jumping, true, 0.1, -1, 1, kOut},
};

TEST_F(Burial, BlocksPlacedRoundTheBodyAreRefusedAtItsHeartAndNeverBuryIt) {
  for (const float frameLength : {1.0f / 60.0f, 0.25f}) {
    // The physics takes at most two steps of 1/30 s a frame.
    const double stepped = std::min(static_cast<double>(frameLength), 2.0 / 30.0);
    for (const Row& row : kRows) {
      SCOPED_TRACE(row.name);
      SCOPED_TRACE(frameLength);
      freshGame();
      ASSERT_FALSE(HasFatalFailure());
      const int column = middle + (row.shaft ? 0 : kOpen);
      Health& health = body().get<Health>();
      health.health = health.maxHealth;
      hold({});
      // Walking starts three columns back and walks right (in the shaft from
      // its left side); the others stand at their spot.
      const double startX = row.motion == Motion::Walking ? column + (row.shaft ? -0.5 : -2.5) : column + row.column;
      moveTo(startX, ground + 1.0);
      game->runFrames(40);
      ASSERT_NEAR(at().y, ground + 1.0, 0.05) << "the body stands on the ground";
      if (row.motion == Motion::Walking) {
        hold({IA_MOVE_RIGHT});
        for (double t = 0.0; t < 1.0 && at().x < column + 0.3; t += stepped) game->runFrames(1, frameLength);
        if (!row.shaft) {
          ASSERT_GT(physics().bodyVelocity.x, 3.0f) << "the body walks";
        }
      } else if (row.motion == Motion::Jumping) {
        hold({IA_JUMP});
        // Near the top of the held jump, still rising.
        for (double t = 0.0; t < 1.0 && !(at().y > ground + 2.0 && physics().bodyVelocity.y < 5.0f); t += stepped) {
          game->runFrames(1, frameLength);
        }
        ASSERT_GT(physics().bodyVelocity.y, 0.0f) << "the body rises";
      } else if (row.motion == Motion::Falling) {
        hold({IA_JUMP});
        // Just past the top.
        for (double t = 0.0; t < 2.0 && !(at().y > ground + 2.0 && physics().bodyVelocity.y < -0.5f); t += stepped) {
          game->runFrames(1, frameLength);
        }
        ASSERT_LT(physics().bodyVelocity.y, 0.0f) << "the body falls";
      }
      const float before = health.health;
      const sf::Vector2i cell = placeBeside(row.dx, row.dy, frameLength);
      const bool accepted = cellType(cell.x, cell.y) == stone;
      // At four frames a second a moving body goes most of a cell between
      // the aim and the placement: only the burial is judged there.
      const bool judged = row.verdict != kAny && (row.motion == Motion::Standing || frameLength < 0.1f);
      if (judged) {
        EXPECT_EQ(accepted ? kIn : kOut, row.verdict) << "the body at " << at().x - column << "," << at().y - ground
                                                      << ", the cell " << cell.x - column << "," << cell.y - ground;
      }
      float stuck = 0.0f;
      for (double t = 0.0; t < 3.0; t += stepped) {
        if (t > 0.5) hold({});
        game->runFrames(1, frameLength);
        stuck = std::max(stuck, physics().stuckTime);
      }
      EXPECT_EQ(health.health, before) << "buried by the block; the body at " << at().x - column << ","
                                       << at().y - ground;
      EXPECT_LT(stuck, 1.0f);
      EXPECT_EQ(game->gameErrors(), 0);
    }
  }
}

// A body dropped from high up, the pointer on the cell at the ground its feet
// are coming down to and the right button pressed as they near it: the swing
// tries the stone once. From each drop height the body comes down a little
// differently, the block is tried with the body at a different height above
// it, and the block ends up under it, or is refused, or is passed, but never
// inside its middle.
TEST_F(Burial, ABlockPlacedUnderAFallingBodyNeverEndsUpInItsMiddle) {
  for (const float frameLength : {1.0f / 60.0f, 0.25f}) {
    const double stepped = std::min(static_cast<double>(frameLength), 2.0 / 30.0);
    for (const bool shaft : {false, true}) {
      for (int height = 0; height < 10; ++height) {
        SCOPED_TRACE(testing::Message() << frameLength << (shaft ? " s, in the shaft" : " s, in the open")
                                        << ", dropped from " << 7.0 + 0.1 * height);
        freshGame();
        ASSERT_FALSE(HasFatalFailure());
        const int column = middle + (shaft ? 0 : kOpen);
        const int x = column;
        const int y = ground + 1;
        moveTo(column + 0.5, ground + 8.0 + 0.1 * height);
        Health& health = body().get<Health>();
        const float before = health.health;
        // Pressed once the feet are three cells over the cell's bottom.
        for (double t = 0.0; t < 3.0 && physics().position.y - physics().offset.y > y + 3.0; t += stepped) {
          game->runFrames(1, frameLength);
        }
        pointAt({x + 0.5, y + 0.5});
        const Humanoid& humanoid = body().get<Humanoid>();
        scene().handleEvent(Button(sf::Mouse::Right, true));
        for (int frame = 0; frame < 20; ++frame) {
          const double sincePlace = humanoid.placeTime;
          game->runFrames(1, frameLength);
          if (humanoid.placeTime < sincePlace) break;
          pointAt({x + 0.5, y + 0.5});
        }
        scene().handleEvent(Button(sf::Mouse::Right, false));
        float stuck = 0.0f;
        for (double t = 0.0; t < 3.0; t += stepped) {
          game->runFrames(1, frameLength);
          stuck = std::max(stuck, physics().stuckTime);
        }
        EXPECT_EQ(health.health, before) << "buried; the body at " << at().y - ground << " over the ground";
        EXPECT_LT(stuck, 1.0f);
        EXPECT_EQ(game->gameErrors(), 0);
      }
    }
  }
}

// A band's blows in one frame each shove the player a quarter cell; shoved
// toward the shaft's wall, the body stops at the wall's face instead of
// being put inside it, where the stuck check hurt it to death.
TEST_F(Burial, BlowsThatShoveThePlayerIntoAWallNeverBuryIt) {
  const double wallFace = middle + kShaftLeft - 1;
  for (const bool grounded : {true, false}) {
    SCOPED_TRACE(grounded ? "standing" : "in the air");
    freshGame();
    ASSERT_FALSE(HasFatalFailure());
    moveTo(wallFace - 0.45, ground + (grounded ? 1.0 : 2.5));
    game->runFrames(grounded ? 30 : 1);
    Health& health = body().get<Health>();
    health.health = health.maxHealth;
    for (int blow = 0; blow < 5; ++blow) {
      EvRecoilEntity recoil{};
      recoil.entity = player();
      recoil.dx = 1.0f;
      recoil.dy = 0.5f;
      recoil.strength = 1.0f;
      scene().stream(recoil);
    }
    for (int frame = 0; frame < 180; ++frame) {
      game->runFrames(1);
      ASSERT_LE(at().x + physics().size.x / 2.0, wallFace + 0.1) << "inside the wall, frame " << frame;
    }
    EXPECT_EQ(health.health, health.maxHealth) << "hurt as stuck";
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

// A body shut in by stone round its middle (set into the world, not placed
// by the player) is hurt every second of stuck time it stays buried, and
// each hit shows its number over the player, as a drowning's does (or, as
// any hit may, a pain line).
TEST_F(Burial, EachHitOfABuriedPlayerShowsItsDamageNumber) {
  for (const float frameLength : {1.0f / 60.0f, 0.25f}) {
    SCOPED_TRACE(frameLength);
    freshGame();
    ASSERT_FALSE(HasFatalFailure());
    const int column = middle + kOpen;
    moveTo(column + 0.5, ground + 1.0);
    game->runFrames(30);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = 1; dy <= 3; ++dy) {
        if (dx == 0 && dy != 2) continue;
        EvSetBlock set;
        set.type = stone;
        set.x = static_cast<std::uint32_t>(column + dx);
        set.y = static_cast<std::uint32_t>(ground + dy);
        scene().stream(set);
      }
    }
    Health& health = body().get<Health>();
    const double stepped = std::min(static_cast<double>(frameLength), 2.0 / 30.0);
    int hits = 0;
    int shown = 0;
    int numbers = 0;
    float last = health.health;
    std::vector<int> seen;  // the numbers already up, by their random ids
    for (double t = 0.0; t < 5.0; t += stepped) {
      game->runFrames(1, frameLength);
      int fresh = 0;
      for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
        if (!popup.active || popup.owner != player()) continue;
        if (std::find(seen.begin(), seen.end(), popup.randomId) != seen.end()) continue;
        seen.push_back(popup.randomId);
        // Now and then a hit says a pain line in place of its number.
        if (popup.kind == 3) ++fresh;
        if (popup.kind != 6) continue;
        EXPECT_EQ(popup.text.str(), FormatDamageNumber(2.2f));
        ++fresh;
        ++numbers;
      }
      if (health.health != last) {
        EXPECT_NEAR(last - health.health, 2.2f, 1e-4f) << "a burial's hit";
        ++hits;
      }
      shown += fresh;
      last = health.health;
    }
    EXPECT_GE(hits, 2) << "buried for five seconds";
    EXPECT_EQ(shown, hits) << "a hit without its number";
    EXPECT_GT(numbers, 0);
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

}  // namespace
}  // namespace tq::test
