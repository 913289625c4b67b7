#pragma once
// Game modifier codes of the seed record (tq::GameSeed::hasModifier) that
// the region's death rules and the humanoids' heads look at.

#include <cstdint>

namespace tq {

// Heads are drawn half as big again.
inline constexpr std::uint8_t kBigHeadsModifier = 1;
// A death may leave a lasting wound.
inline constexpr std::uint8_t kWoundsModifier = 2;
// A death stash lasts only until the next death.
inline constexpr std::uint8_t kStashesLostModifier = 3;

}  // namespace tq
