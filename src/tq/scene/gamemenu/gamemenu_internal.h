#pragma once
// What the game menu's files share beyond the class.

namespace tq {

class Overworld;

// The core's world map; null when the game has none.
Overworld* CoreWorldMap();
// The map window takes input and shows its tooltip again, its grid from its
// resting input state; hidden, it takes none and forgets its cursor.
void ShowWorldMap(Overworld& map);
void HideWorldMap(Overworld& map);
float AtLeastOne(float value);

}  // namespace tq
