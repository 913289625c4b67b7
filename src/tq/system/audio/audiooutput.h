#pragma once
// Whether the machine can play sound at all. The default audio device is
// opened once a run, closed again, and the answer kept; without a device one
// WARN line says so, and the sound and music managers stay silent without
// calling the audio library again (every further attempt would retry the
// device and report each failure).

#include <functional>

namespace tq {

// The answer, found out on the first call (any thread).
bool AudioOutputAvailable();

// Tests: how the device is opened (true when it opened); the next call to
// AudioOutputAvailable asks again. An empty function restores the default.
void SetAudioOutputProbeForTests(std::function<bool()> probe);

}  // namespace tq
