#pragma once
// Where a creature fits in the block world: standing ground with headroom for
// walkers, open cells for flyers and swimmers. Two families:
//   - sub-chunk searches scan one 16 x 16 sub-chunk from two random offsets
//     and take the first cell that fits (the mob spawner's passes);
//   - box searches collect every fitting cell of a square box around a point
//     and pick one at random, the wrappers trying ever larger boxes (NPC
//     placement, the event pump, the creature controllers). They read the
//     core's world and fluids.
// Rectangles are world cells {left, top, width, height}: columns left ..
// left + width - 1, rows top - height + 1 .. top. None of them changes
// anything; each draws only from the Random it is given.

#include <cstdint>
#include <functional>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

class Random;
class World;
struct MobInfo;
enum class MobType : std::int32_t;

// A search's answer: (0, 0) when nothing was found.
struct SpawnSpot {
  bool found = false;
  sf::Vector2<double> position{0.0, 0.0};
};

// Where a mob of the type fits in sub-chunk (sx, sy) of the world: open cells
// for a flying, darting, hovering or swimming mob, else standing ground; the
// clearance follows the mob's size (humanoids 3).
SpawnSpot FindSpawnPosition(const World& world, Random& random, int sx, int sy, MobType type, const MobInfo* info);
// The first cell of the sub-chunk inside rect with ground under it and height
// passable cells above, over width columns (a width of 1 or less: three
// columns of headroom, ground under the middle one only). The position is the
// feet on the ground's middle, (x + 0.5, y + 1).
SpawnSpot FindGroundSpawnCell(const World& world, Random& random, int sx, int sy, int height, int width,
                              const sf::IntRect& rect);
// The first empty cell of the sub-chunk inside the world's bounds whose
// height - 1 cells above hold nothing that collides; at its middle.
SpawnSpot FindOpenSpawnCell(const World& world, Random& random, int sx, int sy, int height);

// Cell (x, y) in rect carries a creature (a full block or a platform) and the
// height cells above it lie in rect, are not solid and hold no swamp water
// or lava.
bool CanStandAt(const sf::IntRect& rect, int height, int x, int y);
// The five columns x - 2 .. x + 2 are passable for height rows above y, all
// inside rect.
bool HasWideHeadroom(const sf::IntRect& rect, int height, int x, int y);
// A random standing cell of the box around centre that has a standing
// neighbour to its left or right (and wide headroom when wide is set); the
// position is the cell's left edge above the ground, (x, y + 1).
SpawnSpot FindStandingSpotInBox(Random& random, int height, int boxWidth, int boxHeight, bool wide,
                                sf::Vector2<double> centre, const sf::IntRect& rect);
// A random cell of the box, inside rect with the row above it, whose height + 1
// cells up from it are passable; the position is (x, y + 1).
SpawnSpot FindOpenSpotInBox(Random& random, int height, int boxWidth, int boxHeight, sf::Vector2<double> centre,
                            const sf::IntRect& rect);

// A standing spot near centre for a creature height cells tall, the first box
// startSize cells wide: boxes with wide headroom first, then without.
SpawnSpot FindStandingSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                               int startSize);
// The same over five boxes, without the wide headroom.
SpawnSpot FindStandingSpotQuick(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                                int startSize);
// An open spot near centre, likewise.
SpawnSpot FindOpenSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                           int startSize);

// Test seam: while set, the standing searches (Near and Quick) and the open
// search around a point answer with these instead.
using SpawnSpotSearch = std::function<SpawnSpot(Random&, sf::Vector2<int>, const sf::IntRect&, int, int)>;
void SetSpawnSpotSearchesForTests(SpawnSpotSearch standing, SpawnSpotSearch open);

}  // namespace tq
