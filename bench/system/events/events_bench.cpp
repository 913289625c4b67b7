// Posting and pumping events: a frame's worth of mixed records through one
// source and a pump with a few receivers.

#include <benchmark/benchmark.h>

#include <vector>

#include "tq/scene/region/scene/events.h"
#include "tq/system/events/events.h"

namespace {

class NullReceiver : public tq::EventReceiver {
 public:
  void onEvent(tq::EventType, void* event) override { benchmark::DoNotOptimize(event); }
};

void PostMixed(tq::EventStreamer& streamer, int count) {
  tq::EvSetBlock setBlock;
  tq::EvDamageEntity damage;
  tq::EvApplyStatusEffect apply;
  tq::EvRemovedEntity removed;
  for (int i = 0; i < count; i += 4) {
    setBlock.x = static_cast<std::uint32_t>(i);
    streamer.stream(setBlock);
    streamer.stream(damage);
    streamer.stream(apply);
    streamer.stream(removed);
  }
}

void BM_StreamEvents(benchmark::State& state) {
  tq::EventStreamer streamer;
  std::vector<unsigned char> sink;
  for (auto _ : state) {
    PostMixed(streamer, static_cast<int>(state.range(0)));
    streamer.toggleWriteBuffer();
    // Drop what was written so the buffer does not grow across iterations.
    tq::EventInput& in = streamer.readInput();
    sink.resize(in.buffer().unread());
    in.read(sink.data(), sink.size());
    in.clear();
    in.releaseConsumed();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StreamEvents)->Arg(1024);

void BM_PumpEvents(benchmark::State& state) {
  tq::EventStreamer source;
  tq::EventStreamer scene;
  tq::EventPump pump(scene);
  NullReceiver systems[16];
  std::vector<tq::EventReceiver*> receivers;
  for (NullReceiver& r : systems) receivers.push_back(&r);
  pump.setSystems(receivers);
  const std::vector<tq::EventSource> sources = {{"source", &source}, {"regionscene", &scene}};
  for (auto _ : state) {
    PostMixed(source, static_cast<int>(state.range(0)));
    pump.processEvents(sources);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PumpEvents)->Arg(1024);

}  // namespace
