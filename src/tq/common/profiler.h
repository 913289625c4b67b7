#pragma once
// Scoped frame profiling. While profiling is on (the profiler holds an event
// buffer) every ProfileScope appends one event when it closes: its parent
// scope, its name, how long it was open and the frame it closed in. With
// profiling off a scope costs one pointer test on entry and one flag test on
// exit. Single-threaded: scopes of one thread nest only with each other.

#include <cstdint>
#include <deque>
#include <memory>

#include "vek/inlined_vector.h"

namespace tq {

class ProfileScope;

class Profiler {
 public:
  struct Event {
    const char* parent;  // null for a top-level scope
    const char* name;
    std::int64_t duration;  // microseconds
    std::uint64_t frame;
  };

  static constexpr int kMaxEvents = 1048576;
  using EventBuffer = vek::inlined_vector<Event, kMaxEvents, false>;

  // The process's profiler, made on first call.
  static Profiler& instance();

  // Switches profiling on: gives the profiler an empty buffer unless it has one.
  void enableEvents();

  // The recorded events; profiling is on exactly while this is set.
  std::unique_ptr<EventBuffer> events;
  // Advanced once per frame by the frame loop.
  std::uint64_t frame = 0;
  // Set when a closing scope found the buffer full; its event was dropped.
  bool overflow = false;
  // The open scopes, innermost last.
  std::deque<ProfileScope*> openScopes;

 private:
  friend class ProfileScope;
  Profiler() = default;
  // Microseconds since the process started (the profiler's clock).
  static std::int64_t now();
  void open(ProfileScope& scope);
  void close(ProfileScope& scope);
};

// Times the block it lives in. The name must outlive the recorded events (a
// string literal).
class ProfileScope {
 public:
  explicit ProfileScope(const char* scopeName) : name(scopeName) {
    Profiler& profiler = Profiler::instance();
    if (profiler.events) profiler.open(*this);
  }
  ~ProfileScope() {
    if (active) Profiler::instance().close(*this);
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

  bool active = false;
  const char* parent = nullptr;
  const char* name;
  std::int64_t start = 0;  // microseconds on the profiler's clock
};

}  // namespace tq
