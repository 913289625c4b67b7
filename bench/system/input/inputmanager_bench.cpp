// Key events to actions: a frame's worth of presses, repeats and releases
// through the built-in key map (the frame loop asks this for every event).

#include <benchmark/benchmark.h>

#include <SFML/Window/Event.hpp>

#include <vector>

#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"

namespace {

void BM_ActionForKeyEvent(benchmark::State& state) {
  tq::InputManager input;
  input.mKeyMap = tq::DefaultKeyMap();
  std::vector<sf::Event> events;
  for (int key = 0; key < tq::kKeyCount; ++key) {
    sf::Event event{};
    event.type = (key % 3 == 0) ? sf::Event::KeyReleased : sf::Event::KeyPressed;
    event.key.code = static_cast<sf::Keyboard::Key>(key);
    events.push_back(event);
  }
  for (auto _ : state) {
    for (const sf::Event& event : events) benchmark::DoNotOptimize(input.actionForKeyEvent(event));
    ++input.mFrame;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(events.size()));
}
BENCHMARK(BM_ActionForKeyEvent);

}  // namespace
