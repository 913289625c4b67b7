#pragma once

// The size of the target the editor's drawing tests draw the region scene
// into.

namespace tq::test {

inline constexpr unsigned kW = 200;
inline constexpr unsigned kH = 150;

}  // namespace tq::test
