#include "tq/scene/region/scene/events.h"

#include <cmath>

#include "tq/common/log.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"

namespace tq {

// Movement requests go straight to the entity's body.
template <>
void EventPump::handle<EvSetPosition>(EvSetPosition& record) {
  SetEntityPosition(record.entity, record.x, record.y, record.instant);
}

template <>
void EventPump::handle<EvSetVelocity>(EvSetVelocity& record) {
  SetEntityVelocity(record.entity, record.vx, record.vy);
}

// A shot becomes a physics bullet, with sparks in the bullet's colour a third
// of a block ahead of where it starts.
template <>
void EventPump::handle<EvSpawnLaser>(EvSpawnLaser& record) {
  if (gCore == nullptr) return;
  if (gCore->physicsSystem != nullptr) {
    gCore->physicsSystem->spawnBullet(static_cast<int>(record.type), record.entity, record.level, record.sourceItem,
                                      record.x, record.y, static_cast<float>(record.vx),
                                      static_cast<float>(record.vy), record.wavyness);
  }
  if (gCore->graphicsSettings.enableParticles) {
    constexpr double kMuzzleOffset = 0.33;
    const double speed = std::hypot(record.vx, record.vy);
    const double scale = speed > 0.0 ? kMuzzleOffset / speed : 0.0;
    SpawnShotSparks(record.type, {record.x + record.vx * scale, record.y + record.vy * scale});
  }
  if (gCore->soundManager != nullptr && record.type != BulletType::Bullet) {
    const int sfx = record.type == BulletType::Fire        ? 96
                    : record.type == BulletType::Quantiser ? SFX_LASER_ONESHOT
                                                           : SFX_LASER_FIRE;
    gCore->soundManager->playSound(sfx, record.x, record.y);
  }
}

// The log line of one delivered event: its text and the source in brackets.
template <class Record>
void LogEvent(const Record& record, const std::string& source) {
  TQ_LOG(INFO) << EventToString(record) << " [" << source << "]";
}

// Posts a failed event again for the next pass, or gives up on it.
template <class Record>
void RetryEvent(Record& record, EventStreamer& streamer) {
  if (!record.failed) return;
  if (record.tries < EventPump::kMaxRetries) {
    ++record.tries;
    streamer.stream(record, 0);
  } else {
    TQ_LOG(WARN) << "Event failed!\n" << EventToString(record);
  }
}

void EventPump::processEvents(const std::vector<EventSource>& sources) {
  if (mShowSystemMessages) mSeparatorShown = false;
  for (const EventSource& source : sources) {
    TQ_CHECK(source.streamer != nullptr) << "No event streamer for " << source.name;
    if (source.streamer) source.streamer->toggleWriteBuffer();
  }
  for (const EventSource& source : sources) {
    if (source.streamer) pumpEventStream(source.name, source.streamer->readInput());
  }
}

void EventPump::pumpEventStream(const std::string& source, EventInput& input) {
  while (input.peek() != EventInput::kEnd) {
    const int kind = input.get();
    const auto delay = static_cast<std::uint8_t>(input.get());

    if (mShowSystemMessages && !mSeparatorShown) {
      mSeparatorShown = true;
      TQ_LOG(INFO) << "--";
    }

    // No record size is known for such a byte: go on with the next two bytes.
    if (!IsEventType(kind)) {
      TQ_LOG(WARN) << "Event: " << kind << " wasn't finalised!";
      continue;
    }

    switch (static_cast<EventType>(kind)) {
#define TQ_EVENT_PUMP(value, constant, record, size, group) \
  case EV_##constant:                                      \
    pumpRecord<Ev##record>(input, delay, source);          \
    break;
      TQ_EVENT_KINDS(TQ_EVENT_PUMP)
#undef TQ_EVENT_PUMP
    }
  }
  input.clear();
  input.releaseConsumed();
}

template <class Record>
void EventPump::pumpRecord(EventInput& input, std::uint8_t delay, const std::string& source) {
  Record record;
  ReadEventBody(input, Record::kKind, &record);
  if (delay != 0) {
    // Not handled on this pass: it waits in the region scene's own stream.
    mOwnStream.stream(record, static_cast<std::uint8_t>(delay - 1));
    return;
  }
  deliver(record, source);
}

template <class Record>
void EventPump::deliver(Record& record, const std::string& source) {
  // A retried event arrives with the flag of its last failure; only this
  // delivery's failure may send it round again.
  record.failed = false;
  if (mShowSystemMessages) LogEvent(record, source);
  handle(record);
  RetryEvent(record, mOwnStream);
}

// Delivery of a kind without a handler of its own: receivers do the work.
template <class Record>
void EventPump::handle(Record& record) {
  static_assert(EventKindGroup(Record::kKind) == EventGroup::NoHandler,
                "a kind with a handler group needs its handler");
  broadcastEvent(record);
}

void EventPump::setMobSpawner(MobSpawner* spawner) {
  mSpawnerReceiver.spawner = spawner;
  mMobSpawner = spawner != nullptr ? &mSpawnerReceiver : nullptr;
}

void EventPump::SpawnerReceiver::onEvent(EventType kind, void* event) {
  if (spawner != nullptr) spawner->onEvent(kind, event);
}

void EventPump::broadcast(EventType kind, void* record) {
  for (EventReceiver* system : mSystems) system->onEvent(kind, record);
  if (mMobSpawner) mMobSpawner->onEvent(kind, record);
  if (mWorldGenerator) mWorldGenerator->onEvent(kind, record);

  if (!mInGameGui) return;
  if (kind == EV_KILL_ENTITY) {
    mInGameGui->onEvent(kind, record);
  } else if (kind == EV_INVENTORY_CHANGED) {
    const EntityID entity = static_cast<const EvInventoryChanged*>(record)->entity;
    const EntityID main = mInGameGui->mainEntity();
    const EntityID panel = mInGameGui->externalPanelEntity();
    if (main == EntityID()) return;
    if (entity == main || (panel != EntityID() && entity == panel)) mInGameGui->onEvent(kind, record);
  }
}

}  // namespace tq
