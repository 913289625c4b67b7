#pragma once
// Ids of blocks of the default package that several generator tests name.

#include <cstdint>

namespace tq::test {

inline constexpr std::uint16_t kIndestructium = 1;
inline constexpr std::uint16_t kBluestoneWall = 12;
inline constexpr std::uint16_t kClayWall = 17;
inline constexpr std::uint16_t kMossWall = 43;
inline constexpr std::uint16_t kGraystone = 81;
inline constexpr std::uint16_t kLadderIron = 130;
inline constexpr std::uint16_t kSoil = 205;
inline constexpr std::uint16_t kStone = 214;

}  // namespace tq::test
