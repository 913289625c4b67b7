#pragma once
// A fixed ring of the N newest values: push stores at (head + count) mod N;
// once full, the head moves on and the oldest value is overwritten.

#include <cstdint>

namespace tq {

template <typename T, int N>
struct RingBuffer {
  T values[N] = {};
  std::int32_t count = 0;
  std::int32_t head = 0;

  void push(const T& value) {
    values[(head + count) % N] = value;
    if (count < N) {
      ++count;
    } else {
      head = (head + 1) % N;
    }
  }
  // The i-th value from the oldest (0) to the newest (count - 1).
  const T& at(int i) const { return values[(head + i) % N]; }
  // The i-th value back from the newest (0 is the newest).
  const T& back(int i = 0) const { return values[(head + count - 1 - i + N) % N]; }
  bool empty() const { return count == 0; }
  void clear() { count = head = 0; }
};

}  // namespace tq
