#pragma once
// The interface of every component system: the entity system tells it about
// components of the types it handles (in registration order), the region
// scene updates it in phases 0, 1 and 2 and hands it every pumped event, and
// the game pauses it.

#include <string>

#include "tq/common/strongalias.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/events/eventtype.h"

namespace tq {

class Entity;

class ComponentSystem : public EventStreamer {
 public:
  ComponentSystem() = default;
  ~ComponentSystem() override = default;

  // Whether the system hears about components of this type index; asked
  // before every notification.
  virtual bool handlesComponentType(int typeIndex) = 0;
  // A handled component was added, enabled, or re-announced by replace.
  virtual void onComponentEnabled(Entity& entity, ComponentID id) = 0;
  // A handled component was disabled, is being removed while enabled, or is
  // being re-announced by replace. It is still stored during the call.
  virtual void onComponentDisabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }
  // Once per frame for phases 0, 1 and 2; dt in seconds.
  virtual void update(int phase, double dt) = 0;
  // Drops what the system keeps about entities and components; the entity
  // system calls it at the start of its clear.
  virtual void clearFrameState() {}
  // An event broadcast by the region's event pump.
  virtual void onEvent(EventType kind, void* record) { (void)kind, (void)record; }
  // Display name in lower-case words, such as "ai controller".
  virtual std::string getName() = 0;
  virtual void setPaused(bool paused) { mPaused = paused; }

  bool isPaused() const { return mPaused; }

 protected:
  bool mPaused = false;
};

}  // namespace tq
