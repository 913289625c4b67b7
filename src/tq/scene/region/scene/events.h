#pragma once
// The event pump of a region: once per stepped frame it swaps the buffers of
// every event source and delivers what they hold. Each event waits out its
// delay, runs its kind's handler, is broadcast to the receivers (component
// systems, mob spawner, the region's world generator; KillEntity and
// InventoryChanged also to the in-game GUI) and, when it failed, is tried
// again in the next pass, at most five times.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/events/eventtype.h"

namespace tq {

class MobSpawner;
class RegionEventHost;

// Something that sees broadcast events. It gets the record itself and may set
// its failed flag when it cannot do its part yet.
class EventReceiver {
 public:
  virtual ~EventReceiver() = default;
  virtual void onEvent(EventType kind, void* event) = 0;
};

// The in-game GUI as a receiver: it is told of InventoryChanged only for the
// inventories it shows.
class InGameGuiEventReceiver : public EventReceiver {
 public:
  // The entity whose inventory the GUI shows; the invalid id while there is none.
  virtual EntityID mainEntity() const = 0;
  // The entity of the open crafter, container or slotted panel; the invalid id
  // while none is open.
  virtual EntityID externalPanelEntity() const = 0;
};

// One event source of a processing pass; the name only appears in log lines.
struct EventSource {
  std::string name;
  EventStreamer* streamer = nullptr;
};

class EventPump {
 public:
  // A failed event is delivered at most this many times more.
  static constexpr int kMaxRetries = 5;

  // Delayed and failed events go back into ownStream (the region scene's).
  explicit EventPump(EventStreamer& ownStream) : mOwnStream(ownStream) {}
  // The spawner receiver points into the pump itself.
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // The receivers of the broadcast; the systems in the order they are told.
  void setSystems(std::vector<EventReceiver*> systems) { mSystems = std::move(systems); }
  void setMobSpawner(EventReceiver* spawner) { mMobSpawner = spawner; }
  // The region's spawner: it sees every broadcast event.
  void setMobSpawner(MobSpawner* spawner);
  void setWorldGenerator(EventReceiver* generator) { mWorldGenerator = generator; }
  void setInGameGui(InGameGuiEventReceiver* gui) { mInGameGui = gui; }
  // The scene the handlers read and act on; without one, handlers that need
  // it drop their event.
  void setHost(RegionEventHost* host) { mHost = host; }

  // Event logging: a "--" line per pass that reads an event, one line per
  // delivered event.
  void setShowSystemMessages(bool show) { mShowSystemMessages = show; }
  bool showSystemMessages() const { return mShowSystemMessages; }

  // A region entered anew: the cells noted for the breaks the last one had
  // still to come, which were dropped with it, are forgotten.
  void forgetPendingBreaks() {
    mPendingBreaks.clear();
    mFelled.clear();
  }

  // One processing pass: swaps the buffers of every source first, then pumps
  // the sources in the given order.
  void processEvents(const std::vector<EventSource>& sources);

  // Reads one buffer to its end, delivering or re-posting each event, then
  // clears its end-of-input state so it can be written and read again.
  void pumpEventStream(const std::string& source, EventInput& input);

  // Tells the receivers of an event, in order: every system, the mob spawner,
  // the world generator, then the in-game GUI for KillEntity and
  // InventoryChanged.
  template <class Record>
  void broadcastEvent(Record& record) {
    static_assert(IsBroadcastKind(Record::kKind), "this kind is never broadcast");
    broadcast(Record::kKind, &record);
  }

 private:
  void broadcast(EventType kind, void* record);

  template <class Record>
  void pumpRecord(EventInput& input, std::uint8_t delay, const std::string& source);
  template <class Record>
  void deliver(Record& record, const std::string& source);
  template <class Record>
  void handle(Record& record);
  // A follow-up event, handled in the next pass.
  template <class Record>
  void post(const Record& record) {
    mOwnStream.stream(record, 0);
  }

  // Hands broadcast events to the spawner.
  struct SpawnerReceiver : EventReceiver {
    MobSpawner* spawner = nullptr;
    void onEvent(EventType kind, void* event) override;
  };

  EventStreamer& mOwnStream;
  SpawnerReceiver mSpawnerReceiver;
  std::vector<EventReceiver*> mSystems;
  EventReceiver* mMobSpawner = nullptr;
  EventReceiver* mWorldGenerator = nullptr;
  InGameGuiEventReceiver* mInGameGui = nullptr;
  RegionEventHost* mHost = nullptr;
  // The cells (and their layer) of the MineBlocks a break has posted and
  // that are still to come: a second one posted for the same cell would
  // break it again before its ClearBlock and drop its items twice. And of
  // those, the cells a felled tree brings down.
  static std::uint64_t CellKey(std::uint32_t x, std::uint32_t y, bool wall) {
    return (static_cast<std::uint64_t>(x) << 33) | (static_cast<std::uint64_t>(y) << 1) | (wall ? 1u : 0u);
  }
  std::unordered_set<std::uint64_t> mPendingBreaks;
  std::unordered_set<std::uint64_t> mFelled;
  bool mShowSystemMessages = false;
  bool mSeparatorShown = false;
};

}  // namespace tq
