#pragma once
// The seed record of the running game, as the character set-up reads it.

#include <cstdint>

namespace tq {

struct GameSeed {
  int seed = 0;  // the game's seed
  // Game modifier codes, filled from the front; 0 ends the list.
  std::uint8_t modifiers[8] = {};

  // Adds the code once; with all eight slots used it warns and adds nothing.
  void addModifier(std::uint8_t code);
  // Whether the code is among the modifiers (0 never is).
  bool hasModifier(std::uint8_t code) const;
};

// The running game's seed record (gGame); without a game, the record
// carries only the game state's seed (0 while no game runs) and no
// modifiers.
GameSeed CurrentGameSeed();

// Tests stand in for the game's seed record with a source of their own; null
// restores the answer above.
void SetGameSeedSourceForTests(GameSeed (*source)());

}  // namespace tq
