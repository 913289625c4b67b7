// The table of the 71 event kinds, generated from TQ_EVENT_KINDS, and the
// checks that every record has the size the list gives.

#include <cstddef>
#include <type_traits>

#include "tq/system/events/events.h"

namespace tq {

namespace {

struct EventKindInfo {
  const char* name;
  const char* constant;
  std::uint32_t size;
};

constexpr EventKindInfo kEventKinds[kEventTypeCount] = {
#define TQ_EVENT_INFO(value, constant, record, size, group) {#record, "EV_" #constant, size},
    TQ_EVENT_KINDS(TQ_EVENT_INFO)
#undef TQ_EVENT_INFO
};

// The list runs from 32 without gaps.
constexpr int kKindValues[] = {
#define TQ_EVENT_VALUE(value, constant, record, size, group) value,
    TQ_EVENT_KINDS(TQ_EVENT_VALUE)
#undef TQ_EVENT_VALUE
};
constexpr bool KindsRunWithoutGaps() {
  for (int i = 0; i < kEventTypeCount; ++i) {
    if (kKindValues[i] != kFirstEventType + i) return false;
  }
  return sizeof(kKindValues) / sizeof(kKindValues[0]) == kEventTypeCount;
}
static_assert(KindsRunWithoutGaps());

// Each record matches its entry.
#define TQ_EVENT_CHECK(value, constant, record, size, group)                                      \
  static_assert(Ev##record::kKind == EV_##constant, "record names another kind");                  \
  static_assert(sizeof(Ev##record) == size, "record size differs from the kind list");             \
  static_assert(std::is_trivially_copyable_v<Ev##record>, "records are copied as bytes");          \
  static_assert(std::is_standard_layout_v<Ev##record>, "records are laid out as written");         \
  static_assert(offsetof(Ev##record, failed) == 0 && offsetof(Ev##record, tries) == 1, "header");
TQ_EVENT_KINDS(TQ_EVENT_CHECK)
#undef TQ_EVENT_CHECK

static_assert(sizeof(kEventKinds) / sizeof(kEventKinds[0]) == kEventTypeCount);
static_assert(EV_BIG_ENTITY_STEPPED == kFirstEventType + kEventTypeCount - 1);

// The status effect travels whole inside ApplyStatusEffect, after the ids.
static_assert(offsetof(EvApplyStatusEffect, notify) == 2);
static_assert(offsetof(EvApplyStatusEffect, effect) == 24);
static_assert(sizeof(EvApplyStatusEffect) == 24 + sizeof(StatusEffect));

const EventKindInfo* Find(int kind) {
  return IsEventType(kind) ? &kEventKinds[kind - kFirstEventType] : nullptr;
}

}  // namespace

std::uint32_t EventRecordSize(int kind) {
  const EventKindInfo* info = Find(kind);
  return info ? info->size : 0;
}

const char* EventKindName(int kind) {
  const EventKindInfo* info = Find(kind);
  return info ? info->name : "";
}

const char* EventKindConstant(int kind) {
  const EventKindInfo* info = Find(kind);
  return info ? info->constant : "";
}

}  // namespace tq
