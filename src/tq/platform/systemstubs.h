#pragma once
// Platform services the game calls at start and exit that have no
// counterpart here: the graphics driver's application profile and the
// component-object runtime. Both are no-ops that report success.

namespace tq::platform {

// Registers the game with the graphics driver's profile database.
bool RegisterDriverProfile();

// Per-thread start and end of the component-object runtime.
bool InitialiseCom();
void UninitialiseCom();

}  // namespace tq::platform
