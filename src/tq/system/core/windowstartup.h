#pragma once
// The legacy fallback of window creation. A graphics failure while the window
// is made (or made again) ends the process, but first the legacy preset goes
// into the settings, so that the next start comes up with the legacy renderer.

#include <functional>

namespace tq {

class CoreSystem;
class SystemError;

// Makes the window (CoreSystem::createWindow). On a SystemError: WARN with its
// text; unless the legacy renderer was already in use, the legacy preset is
// put in force and the window tried once more. When that fails too, or the
// legacy renderer was in use, the legacy preset is stored (StoreLegacyPreset)
// and the error passed on.
void CreateWindowWithLegacyFallback(CoreSystem& core);
// The same around any way of making the window (tests pass their own).
void RunWithLegacyFallback(CoreSystem& core, const std::function<void()>& makeWindow);

// WARN with the error's text ("Unknown exception" when it has none).
void WarnGraphicsError(const SystemError& error);
// INFO "Setting graphics to legacy mode.", "graphics_preset" := "legacy",
// "graphics_forced_to_legacy" := true, and the settings saved.
void StoreLegacyPreset(CoreSystem& core);

}  // namespace tq
