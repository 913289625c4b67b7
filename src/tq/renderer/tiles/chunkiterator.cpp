#include "tq/renderer/tiles/chunkiterator.h"

#include "tq/common/log.h"

namespace tq {

ChunkIterator::ChunkIterator(std::int32_t leftChunk, std::int32_t leftSubChunk, std::int32_t bottomChunk,
                             std::int32_t bottomSubChunk, std::int32_t rightChunk, std::int32_t rightSubChunk,
                             std::int32_t topChunk, std::int32_t topSubChunk)
    : mSubChunkX(leftSubChunk),
      mSubChunkY(bottomSubChunk),
      mChunkX(leftChunk),
      mChunkY(bottomChunk),
      mLeftChunk(leftChunk),
      mRightChunk(rightChunk),
      mBottomChunk(bottomChunk),
      mTopChunk(topChunk),
      mLeftSubChunk(leftSubChunk),
      mRightSubChunk(rightSubChunk),
      mBottomSubChunk(bottomSubChunk),
      mTopSubChunk(topSubChunk) {
  TQ_CHECK(leftChunk < rightChunk || (leftChunk == rightChunk && leftSubChunk <= rightSubChunk))
      << "Invalid chunk iterator";
  TQ_CHECK(bottomChunk < topChunk || (bottomChunk == topChunk && bottomSubChunk <= topSubChunk))
      << "Invalid chunk iterator";
}

bool ChunkIterator::next() {
  bool newRow = false;
  return next(newRow);
}

bool ChunkIterator::next(bool& newRow) {
  newRow = false;
  // Along the row: the rest of this chunk, then the next chunk from 0.
  const std::int32_t lastX = mChunkX == mRightChunk ? mRightSubChunk : 15;
  if (mSubChunkX < lastX) {
    ++mSubChunkX;
    return true;
  }
  if (mChunkX < mRightChunk) {
    ++mChunkX;
    mSubChunkX = 0;
    return true;
  }
  // Up a row, the same way.
  const std::int32_t lastY = mChunkY == mTopChunk ? mTopSubChunk : 15;
  if (mSubChunkY < lastY) {
    ++mSubChunkY;
  } else if (mChunkY < mTopChunk) {
    ++mChunkY;
    mSubChunkY = 0;
  } else {
    return false;
  }
  mChunkX = mLeftChunk;
  mSubChunkX = mLeftSubChunk;
  newRow = true;
  return true;
}

SubChunkSpan ClipToChunk(const ChunkRect& rect, std::int32_t chunkX, std::int32_t chunkY) {
  SubChunkSpan span;
  span.left = rect.leftChunk == chunkX ? rect.leftSubChunk : 0;
  span.bottom = rect.bottomChunk == chunkY ? rect.bottomSubChunk : 0;
  span.right = rect.rightChunk == chunkX ? rect.rightSubChunk : 15;
  span.top = rect.topChunk == chunkY ? rect.topSubChunk : 15;
  return span;
}

namespace {

// One axis: the low end (left or bottom) and high end (right or top) of
// the view and lighting ranges.
struct Axis {
  std::int32_t lowChunk, lowSub, highChunk, highSub;
  std::int32_t lowLightChunk, lowLightSub, highLightChunk, highLightSub;
};

Axis ComputeAxis(std::uint32_t low, std::uint32_t high, std::int32_t chunks) {
  Axis a{};
  a.lowChunk = static_cast<std::int32_t>(low / 256);
  a.lowSub = static_cast<std::int32_t>((low / 16) % 16);
  a.highChunk = static_cast<std::int32_t>(high / 256);
  a.highSub = static_cast<std::int32_t>((high / 16) % 16);

  // One sub-chunk further out.
  if (a.lowSub == 0) {
    a.lowLightChunk = a.lowChunk - 1;
    a.lowLightSub = 15;
  } else {
    a.lowLightChunk = a.lowChunk;
    a.lowLightSub = a.lowSub - 1;
  }
  if (a.highSub == 15) {
    a.highLightChunk = a.highChunk + 1;
    a.highLightSub = 0;
  } else {
    a.highLightChunk = a.highChunk;
    a.highLightSub = a.highSub + 1;
  }

  // Only the inner chunks are drawn.
  const std::int32_t limit = chunks - 2;
  const auto clamp = [&](std::int32_t& chunk, std::int32_t& sub, std::int32_t& lightChunk, std::int32_t& lightSub) {
    if (chunk < 1) {
      chunk = lightChunk = 1;
      sub = lightSub = 0;
    } else if (chunk > limit) {
      chunk = lightChunk = limit;
      sub = lightSub = 15;
    }
  };
  clamp(a.lowChunk, a.lowSub, a.lowLightChunk, a.lowLightSub);
  clamp(a.highChunk, a.highSub, a.highLightChunk, a.highLightSub);

  if (a.lowChunk > a.highChunk || (a.lowChunk == a.highChunk && a.lowSub > a.highSub)) {
    a.lowChunk = a.highChunk;
    a.lowSub = a.highSub;
    a.lowLightChunk = a.highLightChunk;
    a.lowLightSub = a.highLightSub;
  }
  return a;
}

}  // namespace

ChunkRanges ComputeChunkRanges(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
                               std::int32_t chunksWide, std::int32_t chunksHigh) {
  const std::uint32_t bottom = height > top ? 0u : top - height;
  const std::uint32_t right = left + width;
  const Axis x = ComputeAxis(left, right, chunksWide);
  const Axis y = ComputeAxis(bottom, top, chunksHigh);
  ChunkRanges r;
  r.view = {x.lowChunk, x.lowSub, y.lowChunk, y.lowSub, x.highChunk, x.highSub, y.highChunk, y.highSub};
  r.lighting = {x.lowLightChunk,  x.lowLightSub,  y.lowLightChunk,  y.lowLightSub,
                x.highLightChunk, x.highLightSub, y.highLightChunk, y.highLightSub};
  return r;
}

}  // namespace tq
