#pragma once
// Rectangles of 16 x 16-block sub-chunks named by (chunk, sub-chunk) pairs,
// the walk over them, and the view and lighting rectangles the renderer
// works out from its visible block rectangle each frame.

#include <cstdint>

namespace tq {

// Walks a rectangle of (chunk, sub-chunk) pairs, x fastest, rows from the
// bottom up. Both corners are included.
class ChunkIterator {
 public:
  // FATAL ("Invalid chunk iterator") when a left end lies right of its right
  // end or a bottom end above its top end.
  ChunkIterator(std::int32_t leftChunk, std::int32_t leftSubChunk, std::int32_t bottomChunk,
                std::int32_t bottomSubChunk, std::int32_t rightChunk, std::int32_t rightSubChunk, std::int32_t topChunk,
                std::int32_t topSubChunk);

  std::int32_t chunkX() const { return mChunkX; }
  std::int32_t chunkY() const { return mChunkY; }
  std::int32_t subChunkX() const { return mSubChunkX; }
  std::int32_t subChunkY() const { return mSubChunkY; }
  // Sub-chunk index over the whole world (chunk * 16 + sub-chunk).
  std::int32_t globalX() const { return mChunkX * 16 + mSubChunkX; }
  std::int32_t globalY() const { return mChunkY * 16 + mSubChunkY; }

  // Moves on; false once past the top-right corner (the position then stays
  // there).
  bool next();
  // The same, also telling whether a new row began.
  bool next(bool& newRow);

 private:
  std::int32_t mSubChunkX;
  std::int32_t mSubChunkY;
  std::int32_t mChunkX;
  std::int32_t mChunkY;
  std::int32_t mLeftChunk;
  std::int32_t mRightChunk;
  std::int32_t mBottomChunk;
  std::int32_t mTopChunk;
  std::int32_t mLeftSubChunk;
  std::int32_t mRightSubChunk;
  std::int32_t mBottomSubChunk;
  std::int32_t mTopSubChunk;
};

// A rectangle of (chunk, sub-chunk) pairs, both corners included.
struct ChunkRect {
  std::int32_t leftChunk = 0;
  std::int32_t leftSubChunk = 0;
  std::int32_t bottomChunk = 0;
  std::int32_t bottomSubChunk = 0;
  std::int32_t rightChunk = 0;
  std::int32_t rightSubChunk = 0;
  std::int32_t topChunk = 0;
  std::int32_t topSubChunk = 0;

  ChunkIterator iterator() const {
    return ChunkIterator(leftChunk, leftSubChunk, bottomChunk, bottomSubChunk, rightChunk, rightSubChunk, topChunk,
                         topSubChunk);
  }
};

// The sub-chunks of one chunk that a rectangle covers; a side lying in
// another chunk is taken as that chunk's edge (0 or 15).
struct SubChunkSpan {
  int left = 0;
  int bottom = 0;
  int right = 15;
  int top = 15;
};
SubChunkSpan ClipToChunk(const ChunkRect& rect, std::int32_t chunkX, std::int32_t chunkY);

// The view range (the sub-chunks the blocks columns left .. left + width and
// rows top - height .. top touch, clamped into the inner chunks) and the
// lighting range (one sub-chunk further out on every side; it may still end
// in an outer chunk).
struct ChunkRanges {
  ChunkRect view;
  ChunkRect lighting;
};
ChunkRanges ComputeChunkRanges(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
                               std::int32_t chunksWide, std::int32_t chunksHigh);

}  // namespace tq
