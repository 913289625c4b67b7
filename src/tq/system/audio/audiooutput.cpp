#include "tq/system/audio/audiooutput.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

#include "tq/common/log.h"

namespace tq {

namespace {

// The audio library's device calls, from the library the window library's
// audio module already loaded (its headers are not part of the build).
bool OpenDefaultAudioDevice() {
  void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) library = dlopen("libopenal.so.1", RTLD_NOW);
  if (library == nullptr) return false;
  using OpenDevice = void* (*)(const char*);
  using CloseDevice = char (*)(void*);
  auto open = reinterpret_cast<OpenDevice>(dlsym(library, "alcOpenDevice"));
  auto close = reinterpret_cast<CloseDevice>(dlsym(library, "alcCloseDevice"));
  bool opened = false;
  if (open != nullptr && close != nullptr) {
    if (void* device = open(nullptr)) {
      opened = true;
      close(device);
    }
  }
  dlclose(library);
  return opened;
}

struct OutputState {
  std::mutex mutex;
  std::function<bool()> probe;
  std::optional<bool> available;
};

OutputState& State() {
  static OutputState state;
  return state;
}

}  // namespace

bool AudioOutputAvailable() {
  OutputState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.available) {
    state.available = state.probe ? state.probe() : OpenDefaultAudioDevice();
    if (!*state.available) TQ_LOG(WARN) << "No audio device could be opened: the game runs without sound or music";
  }
  return *state.available;
}

void SetAudioOutputProbeForTests(std::function<bool()> probe) {
  OutputState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.probe = std::move(probe);
  state.available.reset();
}

}  // namespace tq
