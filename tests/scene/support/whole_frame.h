#pragma once
// The whole frame of a running region as the frame loop draws it (the main
// and UI layers and the window composite) and read back from the window, for
// the picture tests that judge every graphics preset against Lowest's
// picture of the same scene. The core must run in a window over the built
// default package (StartWindowCoreOverPackage).

#include <SFML/Graphics/Image.hpp>

#include <vector>

#include "tq/system/core/graphicssettings.h"
#include "tq/common/strongalias.h"

namespace tq {
class Scene;
}

namespace tq::test {

class TestGame;

struct QualityPreset {
  GraphicsPreset preset;
  const char* shown;
};
// The graphics menu's Quality list, in its order, as the player names it.
inline constexpr QualityPreset kQualityPresets[] = {{GraphicsPreset::Legacy, "Lowest"},
                                                    {GraphicsPreset::Lower, "Low"},
                                                    {GraphicsPreset::Low, "Medium"},
                                                    {GraphicsPreset::Medium, "High"},
                                                    {GraphicsPreset::High, "Highest"}};

// The preset switched to as the graphics menu's Apply does.
void ChoosePresetAsApplyDoes(GraphicsPreset preset);

// Draws the scene's current state into the window as the frame loop does and
// returns the window's picture. The clocks that animate sprites and light are
// held, so that frames compare.
sf::Image DrawWholeFrame(Scene& scene, bool withUi = true);

// The one-pixel columns of a picture that are darker than both neighbours
// in more than `share` of the rows where the neighbours show anything (not
// nearly black; at least a quarter of the rows): a dark line down the whole
// frame, such as a seam between two of the renderer's pictures or a column
// read twice. The window's dither and the block art leave a column darker
// than both neighbours in well under half of such rows.
std::vector<unsigned> DarkFrameColumns(const sf::Image& image, double share);

// Brings the game's region `index` in, past its opening, with the camera at
// rest and then held, and every creature but the player taken away; the
// cosmetic random source is seeded with `cosmeticSeed` after the entry (which
// seeds it from the clock), so that every run draws the same particles.
// Returns the player (InvalidID after a failure: check with
// ASSERT_NO_FATAL_FAILURE).
EntityID EnterRegionAtRest(TestGame& game, int index, unsigned cosmeticSeed, float frameSeconds);

}  // namespace tq::test
