#pragma once
// Where an attach point of a sprite's current frame lies, for the code that
// fires, spits or strikes from a point drawn on the picture.

#include <SFML/System/Vector2.hpp>

namespace tq {

struct SpriteDriver;

// Attach point `point` of the driver's current frame (a frame outside the
// animation reads its first), from the frame's origin in blocks (y up),
// scaled and then turned (degrees) as the sprite is drawn. False, with
// `offset` untouched, when the animation has no frames or no such point.
bool SpriteAttachPointOffset(const SpriteDriver& driver, int point, sf::Vector2f scale, double rotation,
                             sf::Vector2<double>& offset);

}  // namespace tq
