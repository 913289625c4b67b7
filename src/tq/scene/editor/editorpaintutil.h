#pragma once
// Small helpers shared by the editor's block painting and its fluid and fire
// painting (and the stamp): the core's world, the keyboard's held keys, the
// world's size in chunks (the fixed three by three without a world), and the
// removal of what stands in a cell that becomes solid.

#include <SFML/Window/Keyboard.hpp>

#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/world.h"

namespace tq {
class EventStreamer;
}

namespace tq::editorpaint {

inline World* CurrentWorld() { return gCore != nullptr ? gCore->world : nullptr; }

inline bool KeyHeld(sf::Keyboard::Key key) {
  return gCore != nullptr && gCore->inputManager != nullptr && gCore->inputManager->isKeyDown(static_cast<int>(key));
}

inline int ChunksWide() { return CurrentWorld() != nullptr ? CurrentWorld()->chunksWide() : WorldWidth; }
inline int ChunksHigh() { return CurrentWorld() != nullptr ? CurrentWorld()->chunksHigh() : WorldHeight; }

// A KillEntity on the stream for every world object occupying the cell.
void KillWorldObjectsAt(EventStreamer& events, int x, int y);

}  // namespace tq::editorpaint
