#pragma once
// The store of one component type (and of the entities): a vek::object_pool
// with the game's policy, which names the store in messages and writes the
// memory report while tq::gDebugAllocations is set. PackedArray<C> adds the
// active range that component systems walk.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/object_pool.h"

namespace tq {

namespace detail {
// "Memory: PackedArray<name> allocated 12kB (512 objects)" at INFO, only
// while tq::gDebugAllocations is set.
void ReportPackedArrayMemory(const char* name, const char* verb, std::size_t bytes, std::int32_t objects);
// "Error: PackedArray<name>:text\n" at WARN.
void ReportPackedArrayError(const char* name, const std::string& text);
}  // namespace detail

// The name of a store's records in messages: the component type's name;
// the entity store specialises it as "Entity".
template <class T>
struct PackedArrayName {
  static constexpr const char* value = ComponentTraits<T>::kName;
};

template <class Id, class T>
struct PackedArrayPolicy {
  static const char* name() { return PackedArrayName<T>::value; }
  static void report(const char* verb, std::size_t bytes, std::int32_t objects) {
    detail::ReportPackedArrayMemory(name(), verb, bytes, objects);
  }
  static void report_error(const std::string& text) { detail::ReportPackedArrayError(name(), text); }
};

template <class C>
class PackedArray : public vek::object_pool<C, ComponentID, PackedArrayPolicy<ComponentID, C>> {
  using Base = vek::object_pool<C, ComponentID, PackedArrayPolicy<ComponentID, C>>;

 public:
  explicit PackedArray(std::int32_t pageSize = ComponentTraits<C>::kPageSize) : Base(pageSize) {}

  // Walks the live records in dense order, passing over the null component,
  // disabled records and marked records (those of entities being removed).
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = C;
    using difference_type = std::ptrdiff_t;
    using pointer = C*;
    using reference = C&;

    Iterator(PackedArray* array, std::int32_t dense) : mArray(array), mDense(dense) { skip(); }

    C& operator*() const { return mArray->at(mDense); }
    C* operator->() const { return &mArray->at(mDense); }
    Iterator& operator++() {
      ++mDense;
      skip();
      return *this;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.mDense == b.mDense; }
    friend bool operator!=(const Iterator& a, const Iterator& b) { return a.mDense != b.mDense; }

   private:
    void skip() {
      while (mDense < mArray->size()) {
        const C& c = mArray->at(mDense);
        if (c.id != InvalidComponentID && c.enabled && !c.marked) break;
        ++mDense;
      }
    }

    PackedArray* mArray;
    std::int32_t mDense;
  };

  Iterator begin() { return Iterator(this, 0); }
  Iterator end() { return Iterator(this, this->size()); }
};

}  // namespace tq
