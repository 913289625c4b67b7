#pragma once
// Games that are not planned: the editing game's hand-made regions, one per
// character of a layout text, each exercising one region generator, and the
// free-play game's single region of the kind its seed names. Every draw
// comes from the game's random source in a fixed order, so a seed always
// gives the same regions.

#include <string>
#include <vector>

namespace tq {

class Game;
class Random;
struct GameSeed;
struct Region;

// Appends one region per layout character to the list and fills it; links
// every door to a random door of a region that has one and names the
// regions still without a name. An unknown character makes a plain test
// region named "Test"; an empty layout makes none.
void BuildTestLevels(std::vector<Region>& regions, const GameSeed& seed, Random& random, const std::string& layout);
void BuildTestLevels(Game& game, Random& random, const std::string& layout);

// Appends the free-play region of the seed's freeplayRegionType (town,
// forest, mountain or empty free-build) and names the regions; returns how
// many regions the list holds. Throws std::runtime_error "Unsupported type!"
// for any other type.
int BuildFreeplayLevels(std::vector<Region>& regions, const GameSeed& seed, Random& random);
int BuildFreeplayLevels(Game& game, Random& random);

}  // namespace tq
