#include "tq/system/overworld/tcbspline.h"

#include <cmath>
#include <cstddef>

namespace tq {

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

TcbSpline::TcbSpline(const std::vector<sf::Vector2f>& keys, const std::vector<float>& times,
                     const std::vector<float>& tension, const std::vector<float>& continuity,
                     const std::vector<float>& bias) {
  const std::size_t n = keys.size();
  if (n < 2 || times.size() != n || tension.size() != n || continuity.size() != n || bias.size() != n) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (!Finite(keys[i].x) || !Finite(keys[i].y) || !Finite(times[i]) || !Finite(tension[i]) ||
        !Finite(continuity[i]) || !Finite(bias[i])) {
      return;
    }
    if (i > 0 && !(times[i] > times[i - 1])) return;
  }

  mKeys = keys;
  mTimes = times;
  mIncoming.assign(n, sf::Vector2f());
  mOutgoing.assign(n, sf::Vector2f());
  for (std::size_t i = 0; i < n; ++i) {
    // An end key stands in for its missing neighbour: that difference is 0.
    const sf::Vector2f before = i > 0 ? keys[i] - keys[i - 1] : sf::Vector2f();
    const sf::Vector2f after = i + 1 < n ? keys[i + 1] - keys[i] : sf::Vector2f();
    const float t = tension[i];
    const float c = continuity[i];
    const float b = bias[i];
    const float leaveBefore = (1.0f - t) * (1.0f + c) * (1.0f + b) * 0.5f;
    const float leaveAfter = (1.0f - t) * (1.0f - c) * (1.0f - b) * 0.5f;
    const float arriveBefore = (1.0f - t) * (1.0f - c) * (1.0f + b) * 0.5f;
    const float arriveAfter = (1.0f - t) * (1.0f + c) * (1.0f - b) * 0.5f;
    // Leaving a key: continuity -1 turns it towards the next key only;
    // arriving: towards the previous one.
    sf::Vector2f leaving = before * leaveBefore + after * leaveAfter;
    sf::Vector2f arriving = before * arriveBefore + after * arriveAfter;
    if (i > 0 && i + 1 < n) {
      const float spanBefore = times[i] - times[i - 1];
      const float spanAfter = times[i + 1] - times[i];
      const float sum = spanBefore + spanAfter;
      leaving *= 2.0f * spanAfter / sum;
      arriving *= 2.0f * spanBefore / sum;
    }
    mOutgoing[i] = leaving;
    mIncoming[i] = arriving;
  }
  mBuilt = true;
}

sf::Vector2f TcbSpline::position(float t) const {
  if (!mBuilt) return {};
  const std::size_t last = mKeys.size() - 1;
  if (!(t > mTimes.front())) return mKeys.front();
  if (!(t < mTimes[last])) return mKeys[last];
  std::size_t i = 0;
  while (i + 1 < last && t >= mTimes[i + 1]) ++i;
  const float s = (t - mTimes[i]) / (mTimes[i + 1] - mTimes[i]);
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return mKeys[i] * h00 + mOutgoing[i] * h10 + mKeys[i + 1] * h01 + mIncoming[i + 1] * h11;
}

}  // namespace tq
