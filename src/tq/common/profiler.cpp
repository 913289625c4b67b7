#include "tq/common/profiler.h"

#include <SFML/System/Clock.hpp>

namespace tq {

namespace {

sf::Clock& ProfilerClock() {
  static sf::Clock clock;
  return clock;
}

// Starts the clock while the program initialises, so that times count from
// start-up rather than from the first scope.
[[maybe_unused]] const sf::Clock& gStartedClock = ProfilerClock();

}  // namespace

Profiler& Profiler::instance() {
  static Profiler profiler;
  return profiler;
}

void Profiler::enableEvents() {
  if (!events) events = std::make_unique<EventBuffer>();
}

std::int64_t Profiler::now() { return ProfilerClock().getElapsedTime().asMicroseconds(); }

void Profiler::open(ProfileScope& scope) {
  scope.active = true;
  if (!openScopes.empty()) scope.parent = openScopes.back()->name;
  openScopes.push_back(&scope);
  scope.start = now();
}

void Profiler::close(ProfileScope& scope) {
  const std::int64_t end = now();
  const std::int64_t duration = end > scope.start ? end - scope.start : 0;
  // Profiling may have been switched off while the scope was open.
  if (events) {
    if (events->size() >= static_cast<std::size_t>(kMaxEvents)) {
      overflow = true;
    } else {
      events->push_back(Event{scope.parent, scope.name, duration, frame});
    }
  }
  if (!openScopes.empty()) openScopes.pop_back();
}

}  // namespace tq
