#include "support/scene_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/events/eventstreamer.h"

namespace tq::bench {

void NullReceiver::onEvent(tq::EventType, void* event) { benchmark::DoNotOptimize(event); }

ScopedSceneWorld::ScopedSceneWorld(tq::World& world) : mSaved(tq::gCore->world) {
  tq::gCore->world = &world;
  tq::Renderer& renderer = *tq::gCore->renderer;
  if (tq::FowManager::sFowChunks == nullptr) {
    tq::FowManager::createChunks();
    renderer.mOwnsFowChunks = true;
  }
  renderer.createLightingManagers();
  renderer.createFowManager();
}

ScopedSceneWorld::~ScopedSceneWorld() { tq::gCore->world = mSaved; }

void DiscardEvents(tq::EventStreamer& streamer, std::vector<int>* kinds) {
  streamer.toggleWriteBuffer();
  tq::EventInput& in = streamer.readInput();
  std::vector<std::uint64_t> record;
  if (kinds != nullptr) std::fill(kinds->begin(), kinds->end(), 0);
  while (in.peek() != tq::EventInput::kEnd) {
    const int kind = in.get();
    in.get();  // delay
    record.assign(tq::EventRecordSize(kind) / sizeof(std::uint64_t) + 2, 0);
    tq::ReadEventBody(in, static_cast<tq::EventType>(kind), record.data());
    if (kinds != nullptr && kind >= 0 && kind < static_cast<int>(kinds->size())) {
      ++(*kinds)[static_cast<std::size_t>(kind)];
    }
  }
  in.clear();
  in.releaseConsumed();
}

}  // namespace tq::bench
