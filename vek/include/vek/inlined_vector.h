#pragma once
// A list with its storage inside the object. The fixed form (growable = false)
// never allocates and refuses elements past N with a logged warning; the
// growable form moves its elements to a heap vector past N and becomes inline
// again when cleared.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "vek/failure.h"

namespace vek {

namespace detail {

// Inline storage for N elements of T, constructed on demand.
template <typename T, int N>
class inline_storage {
 public:
  T* slots() { return std::launder(reinterpret_cast<T*>(mBytes)); }
  const T* slots() const { return std::launder(reinterpret_cast<const T*>(mBytes)); }

 private:
  alignas(T) unsigned char mBytes[sizeof(T) * (N > 0 ? N : 1)];
};

}  // namespace detail

template <typename T, int N, bool Growable = false>
class inlined_vector {
  static_assert(N > 0, "inlined_vector needs a positive bound");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  using size_type = std::size_t;

  inlined_vector() = default;

  inlined_vector(const T* first, std::size_t count) {
    if (!Growable && count > static_cast<std::size_t>(N)) {
      LogFailure("inlined_vector() too many elements");
      count = N;
    }
    append(first, first + count);
  }

  inlined_vector(std::initializer_list<T> values) : inlined_vector(values.begin(), values.size()) {}

  inlined_vector(const inlined_vector& other) { append(other.begin(), other.end()); }

  inlined_vector& operator=(const inlined_vector& other) {
    if (this != &other) {
      clear();
      append(other.begin(), other.end());
    }
    return *this;
  }

  virtual ~inlined_vector() { destroy_inline(); }

  virtual bool can_grow() const { return Growable; }

  virtual void clear() {
    destroy_inline();
    mSize = 0;
    if constexpr (Growable) {
      mHeap.clear();  // keeps the vector's capacity
      mInline = true;
    }
  }

  virtual bool on_heap() const {
    if constexpr (Growable) return !mInline;
    return false;
  }

  virtual void push_back(const T& value) {
    if (!make_room("inlined_vector::push_back exceeded capacity")) return;
    if constexpr (Growable) {
      if (!mInline) {
        mHeap.push_back(value);
        ++mSize;
        return;
      }
    }
    new (allocate_inline()) T(value);
    ++mSize;
  }

  virtual void append(const T* first, const T* last) {
    for (; first != last; ++first) push_back(*first);
  }

  virtual void pop_back() {
    if (mSize == 0) return;
    if constexpr (Growable) {
      if (!mInline) {
        mHeap.pop_back();
        --mSize;
        return;
      }
    }
    storage()[mSize - 1].~T();
    --mInlineCount;
    --mSize;
  }

  virtual T* data() {
    if constexpr (Growable) {
      if (!mInline) return mHeap.data();
    }
    return storage();
  }
  const T* data() const {
    if constexpr (Growable) {
      if (!mInline) return mHeap.data();
    }
    return storage();
  }

  virtual T* begin() { return data(); }
  const T* begin() const { return data(); }

  virtual T* erase(T* position) {
    T* const last = end();
    if (position == last || mSize == 0) {
      LogFailure("inlined_vector::erase it == end or container is empty");
      return end();
    }
    if (!is_element(position)) {
      LogFailure(Growable ? "inlined_vector::erase invalid iterator" : "inlined_vector::insert invalid iterator");
      return end();
    }
    if constexpr (Growable) {
      if (!mInline) {
        const auto index = position - mHeap.data();
        mHeap.erase(mHeap.begin() + index);
        --mSize;
        return mHeap.data() + index;
      }
    }
    std::move(position + 1, last, position);
    pop_back();
    return position;
  }

  virtual T* insert(T* position, const T& value) {
    if (mSize == N && !Growable) {
      LogFailure("inlined_vector::insert exceeded Capacity");
      return end();
    }
    if (position != end() && !is_element(position)) {
      LogFailure("inlined_vector::insert invalid iterator");
      return end();
    }
    const auto index = position - data();
    if constexpr (Growable) {
      if (mInline && mSize == N) move_to_heap();
      if (!mInline) {
        mHeap.insert(mHeap.begin() + index, value);
        ++mSize;
        return mHeap.data() + index;
      }
    }
    if (index == mSize) {
      push_back(value);
      return storage() + index;
    }
    T copy = value;  // value may refer to an element that shifts
    push_back(storage()[mSize - 1]);
    T* const base = storage();
    std::move_backward(base + index, base + mSize - 2, base + mSize - 1);
    base[index] = std::move(copy);
    return base + index;
  }

  virtual void validate() const {}

  template <typename... Args>
  void emplace_back(Args&&... args) {
    if (!make_room("inlined_vector::emplace_back exceeded capacity")) return;
    if constexpr (Growable) {
      if (!mInline) {
        mHeap.emplace_back(std::forward<Args>(args)...);
        ++mSize;
        return;
      }
    }
    new (allocate_inline()) T(std::forward<Args>(args)...);
    ++mSize;
  }

  void append(std::initializer_list<T> values) { append(values.begin(), values.end()); }

  T* end() { return data() + mSize; }
  const T* end() const { return data() + mSize; }

  std::size_t size() const { return static_cast<std::size_t>(mSize); }
  bool empty() const { return mSize == 0; }
  static constexpr std::size_t capacity() { return static_cast<std::size_t>(N); }
  bool full() const { return !Growable && mSize == N; }

  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[mSize - 1]; }
  const T& back() const { return data()[mSize - 1]; }

  friend bool operator==(const inlined_vector& a, const inlined_vector& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  T* storage() { return mStorage.slots(); }
  const T* storage() const { return mStorage.slots(); }

  bool use_heap() const {
    if constexpr (Growable) return !mInline;
    return false;
  }

  bool is_element(const T* position) const {
    const T* first = data();
    for (std::int32_t i = 0; i < mSize; ++i) {
      if (first + i == position) return true;
    }
    return false;
  }

  // Readies the list for one more element; false (after logging the text)
  // when the fixed form is full.
  bool make_room(const char* failure) {
    if (mSize < N || use_heap()) return true;
    if constexpr (Growable) {
      move_to_heap();
      return true;
    }
    LogFailure(failure);
    return false;
  }

  T* allocate_inline() {
    if (mInlineCount >= N) throw std::bad_alloc();
    return storage() + mInlineCount++;
  }

  void move_to_heap() {
    if constexpr (Growable) {
      mHeap.reserve(static_cast<std::size_t>(mInlineCount) * 2);
      for (std::int32_t i = 0; i < mInlineCount; ++i) mHeap.push_back(std::move(storage()[i]));
      destroy_inline();
      mInline = false;
    }
  }

  void destroy_inline() {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (std::int32_t i = 0; i < mInlineCount; ++i) storage()[i].~T();
    }
    mInlineCount = 0;
  }

  struct no_heap_part {};
  static constexpr auto initially_inline() {
    if constexpr (Growable) {
      return true;
    } else {
      return no_heap_part{};
    }
  }

  detail::inline_storage<T, N> mStorage;
  std::int32_t mInlineCount = 0;
  std::int32_t mSize = 0;
  [[no_unique_address]] std::conditional_t<Growable, std::vector<T>, no_heap_part> mHeap{};
  [[no_unique_address]] std::conditional_t<Growable, bool, no_heap_part> mInline = initially_inline();
};

}  // namespace vek
