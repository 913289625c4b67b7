#pragma once
// A paged store of up to 65,534 objects addressed by 32-bit handles (low 16
// bits the slot, high 16 bits a generation advanced on every free). Live
// objects stay dense at positions 0..count-1; erasing moves the last object
// into the gap. One free slot is always kept in reserve.
//
// T must have a member `id` of type Id. Id converts through handle_traits.
// Policy supplies name() and the memory report: report(verb, bytes, objects)
// where verb is "allocated" or "deallocated".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "vek/storage_pool_fixed.h"

namespace vek {

template <typename Id>
struct handle_traits {
  static std::uint32_t to_value(const Id& id) { return static_cast<std::uint32_t>(id); }
  static Id from_value(std::uint32_t value) { return static_cast<Id>(value); }
};

class object_pool_base {
 public:
  virtual ~object_pool_base() = default;
  virtual void reset() = 0;
};

template <typename T, typename Id, typename Policy>
class object_pool : public object_pool_base {
 public:
  static constexpr std::int32_t kSlotCount = 65535;
  static constexpr std::int32_t kMaxLive = 0xFFFE;
  static constexpr std::uint16_t kFree = 0xFFFF;

  struct slot {
    std::uint32_t id;
    std::uint16_t dense;  // kFree when the slot is free
    std::uint16_t next;   // next free slot
  };

  explicit object_pool(std::int32_t pageSize)
      : mPageSize(check_page_size(pageSize)),
        mCapacity(pageSize),
        mSlots(std::make_unique<slot[]>(kSlotCount)),
        mStorage(pageSize, kMaxLive / pageSize + 1) {
    report_page("allocated", mPageSize);
    reset();
  }

  ~object_pool() override {
    Policy::report("deallocated", sizeof(T) * static_cast<std::size_t>(mStorage.total()), mStorage.total());
    destroy_all();
  }

  object_pool(const object_pool&) = delete;
  object_pool& operator=(const object_pool&) = delete;

  void reset() override {
    destroy_all();
    mCount = 0;
    for (std::int32_t s = 0; s < kSlotCount; ++s) {
      mSlots[s] = slot{static_cast<std::uint32_t>(s), kFree, static_cast<std::uint16_t>(s + 1)};
    }
    mHead = 0;
    mTail = static_cast<std::uint16_t>(mCapacity - 1);
  }

  // Takes the next free slot and returns its index; the slot's dense position
  // is the new object's place (not yet constructed).
  std::uint16_t take_slot() {
    if (mCount == kMaxLive) throw std::length_error("object_pool: maximum capacity exceeded");
    if (mCount >= mCapacity - 1) grow();
    const std::uint16_t s = mHead;
    mHead = mSlots[s].next;
    mSlots[s].dense = static_cast<std::uint16_t>(mCount);
    ++mCount;
    return s;
  }

  // Stores a copy of value; returns the new id and the stored object.
  std::pair<Id, T*> emplace(const T& value) {
    const std::uint16_t s = take_slot();
    T* object = new (mStorage.at(mSlots[s].dense)) T(value);
    const Id id = handle_traits<Id>::from_value(mSlots[s].id);
    object->id = id;
    return {id, object};
  }

  // Frees the object with this id (nothing when the id is not live). The last
  // object moves into its place.
  void erase(const Id& id) {
    const std::uint32_t value = handle_traits<Id>::to_value(id);
    const std::uint16_t s = static_cast<std::uint16_t>(value & 0xFFFF);
    if (s >= kSlotCount || mSlots[s].id != value || mSlots[s].dense == kFree) return;
    const std::int32_t dense = mSlots[s].dense;
    mSlots[s].id = value + 0x10000;
    T* object = mStorage.at(dense);
    object->~T();
    const std::int32_t last = mCount - 1;
    if (dense != last) {
      T* moved = mStorage.at(last);
      new (object) T(std::move(*moved));
      moved->~T();
      const std::uint16_t movedSlot = static_cast<std::uint16_t>(handle_traits<Id>::to_value(object->id) & 0xFFFF);
      mSlots[movedSlot].dense = static_cast<std::uint16_t>(dense);
    }
    --mCount;
    mSlots[s].dense = kFree;
    mSlots[mTail].next = s;
    mTail = s;
  }

  // 1 when the id names a live object, else 0.
  std::size_t count(const Id& id) const { return dense_of(id) == kFree ? 0 : 1; }

  // The live object with this id, or null.
  T* lookup(const Id& id) {
    const std::uint16_t dense = dense_of(id);
    return dense == kFree ? nullptr : mStorage.at(dense);
  }
  const T* lookup(const Id& id) const {
    const std::uint16_t dense = dense_of(id);
    return dense == kFree ? nullptr : mStorage.at(dense);
  }

  // The dense position of a live id, or kFree.
  std::uint16_t dense_of(const Id& id) const {
    const std::uint32_t value = handle_traits<Id>::to_value(id);
    const std::uint32_t s = value & 0xFFFF;
    if (s >= static_cast<std::uint32_t>(kSlotCount)) return kFree;
    const slot& entry = mSlots[s];
    return entry.id == value ? entry.dense : kFree;
  }

  // The object at a dense position 0..size()-1.
  T& at(std::int32_t dense) { return *mStorage.at(dense); }
  const T& at(std::int32_t dense) const { return *mStorage.at(dense); }

  std::int32_t size() const { return mCount; }
  std::int32_t capacity() const { return mCapacity; }
  std::int32_t page_size() const { return mPageSize; }
  const slot& slot_at(std::uint16_t s) const { return mSlots[s]; }
  std::uint16_t free_head() const { return mHead; }
  std::uint16_t free_tail() const { return mTail; }
  const storage_pool_fixed<T>& storage() const { return mStorage; }

 private:
  static std::int32_t check_page_size(std::int32_t pageSize) {
    if (pageSize >= kSlotCount) throw std::length_error("object_pool: constructor size too large");
    if (pageSize <= 0) throw std::length_error("object_pool: constructor size too small");
    return pageSize;
  }

  void grow() {
    const std::int32_t newCapacity = std::min(mCapacity + mPageSize, kSlotCount);
    const bool appended = mStorage.append(
        newCapacity - mCapacity,
        [](std::size_t kB) { return "couldn't allocate new memory (attempted " + std::to_string(kB) + "kB)"; },
        [](const std::string& text) { Policy::report_error(text); });
    if (!appended) throw std::length_error("object_pool: cannot append more storage");
    mSlots[mTail].next = static_cast<std::uint16_t>(mCount + 1);
    mTail = static_cast<std::uint16_t>(newCapacity - 1);
    mCapacity = newCapacity;
    report_page("allocated", mPageSize);
  }

  void report_page(const char* verb, std::int32_t objects) {
    Policy::report(verb, sizeof(T) * static_cast<std::size_t>(objects), objects);
  }

  void destroy_all() {
    for (std::int32_t d = 0; d < mCount; ++d) mStorage.at(d)->~T();
  }

  std::int32_t mPageSize;
  std::int32_t mCapacity;
  std::int32_t mCount = 0;
  std::uint16_t mTail = 0;
  std::uint16_t mHead = 0;
  std::unique_ptr<slot[]> mSlots;
  storage_pool_fixed<T> mStorage;
};

// A policy that names the pool and reports nothing.
struct quiet_pool_policy {
  static const char* name() { return "object"; }
  static void report(const char*, std::size_t, std::int32_t) {}
  static void report_error(const std::string&) {}
};

}  // namespace vek
