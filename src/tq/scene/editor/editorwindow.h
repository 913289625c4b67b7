#pragma once
// The region editor window's arithmetic and texts, apart from the ImGui
// drawing so that they can be checked on their own.

#include <string>

namespace tq {

struct ColourLevels;
struct Region;

// " !@#$%^&*()" and the path separators become '_', so that a save or a
// template named after the text stays in its folder.
std::string ReplaceUnsafeNameCharacters(const std::string& text);
// The save file's name for the "World Name" text (without extension): the
// text with its unsafe characters replaced; an empty text gives "1".
std::string SafeSaveName(const std::string& text);

// The gamma sliders: s = 0 is gamma 10, 0.5 gamma 1 and 1 gamma 0.1, each
// half of the slider scaled on its own. SliderFromGamma is the inverse,
// kept within 0..1 (a gamma of 0 or less gives 1).
float GammaFromSlider(float s);
float SliderFromGamma(float g);

// The edited levels and desaturation as the text "#save" logs.
std::string ColourLevelsText(const ColourLevels& levels, float desaturation);

// Keeps lo <= hi per component after one of them was edited: raising lo
// raises hi with it, lowering hi lowers lo.
void CoupleLevelRange(float lo[3], float hi[3], bool lowEdited);

// One line of the "Regions" list.
std::string RegionListLine(int index, const Region& region, bool current);

}  // namespace tq
