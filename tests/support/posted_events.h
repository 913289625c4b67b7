#pragma once
// The events a system streamed, read back the way the event pump reads them.
// Header only and free of the test framework, so that the loader fuzzing
// drivers use it too.

#include <cstdint>
#include <vector>

#include "tq/system/events/eventstreamer.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventtype.h"

namespace tq::test {

// Reads every event a system streamed since the last call and hands
// each to visit(kind, delay, record), the record read into a buffer of its kind's
// size (so a record of any kind fits).
template <class Visit>
void VisitPostedEvents(EventStreamer& system, Visit&& visit) {
  system.toggleWriteBuffer();
  EventInput& in = system.readInput();
  std::vector<std::uint64_t> buffer;
  while (in.peek() != EventInput::kEnd) {
    const int kind = in.get();
    const int delay = in.get();
    buffer.assign((EventRecordSize(kind) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t) + 1, 0);
    ReadEventBody(in, static_cast<EventType>(kind), buffer.data());
    visit(kind, delay, static_cast<const void*>(buffer.data()));
  }
  in.clear();
  in.releaseConsumed();
}

// The events of one kind a system streamed since the last call (events of
// other kinds are read and dropped); their delays go to delays when given.
template <class Record>
std::vector<Record> PostedEvents(EventStreamer& system, std::vector<int>* delays = nullptr) {
  std::vector<Record> found;
  VisitPostedEvents(system, [&](int kind, int delay, const void* record) {
    if (kind != Record::kKind) return;
    found.push_back(*static_cast<const Record*>(record));
    if (delays != nullptr) delays->push_back(delay);
  });
  return found;
}

}  // namespace tq::test
